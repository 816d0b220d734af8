/*
 * Keeps the scan order: both later steps test the zelkFileCount that ScanZelkModules sets.
 */
#include "components/component_listing.h"

namespace components {

void ListInstalledComponents(const SelectionView& view) {
    ScanZelkModules(view);
    ScanActiveXModules(view);
    ListRegisteredOnly(view);
}

}  // namespace components
