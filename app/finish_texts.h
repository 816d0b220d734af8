#pragma once

#include <optional>
#include <string>
#include <vector>

#include "components/catalogue.h"
#include "components/component_remains.h"

namespace app {

// What the finish page says when the removal did not take everything: its
// title, the text under it and a line for each component concerned.
struct FinishTexts {
    std::string title;
    std::string body;
    std::vector<std::string> lines;
};

// The finish page's texts for a removal's outcome; none when everything went,
// and the page's template says so as it stands. Either what waits for a
// restart (the restart then completes the removal), or what stayed of each
// component, with what of it a restart takes. Components go by their
// catalogue names.
std::optional<FinishTexts> DescribeOutcome(const components::RemovalOutcome& outcome,
                                           const components::ComponentCatalogue& catalogue);

}  // namespace app
