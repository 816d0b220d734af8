#pragma once

#include "app/titled_page.h"
#include "components/component_remains.h"

namespace app {

// The last page: the removal is complete, and Finish takes Cancel's place.
class FinishPage : public TitledPage {
public:
    // outcome: what the removal came to, read when the page is shown.
    explicit FinishPage(const components::RemovalOutcome& outcome);

    void OnPageShown() override;

private:
    const components::RemovalOutcome& outcome_;
};

}  // namespace app
