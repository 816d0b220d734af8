#include "app/app_wizard_dialog.h"

#include <utility>

#include "resources/resource_ids.h"
#include "win/screen_scale.h"

namespace app {

namespace {

// Not shared: the system's shared copies would hand back the first size
// loaded whatever size is asked for later.
win::UniqueIcon LoadApplicationIcon(int sizeMetric, int dpi) {
    const int size = win::SystemMetricForDpi(sizeMetric, dpi);
    return win::UniqueIcon(static_cast<HICON>(LoadImageA(
        GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON, size, size, 0)));
}

}  // namespace

AppWizardDialog::AppWizardDialog() : WizardFrame(IDD_WIZARD) {}

bool AppWizardDialog::OnInitDialog() {
    SetPageArea(IDC_PAGE_AREA);
    WizardFrame::OnInitDialog();
    SetIcons(win::WindowDpi(Handle()));
    return true;
}

INT_PTR AppWizardDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const INT_PTR result = WizardFrame::OnMessage(message, wParam, lParam);
    if (message == WM_DPICHANGED) SetIcons(LOWORD(wParam));
    return result;
}

void AppWizardDialog::SetIcons(int dpi) {
    win::UniqueIcon icon = LoadApplicationIcon(SM_CXICON, dpi);
    win::UniqueIcon smallIcon = LoadApplicationIcon(SM_CXSMICON, dpi);
    SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon.Get()));
    SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.Get()));
    // The window shows the new icons before the old ones go.
    std::swap(icon_, icon);
    std::swap(smallIcon_, smallIcon);
}

}  // namespace app
