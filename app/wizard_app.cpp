#include "app/wizard_app.h"

#include "app/app_wizard_dialog.h"
#include "app/finish_page.h"
#include "app/removal_page.h"
#include "app/selection_page.h"
#include "app/welcome_page.h"
#include "resources/resource_ids.h"
#include "win/module.h"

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
    // From the system folder before the first window: Wine's user32 loads the
    // theme library by its bare name as it makes the first window's classes,
    // and with a planted version.dll in the process (Wine's user32 imports it
    // at start) that load ended in the planted copy's code
    // (tests/program/dll_search). The common controls, which loaded it from
    // here before, now come after the welcome page's first paint
    // (AppWizardDialog).
    win::Module theme = win::LoadSystemModule("uxtheme.dll");
    RunWizard();
    // No message loop: the wizard was the program.
    return false;
}

void WizardApp::OnHelp() {}

}  // namespace app
