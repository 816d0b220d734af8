#include "tests/support/page_picks.h"

#include <windows.h>

#include "components/component_listing.h"
#include "components/detection.h"
#include "components/process_flags.h"
#include "components/selection_picks.h"
#include "tests/support/removal_harness.h"

namespace removal_tests {

std::vector<std::string> DetectLikeTheSelectionPage() {
    removal_tests::ResetComponentState();
    components::ComponentCatalogue& catalogue = components::TheCatalogue();
    components::ReadRegisteredModules(catalogue);
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_POPUP | LBS_HASSTRINGS | LBS_NOTIFY, 0, 0, 300,
                                300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    int entryCount = 0;
    components::SelectionView view{catalogue, list, entryCount};
    components::ListInstalledComponents(view);
    components::componentsScanned = 1;
    std::vector<std::string> items;
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
        items.push_back(text);
    }
    DestroyWindow(list);
    return items;
}

void PickLikeTheSelectionPage(const std::vector<std::string>& listed, const Picks& picks) {
    components::ComponentCatalogue& catalogue = components::TheCatalogue();
    // The box is disabled when nothing is listed; ticking it checks every entry.
    components::selectAllChecked = picks.selectAll && !listed.empty() ? 1 : 0;
    std::vector<components::ListedEntry> entries;
    for (const std::string& item : listed) {
        bool picked = picks.selectAll;
        // Matched as the page matches its entries, remnant entries included.
        std::string name = components::ComponentNameOf(item);
        for (int slot : picks.slots) picked = picked || catalogue[slot].displayName == name;
        entries.push_back({item, picked});
    }
    components::MarkPickedComponents(catalogue, entries);
}

std::vector<int> SelectedSlots() {
    std::vector<int> slots;
    for (int slot = 0; slot < components::kCatalogueSlots; ++slot) {
        if (components::TheCatalogue()[slot].selected != 0) slots.push_back(slot);
    }
    return slots;
}

}  // namespace removal_tests
