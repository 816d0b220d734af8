#pragma once

#include <string>
#include <vector>

#include "components/catalogue.h"

namespace components {

// One entry of the selection page's check list as Next finds it.
struct ListedEntry {
    std::string text;
    bool checked = false;
};

// The catalogue name an entry stands for: its text without a trailing
// " (Version :..." part, or without the remnant entry's " (남은 항목)"
// (kRemnantEntrySuffix).
std::string ComponentNameOf(const std::string& entryText);

// What Next on the selection page does with its list: every catalogue slot
// whose displayName is the name of a checked entry is marked selected, and
// selectAllChecked is cleared when some but not all entries are checked.
// Answers the number of checked entries; with none, nothing changes (the page
// stays, and the flag is kept for the user's next try).
int MarkPickedComponents(ComponentCatalogue& catalogue, const std::vector<ListedEntry>& entries);

}  // namespace components
