#include <windows.h>

#include "app/command_line.h"
#include "app/unattended_run.h"
#include "app/wizard_app.h"
#include "components/unregistration_helper.h"
#include "win/module.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // Started by the removal to unregister one module: nothing else of the
    // program runs, neither a window nor the single-instance lock.
    if (auto request = components::UnregistrationRequestIn(GetCommandLineW())) {
        return components::RunUnregistrationHelper(*request);
    }
    // Before anything can load a DLL by its bare name: the program runs elevated
    // and is often started from a downloads folder, where a planted DLL of a
    // system name would otherwise be found first.
    win::RestrictDllSearchToSystemFolder();
    std::vector<std::wstring> arguments = app::ProcessArguments();
    if (!arguments.empty()) {
        app::ParsedCommandLine parsed = app::ParseCommandLine(arguments);
        if (!parsed.valid) return app::RefuseCommandLine(arguments);
        if (parsed.line.mode != app::CommandLine::Mode::kWizard) {
            return app::RunUnattended(parsed.line);
        }
    }
    static app::WizardApp application;
    return application.Run(instance);
}
