/*
 * Fits the generic wizard frame with a dialog template, a page area and two icons. The icons are
 * loaded in the constructor, before there is a window, and handed to the window while it
 * initialises.
 */
#include "app/app_wizard_dialog.h"

#include "resources/resource_ids.h"

namespace app {

namespace {

// Shared icons: the system frees them with the module.
HICON LoadApplicationIcon(int sizeMetric) {
    int size = GetSystemMetrics(sizeMetric);
    return static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME),
                                         IMAGE_ICON, size, size, LR_SHARED));
}

}  // namespace

AppWizardDialog::AppWizardDialog()
    : WizardFrame(IDD_WIZARD),
      icon_(LoadApplicationIcon(SM_CXICON)),
      smallIcon_(LoadApplicationIcon(SM_CXSMICON)) {}

bool AppWizardDialog::OnInitDialog() {
    // Must come before the base call, which starts the wizard and places the first page over this
    // area.
    SetPageArea(IDC_PAGE_AREA);
    WizardFrame::OnInitDialog();
    SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
    return true;
}

}  // namespace app
