#pragma once

#include "app/wizard_page.h"
#include "win/control.h"
#include "win/unique_handle.h"

namespace app {

// A page with a side picture, a large bold title (control 1018) and a paragraph
// of text, all from its template: the welcome and finish pages.
class TitledPage : public WizardPage {
public:
    explicit TitledPage(int templateId);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(win::DataExchange& exchange) override;
    void OnScaleChanged(int dpi) override;
    void SetTitle(const char* text) { title_.SetText(text); }

private:
    void SetTitleFont(int dpi);

    win::Static title_;
    win::UniqueGdiObject titleFont_;
};

}  // namespace app
