#include "app/wizard_app.h"

#include "app/app_wizard_dialog.h"
#include "app/finish_page.h"
#include "app/removal_page.h"
#include "app/selection_page.h"
#include "app/welcome_page.h"
#include "resources/resource_ids.h"

namespace app {

int WizardApp::RunWizard() {
    AppWizardDialog dialog;
    WelcomePage welcome;
    SelectionPage selection;
    RemovalPage removal;
    FinishPage finish(removal.Outcome());
    dialog.AddPage(welcome, IDD_WELCOME);
    dialog.AddPage(selection, IDD_SELECTION);
    dialog.AddPage(removal, IDD_REMOVAL);
    dialog.AddPage(finish, IDD_FINISH);
    SetMainWindow(&dialog);
    return static_cast<int>(dialog.DoModal());
}

bool WizardApp::OnCommand(int id) {
    if (id == win::kHelpCommand) {
        OnHelp();
        return true;
    }
    return win::Application::OnCommand(id);
}

bool WizardApp::InitInstance() {
    RunWizard();
    // No message loop: the wizard was the program.
    return false;
}

void WizardApp::OnHelp() {}

}  // namespace app
