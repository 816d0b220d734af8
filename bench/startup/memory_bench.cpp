// Memory: the peak working set of HoxaActiveXManager.exe once its selection
// page is shown (20 components found in the module folders), against the peak
// working set of the minimal dialog program with its welcome page shown.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/startup/process_witness.h"
#include "bench/support/bench_files.h"
#include "bench/support/bench_support.h"
#include "components/catalogue.h"

namespace {

constexpr int kTitleControl = 1018;
constexpr int kNextButton = 12324;
constexpr int kSelectAllBox = 1000;
constexpr int kComponentList = 1001;
constexpr int kRuns = 5;

std::string OwnFolder() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of('\\'));
}

// Twenty components below the Program Files root, ten under each module
// folder, a few files each.
void BuildModuleFolders(const std::string& root) {
    const components::ComponentCatalogue catalogue = components::InitialCatalogue();
    for (int slot = 0; slot < 20; ++slot) {
        const std::string folder =
            root + (slot < 10 ? "\\Hoxa\\Zelk\\modules\\" : "\\Hoxa\\HoxaActiveX\\modules\\") +
            catalogue[slot].clsid;
        bench::CreateFolders(folder);
        for (int i = 0; i < 5; ++i) {
            bench::WriteSmallFile(folder + "\\part" + std::to_string(i) + ".dat", "hoxa");
        }
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

// An argument holds the first run's selection page on the screen for that many
// milliseconds, for a look at it (a screenshot) before it closes.
int main(int argc, char** argv) {
    const DWORD hold = argc > 1 ? static_cast<DWORD>(std::atoi(argv[1])) : 0;
    const std::string bench = OwnFolder();
    const std::string program =
        bench.substr(0, bench.find_last_of('\\')) + "\\HoxaActiveXManager.exe";
    const std::string baseline = bench + "\\minimal_dialog.exe";
    // A 32-bit program's %ProgramFiles% comes from the system at its start, not
    // from its parent, so the components go where the program looks: the
    // module folders under this prefix's Program Files, made here and removed
    // afterwards. A machine that has the maker's folder already is measured
    // as it is and left alone.
    char programFiles[MAX_PATH];
    ExpandEnvironmentStringsA("%ProgramFiles%", programFiles, sizeof programFiles);
    const std::string maker = std::string(programFiles) + "\\Hoxa";
    const bool madeHere = GetFileAttributesA(maker.c_str()) == INVALID_FILE_ATTRIBUTES;
    if (madeHere) BuildModuleFolders(programFiles);

    std::vector<double> programPeaks, baselinePeaks;
    bool failed = false;
    int entries = -1;
    for (int run = 0; run < kRuns; ++run) {
        {
            bench::WatchedProcess process(program);
            bool shown = process.WaitForTextOnScreen(kTitleControl, 30000);
            HWND next = shown ? process.WaitForVisibleControl(kNextButton, 5000) : nullptr;
            if (next) {
                PostMessageA(GetParent(next), WM_COMMAND, MAKEWPARAM(kNextButton, BN_CLICKED),
                             reinterpret_cast<LPARAM>(next));
            }
            HWND list = next && process.WaitForTextOnScreen(kSelectAllBox, 30000)
                            ? process.WaitForVisibleControl(kComponentList, 5000)
                            : nullptr;
            shown = list != nullptr;
            if (list && madeHere) entries = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
            // Once shown, the page has nothing more to do; a moment for its last paints.
            Sleep(run == 0 && hold ? hold : 300);
            if (shown) {
                programPeaks.push_back(static_cast<double>(process.PeakWorkingSet()) / 1024);
            } else {
                failed = true;
            }
        }
        {
            bench::WatchedProcess process(baseline);
            if (process.WaitForTextOnScreen(kTitleControl, 30000)) {
                Sleep(300);
                baselinePeaks.push_back(static_cast<double>(process.PeakWorkingSet()) / 1024);
            } else {
                failed = true;
            }
        }
    }

    bench::Report report(
        "memory: peak working set, the program with its selection page shown, "
        "the minimal dialog program with its page shown",
        bench::Options{0, kRuns});
    report.Ratio("HoxaActiveXManager.exe / minimal dialog program", Median(programPeaks),
                 Median(baselinePeaks), "KB", 1.1);
    if (failed) report.Note("CHECK FAILED: a program did not show its page");
    if (madeHere && entries != 20) {
        report.Note("CHECK FAILED: the selection page lists " + std::to_string(entries) +
                    " components, not 20");
    }
    if (!madeHere) report.Note("the maker's folder was there already: measured as found");
    if (madeHere) bench::RemoveTree(maker);
    return 0;
}
