#include "tests/program/end_to_end/wizard_process.h"

#include "resources/resource_ids.h"
#include "tests/program/end_to_end/desktop.h"
#include "tests/support/paths.h"

namespace e2e {

namespace {

struct Search {
    DWORD processId;
    HWND exclude;
    bool wantFrame;
    HWND found;
};

bool IsDialog(HWND window) { return desktop::ClassName(window) == "#32770"; }

BOOL CALLBACK TakeDialog(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != search->processId || window == search->exclude) return TRUE;
    if (!IsWindowVisible(window) || !IsDialog(window)) return TRUE;
    bool isFrame = GetDlgItem(window, IDC_PAGE_AREA) != nullptr;
    if (isFrame != search->wantFrame) return TRUE;
    search->found = window;
    return FALSE;
}

HWND FindDialog(DWORD processId, bool wantFrame, HWND exclude) {
    Search search{processId, exclude, wantFrame, nullptr};
    EnumWindows(TakeDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Pages are told apart by their controls and, for the two with the same
// controls, by their title's text.
Page KindOf(HWND page) {
    if (GetDlgItem(page, IDC_PROGRESS) != nullptr) return Page::kRemoval;
    if (GetDlgItem(page, IDC_SELECT_ALL) != nullptr) return Page::kSelection;
    std::string title = desktop::Text(GetDlgItem(page, IDC_TITLE));
    if (title == "제거 완료") return Page::kFinish;
    if (title == "Hoxa ActiveX 제거를 시작합니다.") return Page::kWelcome;
    return Page::kNone;
}

}  // namespace

const char* PageName(Page page) {
    switch (page) {
        case Page::kNone:
            return "none";
        case Page::kWelcome:
            return "welcome";
        case Page::kSelection:
            return "selection";
        case Page::kRemoval:
            return "removal";
        case Page::kFinish:
            return "finish";
        case Page::kSeveral:
            return "several";
    }
    return "?";
}

std::string ProgramPath() { return testing_support::TestFolder() + "\\..\\HoxaActiveXManager.exe"; }

WizardProcess::~WizardProcess() {
    if (process_ == nullptr) return;
    if (Running()) {
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 10000);
    }
    CloseHandle(process_);
}

bool WizardProcess::Start(DWORD timeoutMs) {
    std::string command = "\"" + ProgramPath() + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        return false;
    }
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    processId_ = info.dwProcessId;
    return WaitForFrame(timeoutMs);
}

bool WizardProcess::Watch(DWORD timeoutMs) {
    processId_ = GetCurrentProcessId();
    return WaitForFrame(timeoutMs);
}

bool WizardProcess::WaitForFrame(DWORD timeoutMs) {
    return desktop::WaitFor(
        [this] {
            frame_ = FindDialog(processId_, true, nullptr);
            return frame_ != nullptr && PageOnDisplay() == Page::kWelcome;
        },
        timeoutMs);
}

Page WizardProcess::PageOnDisplay() const {
    Page shown = Page::kNone;
    for (HWND child = GetWindow(frame_, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsDialog(child) || !IsWindowVisible(child)) continue;
        if (shown != Page::kNone) return Page::kSeveral;
        shown = KindOf(child);
    }
    return shown;
}

HWND WizardProcess::PageWindow(Page page) const {
    for (HWND child = GetWindow(frame_, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsDialog(child) && KindOf(child) == page) return child;
    }
    return nullptr;
}

bool WizardProcess::WaitForPage(Page page, DWORD timeoutMs) const {
    return desktop::WaitFor([&] { return PageOnDisplay() == page; }, timeoutMs);
}

HWND WizardProcess::Control(Page page, int id) const { return GetDlgItem(PageWindow(page), id); }

HWND WizardProcess::MessageBoxWindow() const { return FindDialog(processId_, false, frame_); }

std::string WizardProcess::MessageBoxText(HWND box) {
    // The message box's text is its static with the ID 0xFFFF.
    return desktop::Text(GetDlgItem(box, 0xFFFF)) + " | " + desktop::Text(box);
}

bool WizardProcess::WaitForExit(DWORD timeoutMs, DWORD* exitCode) const {
    if (process_ == nullptr) return false;
    if (WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return false;
    if (exitCode != nullptr) GetExitCodeProcess(process_, exitCode);
    return true;
}

bool WizardProcess::Running() const {
    return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

}  // namespace e2e
