#include "components/selection_picks.h"

#include "components/process_flags.h"
#include "components/remnant_listing.h"

namespace components {

namespace {

constexpr char kVersionMarker[] = "(Version :";

}  // namespace

std::string ComponentNameOf(const std::string& entryText) {
    const std::string suffix = kRemnantEntrySuffix;
    if (entryText.size() > suffix.size() &&
        entryText.compare(entryText.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return entryText.substr(0, entryText.size() - suffix.size());
    }
    std::size_t marker = entryText.find(kVersionMarker);
    if (marker == std::string::npos || marker <= 1) return entryText;
    return entryText.substr(0, marker - 1);
}

int MarkPickedComponents(ComponentCatalogue& catalogue, const std::vector<ListedEntry>& entries) {
    int checked = 0;
    for (const ListedEntry& entry : entries) {
        if (!entry.checked) continue;
        ++checked;
        std::string name = ComponentNameOf(entry.text);
        for (ComponentRecord& record : catalogue) {
            if (record.displayName == name) record.selected = 1;
        }
    }
    if (checked == 0) return 0;
    // The shared saved settings belong to every component, also to those that
    // stay: they go only when select-all was ticked and every entry is still
    // picked. Unchecking one entry after select-all unticks the box but not the flag.
    if (checked != static_cast<int>(entries.size())) selectAllChecked = 0;
    return checked;
}

}  // namespace components
