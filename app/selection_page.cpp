#include "app/selection_page.h"

#include "app/wizard_frame.h"
#include "resources/resource_ids.h"

namespace app {

SelectionPage::SelectionPage() : WizardPage(IDD_SELECTION) {}

void SelectionPage::OnPageShown() { OwnerFrame()->EnableBack(true); }

int SelectionPage::BackTarget() {
    // The welcome page expects Next on.
    OwnerFrame()->EnableNext(true);
    return 0;
}

}  // namespace app
