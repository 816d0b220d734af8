// Walks the wizard through a removal of everything it finds, as a person does
// and as the end-to-end tests do: real pointer clicks on the controls found by
// their IDs, each page awaited before the next step, and a screenshot of every
// step. For ./scripts/demo on a display with nothing else on it.
//
//   demo_walk.exe UNIX_FOLDER    writes UNIX_FOLDER/page-1.png, page-2.png, ...
#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>

#include "resources/resource_ids.h"
#include "tests/program/end_to_end/wizard_process.h"
#include "tests/program/end_to_end/wizard_steps.h"
#include "tests/support/desktop.h"
#include "tests/support/process.h"
#include "tests/support/wizard_windows.h"

namespace {

using e2e::Page;

// The slow modules take their pause each: the removal may take a while.
constexpr DWORD kRemovalTimeoutMs = 180000;

class Walk {
public:
    explicit Walk(std::string folder) : folder_(std::move(folder)) {}

    bool Run() {
        if (!wizard_.Start()) return Failed("the wizard's window did not appear");
        if (!wizard_.WaitForPage(Page::kWelcome)) return Failed("the welcome page did not come");
        if (!Shoot("welcome page")) return false;

        if (!e2e::GoToSelectionPage(wizard_)) return Failed("the selection page did not come");
        if (!Shoot("selection page: the installed components")) return false;

        HWND selectAll = wizard_.Control(Page::kSelection, IDC_SELECT_ALL);
        if (!desktop::Click(selectAll) ||
            !desktop::WaitFor([&] { return e2e::BoxChecked(selectAll); })) {
            return Failed("select all did not take");
        }
        if (!Shoot("selection page: everything picked")) return false;

        if (!desktop::Click(wizard_.Button(IDC_NEXT)))
            return Failed("xdotool could not click Next");
        // The removal page is on display while its worker runs; the shot waits
        // for its first log line.
        if (!desktop::WaitFor([&] {
                return wizard_.PageOnDisplay() == Page::kRemoval && !e2e::LogLines(wizard_).empty();
            })) {
            return Failed("the removal page did not start");
        }
        if (!Shoot("removal page at work")) return false;

        // The removal page moves on to the finish page by itself.
        if (!wizard_.WaitForPage(Page::kFinish, kRemovalTimeoutMs) ||
            !e2e::ButtonsBecome(wizard_, "back=off next=off finish=on cancel=hidden,on")) {
            return Failed("the finish page did not come");
        }
        if (!Shoot("finish page")) return false;

        if (!desktop::Click(wizard_.Button(IDC_FINISH))) {
            return Failed("xdotool could not click Finish");
        }
        DWORD exitCode = 0;
        if (!wizard_.WaitForExit(10000, &exitCode)) {
            return Failed("the wizard is still open after the walk");
        }
        if (exitCode != 0) return Failed("the wizard ended with " + std::to_string(exitCode));
        std::printf("demo: the wizard removed the demo components and ended\n");
        return true;
    }

private:
    // The frame's rectangle on the screen, as the person sees it.
    bool Shoot(const char* step) {
        RECT bounds;
        if (!GetWindowRect(wizard_.Frame(), &bounds)) return Failed("the wizard's window went");
        const std::string file = folder_ + "/page-" + std::to_string(++shots_) + ".png";
        const std::string crop = std::to_string(bounds.right - bounds.left) + "x" +
                                 std::to_string(bounds.bottom - bounds.top) + "+" +
                                 std::to_string(bounds.left) + "+" + std::to_string(bounds.top);
        const testing_support::CommandResult shot = testing_support::RunUnixCommand(
            "/usr/bin/import -window root -crop " + crop + " +repage '" + file + "'");
        if (!shot.finished || shot.exitCode != 0) {
            return Failed("the screenshot " + file + " failed: " + shot.output);
        }
        std::printf("demo: %s -> %s\n", step, file.c_str());
        return true;
    }

    bool Failed(const std::string& what) {
        std::printf("demo: %s (on display: %s; buttons: %s)\n", what.c_str(),
                    e2e::PageName(wizard_.PageOnDisplay()),
                    wizard_windows::Buttons(wizard_.Frame()).c_str());
        return false;
    }

    std::string folder_;
    int shots_ = 0;
    e2e::WizardProcess wizard_;  // ends the wizard if the walk leaves it open
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: demo_walk.exe UNIX_FOLDER\n");
        return 2;
    }
    return Walk(argv[1]).Run() ? 0 : 1;
}
