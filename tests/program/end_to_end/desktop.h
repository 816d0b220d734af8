#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// A person's hands and eyes at the X display the tests run on: real pointer
// clicks and keys through xdotool, windows read by their messages (the wide
// forms cross processes under Wine), and screenshots into the build output.
namespace desktop {

// Polls until the condition holds; false when the time ran out first.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = 10000);

// A click of the left button at a point of the screen, at a point of a
// window's client area, or at the middle of a window. Each returns once
// xdotool has done it.
bool ClickAt(POINT screenPoint);
bool ClickClient(HWND window, POINT clientPoint);
bool Click(HWND window);
// A key as xdotool names it ("Return", "Escape", "space", "alt+F4"), to the
// window that has the keyboard.
bool PressKey(const std::string& key);

// The window's text, in code page 949.
std::string Text(HWND window);
// A list box's items, in code page 949.
std::vector<std::string> ListItems(HWND list);
// An item's rectangle in the list's client coordinates; empty when there is none.
RECT ListItemRect(HWND list, int index);

// The window's class name.
std::string ClassName(HWND window);

// "back=off next=on finish=hidden,off cancel=on": the four buttons of a frame.
std::string Buttons(HWND frame);

// Writes a screenshot of the window's rectangle (the screen's when null) to
// tests/screenshots/NAME.png beside the test program.
bool Screenshot(HWND window, const std::string& name);

// The threads of a process, by identifier.
std::vector<DWORD> ThreadsOf(DWORD processId);

}  // namespace desktop
