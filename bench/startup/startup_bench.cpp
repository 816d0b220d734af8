// Start-up: from CreateProcess to the welcome page painted (its title's text
// seen on the screen), for HoxaActiveXManager.exe and for a minimal dialog
// program of the platform's dialog manager with a template holding the same
// controls.
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/startup/process_witness.h"
#include "bench/support/bench_support.h"

namespace {

constexpr int kTitleControl = 1018;

std::string OwnFolder() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of('\\'));
}

}  // namespace

int main() {
    const std::string bench = OwnFolder();
    const std::string program =
        bench.substr(0, bench.find_last_of('\\')) + "\\HoxaActiveXManager.exe";
    const std::string baseline = bench + "\\minimal_dialog.exe";

    bool failed = false;
    auto startUp = [&](const std::string& path) {
        return bench::Work{{}, {}, [&failed, path] {
                               const double milliseconds =
                                   bench::MillisecondsToText(path, kTitleControl);
                               if (milliseconds < 0) failed = true;
                               return milliseconds;
                           }};
    };
    const bench::Options options{2, 9};
    bench::Report report("start-up: CreateProcess to the welcome page's title on the screen",
                         options);
    report.Ratio("HoxaActiveXManager.exe / minimal dialog program",
                 bench::MeasurePair(startUp(program), startUp(baseline), options), 1.1);
    if (failed) report.Note("CHECK FAILED: a program did not show its welcome page");
    return 0;
}
