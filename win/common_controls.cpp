/*
 * Binds the registration function of comctl32.dll at run time and hands the module back only after
 * it has succeeded; a failure gives an empty module.
 */
#include "win/common_controls.h"

#include <commctrl.h>

namespace win {

Module LoadCommonControls(DWORD classes) {
    using InitCommonControlsExFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    Module module = LoadSystemModule("comctl32.dll");
    auto initialize = BindProc<InitCommonControlsExFn>(module.Get(), "InitCommonControlsEx");
    if (initialize == nullptr) return Module();
    INITCOMMONCONTROLSEX request{sizeof request, classes};
    if (!initialize(&request)) return Module();
    return module;
}

}  // namespace win
