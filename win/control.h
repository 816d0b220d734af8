#pragma once

#include <windows.h>

#include <string>

namespace win {

// A window's text; empty for a null window.
std::string WindowText(HWND window);

// A control of a dialog, found by its ID. The wrapper does not own the window:
// the dialog creates its controls from the template and destroys them with itself.
class Control {
public:
    Control() = default;
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Binds the wrapper to a window; false for a null window or when bound already.
    virtual bool Attach(HWND window);
    // Binds the wrapper to the dialog's control with that ID.
    bool AttachToItem(HWND dialog, int id) { return Attach(GetDlgItem(dialog, id)); }
    virtual void Detach();

    HWND Handle() const { return handle_; }
    int Id() const;

    void Show(bool visible);
    bool IsVisible() const;
    void Enable(bool enabled);
    bool IsEnabled() const;

    void SetText(const char* text);
    std::string Text() const;
    void SetFont(HFONT font, bool redraw = true);

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

private:
    HWND handle_ = nullptr;
};

// A text or picture static.
class Static : public Control {
public:
    // Returns the bitmap it showed before; the caller owns both.
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP Bitmap() const;
};

// A push button, check box or radio button.
class Button : public Control {
public:
    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    int Check() const;
    void SetCheck(int state);
    // Presses the button as a click would, notifications included.
    void Click();
};

}  // namespace win
