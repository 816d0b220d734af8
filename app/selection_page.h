#pragma once

#include "app/wizard_page.h"

namespace app {

// The page that lists the installed components to pick from. For now it shows
// its template and keeps the buttons as the finished page will: Back on, and
// Next on again before going back to the welcome page.
class SelectionPage : public WizardPage {
public:
    SelectionPage();

    void OnPageShown() override;
    int BackTarget() override;
};

}  // namespace app
