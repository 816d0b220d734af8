#pragma once

#include "components/catalogue.h"

namespace components {

// The steps a removal of the selected components is expected to count (the
// removal page's progress range and the worker's stepsTotal): each selected
// slot's module files, one for a selected registered-only slot with a module
// path, and one for each remnant of a slot listed for what is left of it.
int CountRemovalSteps(const ComponentCatalogue& catalogue);

}  // namespace components
