/*
 * Carries out the page sequence's window operations with Win32 calls on the frame and its pages.
 * Controls are looked up by ID at each call, and a missing one makes the operation do nothing or
 * report false. Changes to buttons end in KeepFocusOnAButton, which moves the focus only while the
 * frame is the active window.
 */
#include "app/frame_windows.h"

#include "app/wizard_frame.h"
#include "app/wizard_page.h"

namespace app {

bool FrameWindows::CreatePageWindow(WizardPage& page) { return page.Create(frame_.Handle()); }

void FrameWindows::DestroyPageWindow(WizardPage& page) { page.Destroy(); }

void FrameWindows::PlacePage(WizardPage& page) {
    HWND area = frame_.Item(frame_.PageArea());
    RECT bounds;
    // Without an area to measure, the page stays where it was created.
    if (area == nullptr || !GetWindowRect(area, &bounds)) return;
    POINT corner{bounds.left, bounds.top};
    // GetWindowRect answers in screen coordinates, while a child window is positioned in its
    // parent's client coordinates.
    ScreenToClient(frame_.Handle(), &corner);
    SetWindowPos(page.Handle(), nullptr, corner.x, corner.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FrameWindows::ShowPage(WizardPage& page) {
    HWND window = page.Handle();
    EnableWindow(window, TRUE);
    ShowWindow(window, SW_SHOW);
    // Marks the whole page for repainting, and UpdateWindow paints it before this method returns
    // instead of when the queue runs empty.
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
}

void FrameWindows::HidePage(WizardPage& page) { ShowWindow(page.Handle(), SW_HIDE); }

void FrameWindows::EnableButton(int id, bool enabled) {
    HWND button = frame_.Item(id);
    if (button == nullptr) return;
    EnableWindow(button, enabled);
    // Has to follow the change, since it judges the buttons by their present state.
    KeepFocusOnAButton();
}

void FrameWindows::ShowButton(int id, bool visible) {
    HWND button = frame_.Item(id);
    if (button == nullptr) return;
    ShowWindow(button, visible ? SW_SHOW : SW_HIDE);
    KeepFocusOnAButton();
}

bool FrameWindows::ButtonEnabled(int id) {
    HWND button = frame_.Item(id);
    return button != nullptr && IsWindowEnabled(button);
}

// Null also when the focus is in a window outside the frame, so a caller gets only the frame's own
// controls.
HWND FrameWindows::FocusedWindow() {
    HWND frame = frame_.Handle();
    HWND focus = GetFocus();
    return frame != nullptr && focus != nullptr && IsChild(frame, focus) ? focus : nullptr;
}

bool FrameWindows::UserInFrame() const {
    // Another thread, an inactive frame or a message box over it keep their
    // focus as it is.
    HWND frame = frame_.Handle();
    return frame != nullptr && GetActiveWindow() == frame;
}

void FrameWindows::FocusControl(HWND control) {
    if (control == nullptr || !UserInFrame()) return;
    // The dialog manager's own way, which makes a push button the default.
    SendMessageA(frame_.Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

void FrameWindows::KeepFocusOnAButton() {
    if (!UserInFrame()) return;
    HWND focus = GetFocus();
    // A focus that can still take keys is left alone, wherever it is, so a user in a list is not
    // pulled to a button.
    if (focus != nullptr && IsWindowEnabled(focus) && IsWindowVisible(focus)) return;
    // The first usable button in this order gets the focus. When the removal page turns off Back
    // and then Next, Cancel is the one left if Finish is not usable. With none usable, the focus
    // stays as it is.
    for (int id : {WizardFrame::kNextButton, WizardFrame::kFinishButton, WizardFrame::kBackButton,
                   IDCANCEL}) {
        HWND button = frame_.Item(id);
        if (button != nullptr && IsWindowEnabled(button) && IsWindowVisible(button)) {
            FocusControl(button);
            return;
        }
    }
}

void FrameWindows::EndRun(int result) { frame_.End(result); }

int FrameWindows::ShowMessageBox(WizardPage& owner, const char* text, const char* caption,
                                 UINT type) {
    return MessageBoxA(owner.Handle(), text, caption, type);
}

}  // namespace app
