#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// A person's hands and eyes at the X display the tests run on: the system's
// own pointer input, keys through xdotool, windows found and read by their
// messages (the wide forms cross processes under Wine), and screenshots into
// the build output. Works on windows of this thread, of other threads and of
// other processes alike.
namespace desktop {

// Polls until the condition holds; false when the time ran out first. Meanwhile
// the calling thread's messages are dispatched, so that windows of this thread
// paint and take the input a test gives them.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = 10000);
// Dispatches the calling thread's messages for about that long (0: those waiting).
void PumpMessages(DWORD milliseconds);

// Moves the pointer to a point of the screen and returns once the system has
// it there; false when it never got there.
bool MovePointer(POINT screen);
// The same without waiting: for a caller that waits for the move's effect
// itself, round after round.
void SendPointerMove(POINT screen);

// A click of the left button at the middle of a window, at a point of a
// window's client area, or at a point of the screen. The click counts only
// once the pointer is at the point with the window (or, for ClickAt, any
// window) under it, and once the press and the release are in the system's
// input; each is given once. False when one of them did not happen, and for a
// window that is not visible.
bool Click(HWND window);
bool ClickClient(HWND window, POINT clientPoint);
bool ClickAt(POINT screen);
// A key as xdotool names it ("Return", "Escape", "space", "alt+F4"), to the
// window that has the keyboard in the X window under the pointer.
bool PressKey(const std::string& key);

// The first top-level window that the test accepts; null when none is.
HWND FindTopLevelWindow(const std::function<bool(HWND)>& accept);
// The process a window belongs to.
DWORD ProcessOf(HWND window);
// The first visible top-level window of a thread or a process; null when none.
HWND TopLevelWindowOfThread(DWORD threadId);
HWND TopLevelWindowOfProcess(DWORD processId);
// Waits for the process's first visible top-level window; null when none came.
// A first start in a fresh prefix on a loaded machine can take many seconds.
HWND WaitForTopLevelWindowOfProcess(DWORD processId, DWORD timeoutMs = 30000);
// Any top-level window of the process, visible or not.
bool ProcessHasWindows(DWORD processId);
// The threads of a process, by identifier.
std::vector<DWORD> ThreadsOf(DWORD processId);

// The window's class name.
std::string ClassName(HWND window);
// The window's text, in code page 949.
std::string Text(HWND window);
// A list box's items, in code page 949.
std::vector<std::string> ListItems(HWND list);
// An item's rectangle in the list's client coordinates; empty when there is none.
RECT ListItemRect(HWND list, int index);

// The window's top-left corner on the screen, and a client point of it there.
POINT TopLeft(HWND window);
POINT ClientToScreenPoint(HWND window, POINT client);

// Writes a screenshot to tests/screenshots/NAME.png beside the test program,
// once the windows have painted: of the window's client area (without a window
// manager nothing draws a caption or borders), or of the whole screen when the
// window is null.
bool Screenshot(HWND window, const std::string& name);

}  // namespace desktop
