/*
 * Puts calls and messages to a control behind one stored window handle. The methods either test
 * the handle themselves or go through Send or WindowText, so a wrapper that is not bound does
 * nothing and answers with zero, false or an empty string.
 */
#include "win/control.h"

namespace win {

std::string WindowText(HWND window) {
    if (window == nullptr) return std::string();
    // One byte more than the length, for the terminator: "abc" needs 4. GetWindowTextA returns the
    // 3 characters copied, and resize cuts the string to them.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool Control::Attach(HWND window) {
    // A bound wrapper refuses a new window, so moving it to another one takes a Detach first.
    if (window == nullptr || handle_ != nullptr) return false;
    handle_ = window;
    return true;
}

void Control::Detach() { handle_ = nullptr; }

int Control::Id() const { return handle_ != nullptr ? GetDlgCtrlID(handle_) : 0; }

void Control::Show(bool visible) {
    if (handle_ != nullptr) ShowWindow(handle_, visible ? SW_SHOW : SW_HIDE);
}

bool Control::IsVisible() const { return handle_ != nullptr && IsWindowVisible(handle_); }

void Control::Enable(bool enabled) {
    if (handle_ != nullptr) EnableWindow(handle_, enabled);
}

bool Control::IsEnabled() const { return handle_ != nullptr && IsWindowEnabled(handle_); }

void Control::SetText(const char* text) {
    if (handle_ != nullptr) SetWindowTextA(handle_, text);
}

std::string Control::Text() const { return WindowText(handle_); }

void Control::SetFont(HFONT font, bool redraw) {
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? TRUE : FALSE);
}

LRESULT Control::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    return handle_ != nullptr ? SendMessageA(handle_, message, wParam, lParam) : 0;
}

HBITMAP Static::SetBitmap(HBITMAP bitmap) {
    return reinterpret_cast<HBITMAP>(
        Send(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP Static::Bitmap() const {
    return reinterpret_cast<HBITMAP>(Send(STM_GETIMAGE, IMAGE_BITMAP));
}

// An unbound button reads as BST_UNCHECKED, which is 0.
int Button::Check() const { return static_cast<int>(Send(BM_GETCHECK)); }

void Button::SetCheck(int state) { Send(BM_SETCHECK, static_cast<WPARAM>(state)); }

void Button::Click() { Send(BM_CLICK); }

}  // namespace win
