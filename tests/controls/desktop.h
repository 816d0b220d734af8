#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace label_testing {

// Dispatches the thread's messages for about that long.
void PumpMessages(DWORD milliseconds);
// Dispatches messages until the condition holds or the time is up; answers the condition.
bool PumpUntil(const std::function<bool()>& condition, DWORD milliseconds = 3000);

// The system's own pointer input, as a person's hand gives it: the window
// under the pointer gets WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE and the
// button messages from the input queue. Screen coordinates.
void MovePointer(POINT screen);
// The same input without waiting for it: the caller dispatches the messages
// it brings.
void SendPointerMove(POINT screen);
void ClickLeft(POINT screen);
POINT ClientToScreenPoint(HWND window, POINT client);

// Writes a picture of the whole X display (ImageMagick's import) to
// <test folder>\screenshots\<name>.png and waits until it is complete.
bool TakeScreenshot(const std::string& name);

// How many GDI objects can still be made. Wine answers 0 to GetGuiResources
// but refuses new objects after some 65,000 live ones, so the room left
// counts the live ones.
int CreatableGdiObjects();

}  // namespace label_testing
