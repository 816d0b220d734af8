#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/program/end_to_end/installed_set.h"
#include "tests/program/end_to_end/wizard_process.h"
#include "tests/support/launched_process.h"

// What a person does on the wizard's pages, and what the removal page's log
// says, for the end-to-end tests.
namespace e2e {

// Starts the program (as the options say), waits for the welcome page and
// clicks Next.
::testing::AssertionResult OpenSelectionPage(WizardProcess& wizard,
                                             const testing_support::LaunchOptions& options = {});
// Clicks Next on the welcome page on display and waits for the selection page.
::testing::AssertionResult GoToSelectionPage(WizardProcess& wizard);

HWND CheckList(const WizardProcess& wizard);
bool EntryChecked(const WizardProcess& wizard, int index);
// A click on an entry's check box, or on its text, waiting until the entry's
// check has changed (box) or the click has been handled (text).
::testing::AssertionResult ClickEntryBox(const WizardProcess& wizard, int index);
::testing::AssertionResult ClickEntryText(const WizardProcess& wizard, int index);
// Index of the entry with that text; -1 when there is none.
int EntryIndex(const WizardProcess& wizard, const std::string& text);

bool ButtonEnabled(const WizardProcess& wizard, int id);
// A click on a button once it is shown and enabled: a page shows before its
// hook has set the frame's buttons, and a click before that would be lost.
::testing::AssertionResult ClickWhenEnabled(HWND button);
// Waits until the frame's buttons read as expected (wizard_windows::Buttons): a page
// shows before its hook has set them.
::testing::AssertionResult ButtonsBecome(const WizardProcess& wizard, const std::string& expected);
bool BoxChecked(HWND box);

// The removal page's log lines (its window stays, hidden, after the finish
// page has come).
std::vector<std::string> LogLines(const WizardProcess& wizard);
// The removal page's progress bar: position and upper bound.
int ProgressPosition(const WizardProcess& wizard);
int ProgressUpperBound(const WizardProcess& wizard);

// The log's lines: a component's start, a module unregistered, a file deleted,
// and the line for the last expected step.
std::string StartLine(const installed_set::Component& component);
std::string UnregisteredLine(const std::string& file);
std::string DeletedLine(const std::string& file);
// The line that ends the log for each picked component whose every part went.
std::string GoneLine(const installed_set::Component& component);
inline constexpr char kDoneLine[] = "완료";

// The finish page as a person reads it: its title, its text, and the lines of
// its list (none while the list is hidden).
struct FinishPageView {
    std::string title;
    std::string text;
    std::vector<std::string> lines;
};
FinishPageView ReadFinishPage(const WizardProcess& wizard);
// The finish page's template texts, which it shows when everything went.
inline constexpr char kAllGoneTitle[] = "제거 완료";
inline constexpr char kAllGoneText[] = "선택하신 Hoxa ActiveX의 제거가 완료되었습니다.";

// The demo set's component in a slot.
const installed_set::Component& DemoComponent(int slot);

// Both lists line by line, for a failure message.
std::string SideBySide(const std::vector<std::string>& expected,
                       const std::vector<std::string>& actual);

}  // namespace e2e

namespace e2e {

// The browser stand-in (tests/fixtures/removal_helpers): a window of class
// "IEFrame" in a process named iexplore.exe, which notes every WM_CLOSE in a
// log and ends with exit code 7 when its window closes.
class BrowserStandIn {
public:
    BrowserStandIn() = default;
    BrowserStandIn(const BrowserStandIn&) = delete;
    BrowserStandIn& operator=(const BrowserStandIn&) = delete;
    ~BrowserStandIn();

    // Starts it and waits for its window.
    bool Start();
    bool Running() const;
    HWND Window() const { return window_; }
    // Its exit code once it has ended.
    DWORD ExitCode() const;
    int CloseMessages() const;

private:
    // Ended, if it still runs, as this goes.
    std::unique_ptr<testing_support::LaunchedProcess> process_;
    HWND window_ = nullptr;
    std::string log_;
};

}  // namespace e2e
