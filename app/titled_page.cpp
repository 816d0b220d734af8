#include "app/titled_page.h"

#include "resources/resource_ids.h"
#include "win/data_exchange.h"
#include "win/screen_scale.h"

namespace app {

TitledPage::TitledPage(int templateId) : WizardPage(templateId) {}

bool TitledPage::OnInitDialog() {
    WizardPage::OnInitDialog();
    SetTitleFont(win::WindowDpi(Handle()));
    return true;
}

void TitledPage::OnScaleChanged(int dpi) {
    WizardPage::OnScaleChanged(dpi);
    SetTitleFont(dpi);
}

void TitledPage::SetTitleFont(int dpi) {
    // 18 pixels high at 96 dots per inch, bold; "Dotum" is the Korean system's
    // plain sans face.
    win::UniqueGdiObject font(CreateFontA(
        -win::ScaleToDpi(18, dpi), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Dotum"));
    title_.SetFont(static_cast<HFONT>(font.Get()), true);
    // The old font goes only once the title no longer shows it.
    titleFont_ = std::move(font);
}

void TitledPage::DoDataExchange(win::DataExchange& exchange) {
    WizardPage::DoDataExchange(exchange);
    exchange.Attach(IDC_TITLE, title_);
}

}  // namespace app
