#pragma once

#include "win/application.h"

namespace app {

// The application object: its start-up builds the wizard, runs it modally and
// ends the program.
class WizardApp : public win::Application {
public:
    // Builds the wizard frame and its four pages, runs the frame modally and
    // returns the modal run's result.
    int RunWizard();

    bool OnCommand(int id) override;

protected:
    bool InitInstance() override;

private:
    // The program has no help.
    void OnHelp();
};

}  // namespace app
