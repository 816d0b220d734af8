/*
 * Sums the counts kept in each picked record into one total, without changing the catalogue.
 */
#include "components/removal_steps.h"

namespace components {

int CountRemovalSteps(const ComponentCatalogue& catalogue) {
    int steps = 0;
    for (const ComponentRecord& record : catalogue) {
        if (record.selected != 1) continue;
        steps += record.zelkFileCount + record.activexFileCount;
        // Example: two files, this case and one remnant give 4.
        if (record.registryOnly == 1 && !record.modulePath.empty()) ++steps;
        steps += record.remnantCount;
    }
    return steps;
}

}  // namespace components
