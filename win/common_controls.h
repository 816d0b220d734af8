#pragma once

#include <windows.h>

#include "win/module.h"

namespace win {

// Registers the common control classes named by classes (ICC_... flags) with
// comctl32.dll from the system folder, bound at run time. Keep the returned
// module for as long as windows of those classes can be created; it is empty
// when the classes could not be registered.
Module LoadCommonControls(DWORD classes);

}  // namespace win
