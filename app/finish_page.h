#pragma once

#include "app/titled_page.h"

namespace app {

// The last page: the removal is complete, and Finish takes Cancel's place.
class FinishPage : public TitledPage {
public:
    FinishPage();

    void OnPageShown() override;
};

}  // namespace app
