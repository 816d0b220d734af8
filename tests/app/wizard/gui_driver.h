#pragma once

#include <windows.h>

#include <functional>
#include <string>

// A person's hands and eyes for the wizard's tests: pointer clicks and keys
// through xdotool on the X display, window lookups, the state of the frame's
// buttons and pages, and screenshots into the build output.
namespace gui_driver {

// Polls until the condition holds; false when the time runs out first.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = 5000);

// A real pointer click at the middle of a window (or at a point on the screen).
bool Click(HWND window);
bool ClickAt(int x, int y);
// A real key press ("Escape", "Return", "alt+F4") into the window under the pointer.
bool PressKey(const char* key);

// The first visible top-level window of a thread or a process; null when none.
HWND TopLevelWindowOfThread(DWORD threadId);
HWND TopLevelWindowOfProcess(DWORD processId);
// Any top-level window of the process, visible or not.
bool ProcessHasWindows(DWORD processId);

// "back=off next=on finish=hidden,off cancel=on": the frame's four buttons.
std::string Buttons(HWND frame);
// "welcome", "selection", "removal" or "finish": the page window on display,
// told by its controls; "none" or "several" otherwise. Works across processes.
std::string PageOnDisplay(HWND frame);
// The page window on display, or null.
HWND PageWindowOnDisplay(HWND frame);

// The window's top-left corner on the screen.
POINT TopLeft(HWND window);

// Writes a screenshot of the window's client area as tests/screenshots/NAME.png
// beside the test program.
bool Screenshot(HWND window, const std::string& name);

}  // namespace gui_driver
