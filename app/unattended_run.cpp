#include "app/unattended_run.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "components/browser_shutdown.h"
#include "components/catalogue.h"
#include "components/cleanup.h"
#include "components/component_listing.h"
#include "components/detection.h"
#include "components/process_flags.h"
#include "components/removal_lock.h"
#include "components/removal_steps.h"
#include "components/removal_summary.h"
#include "components/removal_worker.h"
#include "components/selection_picks.h"
#include "components/unattended_report.h"
#include "components/user_hives.h"
#include "win/module.h"
#include "win/registry.h"

namespace app {

namespace {

constexpr char kCaption[] = "Hoxa ActiveX 매니저";

// The list detection fills, as the selection page's check list but never on
// screen: a list box below a message-only window.
class HiddenList {
public:
    HiddenList() {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        owner_ = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                                 nullptr);
        list_ = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | LBS_HASSTRINGS, 0, 0, 0, 0, owner_,
                                nullptr, instance, nullptr);
    }
    ~HiddenList() {
        if (owner_ != nullptr) DestroyWindow(owner_);
    }
    HiddenList(const HiddenList&) = delete;
    HiddenList& operator=(const HiddenList&) = delete;

    HWND Handle() const { return list_; }

    std::vector<std::string> Items() const {
        std::vector<std::string> items;
        LRESULT count = SendMessageA(list_, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            LRESULT length = SendMessageA(list_, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
            if (length == LB_ERR) continue;
            std::string text(static_cast<std::size_t>(length) + 1, '\0');
            SendMessageA(list_, LB_GETTEXT, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(text.data()));
            text.resize(static_cast<std::size_t>(length));
            items.push_back(text);
        }
        return items;
    }

private:
    HWND owner_ = nullptr;
    HWND list_ = nullptr;
};

// Detection as the selection page runs it on its first showing; the names of
// the entries it listed.
std::vector<std::string> DetectComponents() {
    components::ComponentCatalogue& catalogue = components::TheCatalogue();
    components::RegisteredModuleReading registryReading(catalogue);
    HiddenList list;
    int entryCount = 0;
    components::SelectionView view{catalogue, list.Handle(), entryCount, &registryReading};
    components::ListInstalledComponents(view);
    components::componentsScanned = 1;
    std::vector<std::string> names;
    for (const std::string& item : list.Items()) names.push_back(components::ComponentNameOf(item));
    return names;
}

bool Listed(const std::vector<std::string>& names, const components::ComponentRecord& record) {
    return std::find(names.begin(), names.end(), record.displayName) != names.end();
}

bool Asked(const CommandLine& line, const components::ComponentRecord& record) {
    return std::find(line.clsids.begin(), line.clsids.end(), record.clsid) != line.clsids.end();
}

bool WriteReport(components::OutputFile& report, const components::RemovalSummary& summary) {
    return !report || report.Write(components::SummaryJson(summary, components::TheCatalogue()));
}

// As the system account the running user's keys are nobody's settings: the
// picked components' saved values go in every user hive that is loaded. The
// profiles whose hives are not loaded are what the run could not reach.
std::vector<std::string> ClearUsersSavedValues(bool all) {
    components::UserHives hives = components::FindUserHives();
    for (const std::string& sid : hives.loaded) {
        win::RegKey user = win::OpenRegKey(HKEY_USERS, sid.c_str(), KEY_READ | KEY_WRITE);
        if (!user) {
            hives.notLoaded.push_back(sid);
            continue;
        }
        for (const components::ComponentRecord& record : components::TheCatalogue()) {
            if (record.selected == 1) {
                components::DeleteSavedValuesOfUser(user.Get(), record.displayName);
            }
        }
        if (all) components::DeleteSavedValuesKeyOfUser(user.Get());
    }
    return hives.notLoaded;
}

int ExitCodeOf(const components::RemovalOutcome& outcome) {
    if (outcome.SomethingStayed()) return exit_code::kSomethingStayed;
    if (outcome.WaitsForRestart()) return exit_code::kRestartCompletes;
    return exit_code::kDone;
}

int List(components::OutputFile& report) {
    std::vector<std::string> names = DetectComponents();
    components::RemovalSummary summary;
    for (const components::ComponentRecord& record : components::TheCatalogue()) {
        if (record.clsid.empty() || !Listed(names, record)) continue;
        components::ComponentSummary component;
        component.index = record.index;
        component.found = components::FoundIn(record);
        component.outcome = components::ComponentSummary::Outcome::kInstalled;
        summary.components.push_back(component);
    }
    return WriteReport(report, summary) ? exit_code::kDone : exit_code::kCannotWrite;
}

int Remove(const CommandLine& line, components::OutputFile& log, components::OutputFile& report) {
    components::RemovalSummary summary;
    components::RemovalLock lock = components::RemovalLock::TryTake();
    if (!lock) {
        summary.exitCode = exit_code::kAnotherRemoval;
        WriteReport(report, summary);
        return summary.exitCode;
    }
    std::vector<std::string> names = DetectComponents();
    components::ComponentCatalogue& catalogue = components::TheCatalogue();
    for (components::ComponentRecord& record : catalogue) {
        if (record.clsid.empty()) continue;
        bool wanted = line.all || Asked(line, record);
        record.selected = wanted && Listed(names, record) ? 1 : 0;
    }
    // As the select-all box: the shared saved settings go too.
    components::selectAllChecked = line.all ? 1 : 0;

    // Without /closebrowser the browser is left alone; what it holds goes at
    // the next restart.
    if (line.closeBrowser) components::CloseBrowsers();

    components::StepCounters steps;
    steps.stepsTotal = components::CountRemovalSteps(catalogue);
    components::UnattendedReport progress(log ? &log : nullptr);
    // Each module is unregistered by this very program started once more for it.
    components::RemovalRun run{&steps, &progress, win::OwnProgramPath()};
    components::RemovalWorker(&run);

    if (components::RunsAsSystemAccount()) {
        summary.perUserDataNotReached = ClearUsersSavedValues(line.all);
    }

    const components::RemovalOutcome& outcome = progress.LastOutcome();
    summary.exitCode = ExitCodeOf(outcome);
    summary.restartNeeded = outcome.WaitsForRestart() ||
                            std::any_of(outcome.components.begin(), outcome.components.end(),
                                        [](const components::ComponentRemains& remains) {
                                            return !remains.awaitingRestart.empty();
                                        });
    for (const components::ComponentRecord& record : catalogue) {
        if (record.clsid.empty()) continue;
        bool asked = line.all ? Listed(names, record) : Asked(line, record);
        if (!asked) continue;
        components::ComponentSummary component;
        component.index = record.index;
        component.found = components::FoundIn(record);
        auto remains = std::find_if(
            outcome.components.begin(), outcome.components.end(),
            [&](const components::ComponentRemains& r) { return r.index == record.index; });
        if (record.selected == 1 && remains != outcome.components.end()) {
            component.remains = *remains;
            component.outcome = components::OutcomeOf(*remains);
        } else {
            component.outcome = components::ComponentSummary::Outcome::kNotInstalled;
        }
        summary.components.push_back(component);
    }
    // The removal is done whatever the report's fate; a report that could not
    // be finished is still worth the code that says so.
    if (!WriteReport(report, summary)) return exit_code::kCannotWrite;
    return summary.exitCode;
}

}  // namespace

int RefuseCommandLine(const std::vector<std::wstring>& arguments) {
    bool quiet = std::any_of(arguments.begin(), arguments.end(), [](const std::wstring& argument) {
        return lstrcmpiW(argument.c_str(), L"/quiet") == 0 ||
               lstrcmpiW(argument.c_str(), L"-quiet") == 0;
    });
    if (!quiet) MessageBoxA(nullptr, UsageText(), kCaption, MB_OK | MB_ICONWARNING);
    return exit_code::kWrongCommandLine;
}

int RunUnattended(const CommandLine& line) {
    if (line.mode == CommandLine::Mode::kUsage) {
        if (!line.quiet) MessageBoxA(nullptr, UsageText(), kCaption, MB_OK | MB_ICONINFORMATION);
        return exit_code::kDone;
    }
    // Both files first: a path that cannot be written stops the run before
    // anything on the machine is touched.
    components::OutputFile log;
    components::OutputFile report;
    if (!line.logPath.empty() && !(log = components::OutputFile::Create(line.logPath))) {
        return exit_code::kCannotWrite;
    }
    if (!line.reportPath.empty() && !(report = components::OutputFile::Create(line.reportPath))) {
        return exit_code::kCannotWrite;
    }
    if (line.mode == CommandLine::Mode::kList) return List(report);
    return Remove(line, log, report);
}

}  // namespace app
