#include "app/removal_page_report.h"

#include <commctrl.h>

#include <utility>

namespace app {

namespace {

constexpr char kModuleInHandLine[] = "의 DllUnRegisterServer 실행 중...";

std::string WindowText(HWND window) {
    int length = GetWindowTextLengthA(window);
    if (length <= 0) return std::string();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), length + 1)));
    return text;
}

}  // namespace

RemovalPageReport::RemovalPageReport(Windows windows, NextButtonSwitch& next,
                                     components::RemovalOutcome& outcome)
    : windows_(windows), next_(next), outcome_(outcome), idleStatus_(WindowText(windows.status)) {}

void RemovalPageReport::HoldBackCancel(const std::string& text) {
    cancelHeldBack_ = true;
    ShowStatus(text);
}

void RemovalPageReport::LogLine(const std::string& text) {
    win::CriticalSection::Lock hold(lock_);
    pending_.lines.push_back(text);
}

void RemovalPageReport::ShowProgress(std::int32_t position) {
    win::CriticalSection::Lock hold(lock_);
    pending_.position = position;
}

void RemovalPageReport::ModuleInHand(const std::string& shownName) {
    win::CriticalSection::Lock hold(lock_);
    pending_.moduleInHand = shownName;
}

void RemovalPageReport::StepsEnded(bool allStepsDone) {
    win::CriticalSection::Lock hold(lock_);
    pending_.stepsEnded = true;
    pending_.allStepsDone = allStepsDone;
}

void RemovalPageReport::Outcome(const components::RemovalOutcome& outcome) { outcome_ = outcome; }

RemovalPageReport::Reported RemovalPageReport::Take() {
    win::CriticalSection::Lock hold(lock_);
    return std::exchange(pending_, Reported{});
}

void RemovalPageReport::ShowStatus(const std::string& text) {
    SendMessageA(windows_.status, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void RemovalPageReport::ShowReported() {
    Reported reported = Take();
    if (!reported.lines.empty()) {
        HWND list = windows_.logList;
        SendMessageA(list, WM_SETREDRAW, FALSE, 0);
        LRESULT last = LB_ERR;
        for (const std::string& line : reported.lines) {
            last = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        }
        // The newest line in view: the list box keeps its last page full, so the
        // line lands at the bottom once the log is longer than the list.
        if (last >= 0) SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(last), 0);
        SendMessageA(list, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(list, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    }
    if (reported.position >= 0) {
        SendMessageA(windows_.progressBar, PBM_SETPOS, static_cast<WPARAM>(reported.position), 0);
        UpdateWindow(windows_.progressBar);
    }
    if (reported.moduleInHand && !cancelHeldBack_) {
        ShowStatus(reported.moduleInHand->empty() ? idleStatus_
                                                  : *reported.moduleInHand + kModuleInHandLine);
    }
    // Missing steps leave Next enabled, the only sign the steps give that
    // something stayed behind.
    if (reported.stepsEnded) next_.EnableNext(!reported.allStepsDone);
}

}  // namespace app
