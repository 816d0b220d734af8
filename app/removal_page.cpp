#include "app/removal_page.h"

#include "resources/resource_ids.h"

namespace app {

RemovalPage::RemovalPage() : WizardPage(IDD_REMOVAL) {}

}  // namespace app
