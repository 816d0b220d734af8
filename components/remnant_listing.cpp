#include "components/remnant_listing.h"

#include "components/component_remains.h"

namespace components {

namespace {

// Listed by one of the three steps, or held back by the registered-only
// step's own rule: the remnant step does not list it again.
bool ListedOtherwise(const ComponentRecord& record) {
    if (record.zelkFileCount != 0 || record.activexFileCount != 0 || record.registryOnly != 0) {
        return true;
    }
    return !record.modulePath.empty() && !record.version.empty();
}

}  // namespace

std::string RemnantEntryText(const std::string& displayName) {
    return displayName + kRemnantEntrySuffix;
}

void ListRemnants(const SelectionView& view) {
    for (ComponentRecord& record : view.catalogue) {
        if (record.clsid.empty() || ListedOtherwise(record)) continue;
        std::size_t remnants = FindRemovableRemnants(record).size();
        if (remnants == 0) continue;
        std::string text = RemnantEntryText(record.displayName);
        SendMessageA(view.checkList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        record.remnantCount = static_cast<std::int32_t>(remnants);
        ++view.entryCount;
    }
}

}  // namespace components
