#pragma once

#include <string>
#include <vector>

#include "components/catalogue.h"

namespace hostile {

// What the selection page does before the removal page starts the worker, on a
// real list box: detection as the page runs it, the user's picks, and the number
// of steps the removal page expects.

// ReadRegisteredModules, then ScanZelkModules, ScanActiveXModules and
// ListRegisteredOnly into a fresh list box; the catalogue is reset first. Gives
// the list's item texts in list order.
std::vector<std::string> DetectLikeTheSelectionPage();

// The user's picks: the listed items whose display name is one of the slots', or
// every item and the select-all box. Every catalogue slot whose displayName
// equals a picked item's text is marked selected, as the page does at Next.
struct Picks {
    std::vector<int> slots;
    bool selectAll = false;
};
void PickLikeTheSelectionPage(const std::vector<std::string>& listed, const Picks& picks);

// The slots that the picks marked.
std::vector<int> SelectedSlots();

// The removal page's expected step count: the files detection found in the
// picked components' folders, and one more for a picked registered-only
// component with a module path.
int ExpectedSteps(const components::ComponentCatalogue& catalogue);

}  // namespace hostile
