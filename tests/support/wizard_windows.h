#pragma once

#include <windows.h>

#include <string>

// The wizard's windows as a person sees them, told apart by their controls:
// its pages and the four frame buttons. Works across processes.
namespace wizard_windows {

enum class Page { kNone, kWelcome, kSelection, kRemoval, kFinish, kSeveral, kUnknown };
// "none", "welcome", "selection", "removal", "finish", "several" or "unknown".
const char* PageName(Page page);

// Whether the window is a dialog (a page, the frame or a message box).
bool IsDialogWindow(HWND window);
// Which page a page window is; kUnknown for another window.
Page KindOfPage(HWND page);

// The page on display in the frame: kNone when none is, kSeveral when more are.
Page PageOnDisplay(HWND frame);
// The page window on display, or null.
HWND PageWindowOnDisplay(HWND frame);
// The frame's page window of that kind, shown or not; null when it has none.
HWND PageWindow(HWND frame, Page page);

// "back=off next=on finish=hidden,off cancel=on": the frame's four buttons.
std::string Buttons(HWND frame);

}  // namespace wizard_windows
