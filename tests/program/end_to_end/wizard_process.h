#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "tests/support/launched_process.h"
#include "tests/support/wizard_windows.h"

// The real program (build/HoxaActiveXManager.exe) started as a person starts
// it, and its windows as the person sees them.
namespace e2e {

using wizard_windows::Page;
using wizard_windows::PageName;

class WizardProcess {
public:
    WizardProcess() = default;
    WizardProcess(const WizardProcess&) = delete;
    WizardProcess& operator=(const WizardProcess&) = delete;

    // Starts the program (with the options' environment, if any) and waits for
    // its wizard frame; false when either fails.
    bool Start(const testing_support::LaunchOptions& options = {}, DWORD timeoutMs = 30000);
    // Watches a wizard that runs in this process (on another thread), waiting
    // for its frame; the process is not this object's to end.
    bool Watch(DWORD timeoutMs = 30000);

    DWORD ProcessId() const { return processId_; }
    // The wizard frame (template 102).
    HWND Frame() const { return frame_; }

    // The page on display and the page windows the frame holds, shown or not.
    Page PageOnDisplay() const;
    HWND PageWindow(Page page) const;
    bool WaitForPage(Page page, DWORD timeoutMs = 10000) const;

    // A control of a page.
    HWND Control(Page page, int id) const;
    // A frame button.
    HWND Button(int id) const { return GetDlgItem(frame_, id); }

    // A message box of the program (a top-level dialog other than the frame);
    // null when there is none.
    HWND MessageBoxWindow() const;
    // Its text and caption.
    static std::string MessageBoxText(HWND box);

    // True once the program has ended; its exit code then in *exitCode.
    // Only for a program this object started.
    bool WaitForExit(DWORD timeoutMs, DWORD* exitCode = nullptr) const;
    bool Running() const;

private:
    bool WaitForFrame(DWORD timeoutMs);

    // The program this object started, ended as this goes if it still runs, so
    // that no test leaves it behind.
    std::unique_ptr<testing_support::LaunchedProcess> process_;
    DWORD processId_ = 0;
    HWND frame_ = nullptr;
};

}  // namespace e2e
