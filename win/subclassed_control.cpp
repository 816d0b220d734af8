/*
 * Puts an object in front of a window's own procedure. Attach stores the object in a window
 * property, through which Procedure finds it for each message, and Detach restores the window.
 */
#include "win/subclassed_control.h"

namespace win {

namespace {

constexpr char kBindingProperty[] = "win.SubclassedControl";

}  // namespace

SubclassedControl::~SubclassedControl() { Detach(); }

bool SubclassedControl::Attach(HWND window) {
    // A second binding would overwrite the property and cut the first object off from its
    // messages.
    if (window == nullptr || FromHandle(window) != nullptr) return false;
    if (!Control::Attach(window)) return false;
    // The property comes before the new procedure, since Procedure gives messages without an
    // object to DefWindowProcA, bypassing the control's own procedure.
    if (!SetPropA(window, kBindingProperty, this)) {
        Control::Detach();
        return false;
    }
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure)));
    return true;
}

void SubclassedControl::Detach() {
    HWND window = Handle();
    if (window == nullptr) return;
    if (original_ != nullptr) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    }
    RemovePropA(window, kBindingProperty);
    original_ = nullptr;
    Control::Detach();
}

SubclassedControl* SubclassedControl::FromHandle(HWND window) {
    if (window == nullptr) return nullptr;
    return static_cast<SubclassedControl*>(GetPropA(window, kBindingProperty));
}

LRESULT SubclassedControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CallOriginal(message, wParam, lParam);
}

LRESULT SubclassedControl::CallOriginal(UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(original_, Handle(), message, wParam, lParam);
}

LRESULT CALLBACK SubclassedControl::Procedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    SubclassedControl* self = FromHandle(window);
    if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    if (message != WM_NCDESTROY) return self->WindowProc(message, wParam, lParam);
    // Detach clears original_, so it is copied first: the control's own procedure must still get
    // this last message to release what it holds.
    WNDPROC original = self->original_;
    self->Detach();
    return CallWindowProcA(original, window, message, wParam, lParam);
}

}  // namespace win
