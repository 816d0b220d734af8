#pragma once

#include "components/detection.h"

namespace components {

// What the selection page lists on its first showing: the three listing steps
// of detection.h in their order (ScanZelkModules, ScanActiveXModules, then
// ListRegisteredOnly), then what is left of the components none of them
// listed (ListRemnants), after ReadRegisteredModules has filled the catalogue.
void ListInstalledComponents(const SelectionView& view);

}  // namespace components
