#include "components/component_listing.h"

#include "components/remnant_listing.h"

namespace components {

void ListInstalledComponents(const SelectionView& view) {
    ScanZelkModules(view);
    ScanActiveXModules(view);
    ListRegisteredOnly(view);
    ListRemnants(view);
}

}  // namespace components
