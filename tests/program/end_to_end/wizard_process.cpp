/*
 * Finds and follows the wizard from outside, by process ID and window handle. Start launches the
 * program and Watch takes the current process instead; both then poll in WaitForFrame until the
 * frame shows the welcome page. The frame handle kept there is the root of every later lookup of
 * pages and controls, so one of the two has to succeed first. WaitForExit and Running answer false
 * when nothing was launched.
 */
#include "tests/program/end_to_end/wizard_process.h"

#include "resources/resource_ids.h"
#include "tests/support/desktop.h"
#include "tests/support/paths.h"

namespace e2e {

namespace {

// One search serves both kinds of dialog: the one with a page area is the frame, one without it is
// a message box.
HWND FindDialog(DWORD processId, bool wantFrame, HWND exclude) {
    return desktop::FindTopLevelWindow([&](HWND window) {
        return desktop::ProcessOf(window) == processId && window != exclude &&
               IsWindowVisible(window) && wizard_windows::IsDialogWindow(window) &&
               (GetDlgItem(window, IDC_PAGE_AREA) != nullptr) == wantFrame;
    });
}

}  // namespace

bool WizardProcess::Start(const testing_support::LaunchOptions& options, DWORD timeoutMs) {
    process_ = std::make_unique<testing_support::LaunchedProcess>(
        testing_support::CommandLineOf(testing_support::ProgramPath()), options);
    if (!process_->Started()) return false;
    processId_ = process_->Id();
    return WaitForFrame(timeoutMs);
}

bool WizardProcess::Watch(DWORD timeoutMs) {
    processId_ = GetCurrentProcessId();
    return WaitForFrame(timeoutMs);
}

bool WizardProcess::WaitForFrame(DWORD timeoutMs) {
    return desktop::WaitFor(
        [this] {
            // Stored on every try, because PageOnDisplay in the next line reads it.
            frame_ = FindDialog(processId_, true, nullptr);
            return frame_ != nullptr && PageOnDisplay() == Page::kWelcome;
        },
        timeoutMs);
}

Page WizardProcess::PageOnDisplay() const { return wizard_windows::PageOnDisplay(frame_); }

HWND WizardProcess::PageWindow(Page page) const { return wizard_windows::PageWindow(frame_, page); }

bool WizardProcess::WaitForPage(Page page, DWORD timeoutMs) const {
    return desktop::WaitFor([&] { return PageOnDisplay() == page; }, timeoutMs);
}

HWND WizardProcess::Control(Page page, int id) const { return GetDlgItem(PageWindow(page), id); }

// Leaves out the known frame and asks for a dialog without a page area.
HWND WizardProcess::MessageBoxWindow() const { return FindDialog(processId_, false, frame_); }

std::string WizardProcess::MessageBoxText(HWND box) {
    // The message box's text is its static with the ID 0xFFFF.
    return desktop::Text(GetDlgItem(box, 0xFFFF)) + " | " + desktop::Text(box);
}

bool WizardProcess::WaitForExit(DWORD timeoutMs, DWORD* exitCode) const {
    if (process_ == nullptr || !process_->WaitForExit(timeoutMs)) return false;
    if (exitCode != nullptr) *exitCode = process_->ExitCode();
    return true;
}

bool WizardProcess::Running() const { return process_ != nullptr && process_->Running(); }

}  // namespace e2e
