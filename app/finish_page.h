#pragma once

#include <windows.h>

#include "app/finish_texts.h"
#include "app/titled_page.h"
#include "app/wrapped_list.h"
#include "components/component_remains.h"
#include "win/control.h"

namespace app {

// The last page: what the removal came to, and Finish takes Cancel's place.
// When everything went, the template's title and text say so as they stand;
// otherwise the page says what waits for a restart or what stayed, with a
// line for each component concerned in a list under the text.
class FinishPage : public TitledPage {
public:
    // outcome: what the removal came to, read when the frame first goes to
    // the page, before the page shows.
    explicit FinishPage(const components::RemovalOutcome& outcome);

    bool OnPageCreated() override;
    void OnPageShown() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(win::DataExchange& exchange) override;
    // The frame has put the text and the list back where the template has
    // them at the new scale, in its font: placed and wrapped again for it.
    void OnScaleChanged(int dpi) override;

private:
    void ShowTexts(const FinishTexts& texts);
    // The text as high as it needs at its width, and the list below it down
    // to the page's bottom margin.
    void PlaceBodyAndList();

    const components::RemovalOutcome& outcome_;
    win::Static body_;
    WrappedList list_;
    // The text's place as the template has it, in the page's client coordinates.
    RECT bodyArea_{};
    // The outcome's texts replaced the template's (ShowTexts).
    bool textsShown_ = false;
};

}  // namespace app
