#pragma once

#include <windows.h>

#include "app/wizard_frame.h"

namespace app {

// The application's wizard frame: template 102, its page area and its icons.
class AppWizardDialog : public WizardFrame {
public:
    AppWizardDialog();

protected:
    bool OnInitDialog() override;

private:
    HICON icon_;
    HICON smallIcon_;
};

}  // namespace app
