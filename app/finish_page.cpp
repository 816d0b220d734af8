#include "app/finish_page.h"

#include "app/wizard_frame.h"
#include "resources/resource_ids.h"

namespace app {

FinishPage::FinishPage(const components::RemovalOutcome& outcome)
    : TitledPage(IDD_FINISH), outcome_(outcome) {}

void FinishPage::OnPageShown() {
    WizardFrame& frame = *OwnerFrame();
    frame.ShowButton(WizardFrame::kFinishButton, true);
    frame.ShowButton(IDCANCEL, false);
    frame.EnableBack(false);
    frame.EnableNext(false);
    // The frame turns Finish on: this is the last page of the list.
}

}  // namespace app
