#pragma once

#include "app/wizard_page.h"

namespace app {

// The page that removes the picked components. For now it shows its template
// and lets Next lead on to the finish page.
class RemovalPage : public WizardPage {
public:
    RemovalPage();
};

}  // namespace app
