/*
 * Gives a dialog page's title control a large bold font. The base class initialises first, because
 * title_ must be bound to its control before it can take the font.
 */
#include "app/titled_page.h"

#include "resources/resource_ids.h"
#include "win/data_exchange.h"

namespace app {

TitledPage::TitledPage(int templateId) : WizardPage(templateId) {}

bool TitledPage::OnInitDialog() {
    WizardPage::OnInitDialog();
    // 18 pixels high, bold; "Dotum" is the Korean system's plain sans face.
    titleFont_.Reset(CreateFontA(-18, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH, "Dotum"));
    // The control only borrows the font; titleFont_ owns it and must keep it while the title can
    // still be drawn.
    title_.SetFont(static_cast<HFONT>(titleFont_.Get()), true);
    return true;
}

void TitledPage::DoDataExchange(win::DataExchange& exchange) {
    WizardPage::DoDataExchange(exchange);
    exchange.Attach(IDC_TITLE, title_);
}

}  // namespace app
