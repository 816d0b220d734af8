#pragma once

#include <windows.h>

#include "app/wizard_frame.h"
#include "win/unique_handle.h"

namespace app {

// The application's wizard frame: template 102, its page area and its icons.
class AppWizardDialog : public WizardFrame {
public:
    AppWizardDialog();

protected:
    bool OnInitDialog() override;
    // After a move to a monitor of another scale, the icons drawn for it.
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The title bar's and the task switcher's icons at the sizes the system
    // shows them at that scale, each the image drawn for its size.
    void SetIcons(int dpi);

    win::UniqueIcon icon_;
    win::UniqueIcon smallIcon_;
};

}  // namespace app
