#pragma once

#include "app/titled_page.h"

namespace app {

// The first page: what the program will do, and a reminder to close the browsers.
class WelcomePage : public TitledPage {
public:
    WelcomePage();
};

}  // namespace app
