#pragma once

#include <windows.h>

#include "win/control.h"

namespace win {

// Messages a dialog sends on to the owner-drawn control they concern: the
// dialog's WM_DRAWITEM and WM_MEASUREITEM arrive at the control as
// ReflectedMessage(WM_DRAWITEM) and ReflectedMessage(WM_MEASUREITEM), with the
// same parameters. A control that handles one returns TRUE.
inline constexpr UINT kReflectedMessageBase = WM_APP + 0x1000;
constexpr UINT ReflectedMessage(UINT message) { return kReflectedMessageBase + message; }

// A control of a dialog whose messages this object sees first, as a label that
// paints itself or a list that draws its own entries.
//
// Attach replaces the window's procedure with one static procedure, which finds
// the object through a window property and calls the virtual WindowProc; what
// WindowProc does not handle it passes to CallOriginal, the control's own
// procedure. The binding ends at Detach, at the object's destruction or when
// the window goes (WM_NCDESTROY), whichever comes first.
class SubclassedControl : public Control {
public:
    SubclassedControl() = default;
    ~SubclassedControl() override;

    bool Attach(HWND window) override;
    void Detach() override;

    // The object bound to a window, or null.
    static SubclassedControl* FromHandle(HWND window);

protected:
    // By default every message goes to the control's own procedure.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT CallOriginal(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC original_ = nullptr;
};

}  // namespace win
