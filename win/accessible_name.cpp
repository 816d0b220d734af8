#include "win/accessible_name.h"

#include "win/accessible_object.h"

namespace win {

LRESULT AccessibleName::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETOBJECT && !name_.empty()) {
        const LRESULT answer = AnswerClientObjectNamed(Handle(), wParam, lParam, name_);
        if (answer != 0) return answer;
    }
    return CallOriginal(message, wParam, lParam);
}

}  // namespace win
