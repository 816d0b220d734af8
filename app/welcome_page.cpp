/*
 * Supplies only the template; title and behaviour come from TitledPage.
 */
#include "app/welcome_page.h"

#include "resources/resource_ids.h"

namespace app {

WelcomePage::WelcomePage() : TitledPage(IDD_WELCOME) {}

}  // namespace app
