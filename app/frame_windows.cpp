#include "app/frame_windows.h"

#include "app/wizard_frame.h"
#include "app/wizard_page.h"

namespace app {

bool FrameWindows::CreatePageWindow(WizardPage& page) { return page.Create(frame_.Handle()); }

void FrameWindows::DestroyPageWindow(WizardPage& page) { page.Destroy(); }

void FrameWindows::PlacePage(WizardPage& page) {
    HWND area = frame_.Item(frame_.PageArea());
    RECT bounds;
    if (area == nullptr || !GetWindowRect(area, &bounds)) return;
    POINT corner{bounds.left, bounds.top};
    ScreenToClient(frame_.Handle(), &corner);
    SetWindowPos(page.Handle(), nullptr, corner.x, corner.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FrameWindows::ShowPage(WizardPage& page) {
    HWND window = page.Handle();
    EnableWindow(window, TRUE);
    ShowWindow(window, SW_SHOW);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
}

void FrameWindows::HidePage(WizardPage& page) { ShowWindow(page.Handle(), SW_HIDE); }

void FrameWindows::EnableButton(int id, bool enabled) {
    if (HWND button = frame_.Item(id)) EnableWindow(button, enabled);
}

void FrameWindows::ShowButton(int id, bool visible) {
    if (HWND button = frame_.Item(id)) ShowWindow(button, visible ? SW_SHOW : SW_HIDE);
}

void FrameWindows::EndRun(int result) { frame_.End(result); }

int FrameWindows::ShowMessageBox(WizardPage& owner, const char* text, const char* caption,
                                 UINT type) {
    return MessageBoxA(owner.Handle(), text, caption, type);
}

}  // namespace app
