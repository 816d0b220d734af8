#include "tests/program/end_to_end/wizard_steps.h"

#include <commctrl.h>

#include "resources/resource_ids.h"
#include "tests/support/desktop.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"

namespace e2e {

namespace {

// Where the check list draws an item's box: two pixels in, 13 pixels square.
constexpr int kBoxCentre = 2 + 13 / 2;
// Measured from the item's left edge like kBoxCentre (2 + 6 = 8), and well past the box, which
// ends at 2 + 13 = 15.
constexpr int kTextOffset = 60;

// An empty list gives false, for which GoToSelectionPage then expects Next to be off.
bool AnyEntryChecked(const WizardProcess& wizard) {
    LRESULT count = SendMessageW(CheckList(wizard), LB_GETCOUNT, 0, 0);
    for (int index = 0; index < count; ++index) {
        if (EntryChecked(wizard, index)) return true;
    }
    return false;
}

// x counts from the item's left edge, and the height is the item's middle: an item from 16 to 32
// is clicked at 24.
POINT EntryPoint(const WizardProcess& wizard, int index, int x) {
    RECT item = desktop::ListItemRect(CheckList(wizard), index);
    return POINT{item.left + x, (item.top + item.bottom) / 2};
}

}  // namespace

::testing::AssertionResult OpenSelectionPage(WizardProcess& wizard,
                                             const testing_support::LaunchOptions& options) {
    if (!wizard.Start(options))
        return ::testing::AssertionFailure() << "the wizard did not come up";
    return GoToSelectionPage(wizard);
}

::testing::AssertionResult GoToSelectionPage(WizardProcess& wizard) {
    if (!desktop::Click(wizard.Button(IDC_NEXT))) {
        return ::testing::AssertionFailure() << "the pointer could not click Next";
    }
    if (!wizard.WaitForPage(Page::kSelection)) {
        return ::testing::AssertionFailure() << "the selection page did not come; on display: "
                                             << PageName(wizard.PageOnDisplay());
    }
    // The page is on display before its hook has run: that turns Back on and
    // then sets Next by the checks, or shows Finish when nothing was found.
    // Back alone is no sign: Next may still be on from the welcome page.
    if (!desktop::WaitFor([&] {
            // With nothing checked and Next still on from the welcome page, the comparison is true
            // == false and the wait goes on until Next is turned off. With an entry checked it
            // ends once both buttons are on.
            return IsWindowVisible(wizard.Button(IDC_FINISH)) ||
                   (ButtonEnabled(wizard, IDC_BACK) &&
                    ButtonEnabled(wizard, IDC_NEXT) == AnyEntryChecked(wizard));
        })) {
        return ::testing::AssertionFailure() << "the selection page did not settle; buttons: "
                                             << wizard_windows::Buttons(wizard.Frame());
    }
    return ::testing::AssertionSuccess();
}

HWND CheckList(const WizardProcess& wizard) {
    return wizard.Control(Page::kSelection, IDC_COMPONENT_LIST);
}

bool EntryChecked(const WizardProcess& wizard, int index) {
    // The list keeps the check as item data 1. An index out of range yields LB_ERR (-1) and so
    // reads as unchecked.
    return SendMessageW(CheckList(wizard), LB_GETITEMDATA, static_cast<WPARAM>(index), 0) == 1;
}

::testing::AssertionResult ClickEntryBox(const WizardProcess& wizard, int index) {
    // Read before the click, because the click may set or clear the check; the wait below accepts
    // either change.
    bool before = EntryChecked(wizard, index);
    if (!desktop::ClickClient(CheckList(wizard), EntryPoint(wizard, index, kBoxCentre))) {
        return ::testing::AssertionFailure() << "the pointer could not click entry " << index;
    }
    if (!desktop::WaitFor([&] { return EntryChecked(wizard, index) != before; })) {
        return ::testing::AssertionFailure()
               << "a click on the box of entry " << index << " left its check as it was";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ClickEntryText(const WizardProcess& wizard, int index) {
    HWND list = CheckList(wizard);
    // The result says nothing about the check: a caller that cares compares EntryChecked before
    // and after.
    if (!desktop::ClickClient(list, EntryPoint(wizard, index, kTextOffset))) {
        return ::testing::AssertionFailure() << "the pointer could not click entry " << index;
    }
    // The click gives the entry the caret.
    if (!desktop::WaitFor([&] { return SendMessageW(list, LB_GETCARETINDEX, 0, 0) == index; })) {
        return ::testing::AssertionFailure() << "entry " << index << " did not get the caret";
    }
    return ::testing::AssertionSuccess();
}

// The whole text has to match; of entries with equal text the first is returned.
int EntryIndex(const WizardProcess& wizard, const std::string& text) {
    std::vector<std::string> entries = desktop::ListItems(CheckList(wizard));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] == text) return static_cast<int>(i);
    }
    return -1;
}

bool ButtonEnabled(const WizardProcess& wizard, int id) {
    HWND button = wizard.Button(id);
    // A button the frame does not have counts as disabled.
    return button != nullptr && IsWindowEnabled(button);
}

::testing::AssertionResult ClickWhenEnabled(HWND button) {
    if (!desktop::WaitFor([&] { return IsWindowVisible(button) && IsWindowEnabled(button); },
                          10000)) {
        return ::testing::AssertionFailure() << "the button never became enabled";
    }
    if (!desktop::Click(button)) return ::testing::AssertionFailure() << "the click was not seen";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ButtonsBecome(const WizardProcess& wizard, const std::string& expected) {
    if (desktop::WaitFor([&] { return wizard_windows::Buttons(wizard.Frame()) == expected; },
                         5000)) {
        return ::testing::AssertionSuccess();
    }
    // The buttons are read anew for the message, so it shows their state after the five-second
    // wait.
    return ::testing::AssertionFailure()
           << "buttons: " << wizard_windows::Buttons(wizard.Frame()) << "\nexpected: " << expected;
}

bool BoxChecked(HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

std::vector<std::string> LogLines(const WizardProcess& wizard) {
    return desktop::ListItems(wizard.Control(Page::kRemoval, IDC_LOG_LIST));
}

FinishPageView ReadFinishPage(const WizardProcess& wizard) {
    HWND list = wizard.Control(Page::kFinish, IDC_OUTCOME_LIST);
    return FinishPageView{
        desktop::Text(wizard.Control(Page::kFinish, IDC_TITLE)),
        desktop::Text(wizard.Control(Page::kFinish, IDC_BODY)),
        IsWindowVisible(list) ? desktop::ListItems(list) : std::vector<std::string>{}};
}

int ProgressPosition(const WizardProcess& wizard) {
    return static_cast<int>(
        SendMessageW(wizard.Control(Page::kRemoval, IDC_PROGRESS), PBM_GETPOS, 0, 0));
}

int ProgressUpperBound(const WizardProcess& wizard) {
    // FALSE asks PBM_GETRANGE for the upper limit; TRUE would return the lower one.
    return static_cast<int>(
        SendMessageW(wizard.Control(Page::kRemoval, IDC_PROGRESS), PBM_GETRANGE, FALSE, 0));
}

std::string StartLine(const installed_set::Component& component) {
    return installed_set::DisplayName(component) + "를 삭제 중입니다.";
}

// For "a.ocx" this gives "a.ocx의 DllUnRegisterServer 성공"; the Korean particle follows the name
// without a space.
std::string UnregisteredLine(const std::string& file) {
    return file + "의 DllUnRegisterServer 성공";
}

std::string DeletedLine(const std::string& file) { return file + "의 삭제 성공"; }

std::string GoneLine(const installed_set::Component& component) {
    return installed_set::DisplayName(component) + "의 제거 완료";
}

const installed_set::Component& DemoComponent(int slot) {
    for (const installed_set::Component& component : installed_set::DemoSet()) {
        if (component.slot == slot) return component;
    }
    static const installed_set::Component none{};
    return none;
}

std::string SideBySide(const std::vector<std::string>& expected,
                       const std::vector<std::string>& actual) {
    std::string text;
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        std::string left = i < expected.size() ? expected[i] : "(none)";
        std::string right = i < actual.size() ? actual[i] : "(none)";
        text += (left == right ? "   " : "!! ") + std::to_string(i + 1) + ": expected [" + left +
                "] got [" + right + "]\n";
    }
    return text;
}

}  // namespace e2e

namespace e2e {

BrowserStandIn::~BrowserStandIn() {
    // The process has to end before the log is deleted, since while it runs it can still write to
    // the file or hold it open.
    process_.reset();
    DeleteFileA(log_.c_str());
}

bool BrowserStandIn::Start() {
    log_ = testing_support::TestFolder() + "\\e2e_browser_" +
           std::to_string(GetCurrentProcessId()) + ".log";
    // CloseMessages counts over the whole file, so lines left from an earlier run would be counted
    // too.
    DeleteFileA(log_.c_str());
    process_ = std::make_unique<testing_support::LaunchedProcess>(testing_support::CommandLineOf(
        testing_support::FixturePath("browser_iexplore\\iexplore.exe"), "--log \"" + log_ + "\""));
    if (!process_->Started()) return false;
    const DWORD processId = process_->Id();
    return desktop::WaitFor([&] {
        // The class alone is not enough: a real Internet Explorer window is also an "IEFrame", so
        // the process has to match as well.
        window_ = desktop::FindTopLevelWindow([&](HWND window) {
            return desktop::ProcessOf(window) == processId &&
                   desktop::ClassName(window) == "IEFrame";
        });
        return window_ != nullptr;
    });
}

bool BrowserStandIn::Running() const { return process_ != nullptr && process_->Running(); }

DWORD BrowserStandIn::ExitCode() const {
    // Before Start this gives the value Windows itself reports for a process that has not ended.
    return process_ != nullptr ? process_->ExitCode() : STILL_ACTIVE;
}

int BrowserStandIn::CloseMessages() const {
    std::string text = testing_support::ReadFileBytes(log_);
    int count = 0;
    // Counts each occurrence of the word. In "close\nclose\n" the first is at 0, the search from 1
    // finds the next at 6, and the one from 7 finds none, so the result is 2.
    for (std::size_t at = text.find("close"); at != std::string::npos;
         at = text.find("close", at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace e2e
