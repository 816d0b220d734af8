#pragma once

#include <string>
#include <vector>

#include "components/catalogue.h"

namespace removal_tests {

// What the selection page does before the removal page starts the worker, on a
// real list box: detection as the page runs it and the user's picks, which Next
// takes as the page does (components::MarkPickedComponents).

// ReadRegisteredModules, then ListInstalledComponents into a fresh list box;
// the catalogue is reset first. Gives the list's item texts in list order.
std::vector<std::string> DetectLikeTheSelectionPage();

// The user's picks: the listed items that stand for one of the slots (their
// display name, or its remnant entry), or every item and the select-all box;
// then Next, as the page takes it.
struct Picks {
    std::vector<int> slots;
    bool selectAll = false;
};
void PickLikeTheSelectionPage(const std::vector<std::string>& listed, const Picks& picks);

// The slots that the picks marked.
std::vector<int> SelectedSlots();

}  // namespace removal_tests
