#pragma once

#include <windows.h>

#include "app/wizard_frame.h"
#include "win/module.h"
#include "win/unique_handle.h"

namespace app {

// The application's wizard frame: template 102, its page area and its icons.
// It registers the common controls (the removal page's progress bar) before
// it makes any page after the first.
class AppWizardDialog : public WizardFrame {
public:
    AppWizardDialog();

protected:
    bool OnInitDialog() override;
    // After a move to a monitor of another scale, the icons drawn for it.
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The welcome page needs no common control: loading them before its first
    // paint delayed it by about 7 ms under Wine.
    void BeforePageCreated(WizardPage& page) override;

private:
    // The title bar's and the task switcher's icons at the sizes the system
    // shows them at that scale, each the image drawn for its size.
    void SetIcons(int dpi);

    win::UniqueIcon icon_;
    win::UniqueIcon smallIcon_;
    win::Module commonControls_;
};

}  // namespace app
