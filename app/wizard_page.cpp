#include "app/wizard_page.h"

#include "win/screen_scale.h"

namespace app {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

}  // namespace

WizardPage::WizardPage(int templateId, HWND parent) : win::Dialog(templateId, parent) {}

bool WizardPage::OnPageCreated() { return true; }

void WizardPage::OnPageDestroy() {}

bool WizardPage::CanLeave() { return true; }

void WizardPage::OnPageShown() {}

bool WizardPage::CanCancel() { return true; }

int WizardPage::BackTarget() { return 0; }

int WizardPage::NextTarget() { return 0; }

bool WizardPage::CanFinish() { return true; }

bool WizardPage::EnterMeansNext(HWND) { return false; }

void WizardPage::OnScaleChanged(int dpi) { pictures_.ShowAtScale(Handle(), dpi); }

bool WizardPage::OnInitDialog() {
    win::Dialog::OnInitDialog();
    whiteBrush_.Reset(CreateSolidBrush(kWhite));
    pictures_.ShowAtScale(Handle(), win::WindowDpi(Handle()));
    return true;
}

void WizardPage::OnCancel() {}

// The system does not free a brush returned here, so it stays the page's.
HBRUSH WizardPage::OnCtlColor(HDC dc, HWND, int kind) {
    switch (kind) {
        case CTLCOLOR_EDIT:
        case CTLCOLOR_LISTBOX:
        case CTLCOLOR_BTN:
        case CTLCOLOR_SCROLLBAR:
        case CTLCOLOR_STATIC:
            SetTextColor(dc, kBlack);
            SetBkColor(dc, kWhite);
            break;
    }
    // The page itself is painted with the same brush, so it is white to its edges.
    return static_cast<HBRUSH>(whiteBrush_.Get());
}

}  // namespace app
