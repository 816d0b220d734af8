#include "app/removal_page_report.h"

#include <commctrl.h>

namespace app {

namespace {

constexpr UINT kRedrawFlags = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;
constexpr char kModuleInHandLine[] = "의 DllUnRegisterServer 실행 중...";

std::string WindowText(HWND window) {
    int length = GetWindowTextLengthA(window);
    if (length <= 0) return std::string();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), length + 1)));
    return text;
}

void SetText(HWND window, const std::string& text) {
    SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

}  // namespace

RemovalPageReport::RemovalPageReport(Windows windows, NextButtonSwitch& next,
                                     components::RemovalOutcome& outcome)
    : windows_(windows), next_(next), outcome_(outcome), idleStatus_(WindowText(windows.status)) {}

void RemovalPageReport::HoldBackCancel(const std::string& text) {
    heldBackText_ = text;
    cancelHeldBack_.store(true);
    SetText(windows_.status, text);
}

void RemovalPageReport::ModuleInHand(const std::string& shownName) {
    if (cancelHeldBack_.load()) return;
    SetText(windows_.status, shownName.empty() ? idleStatus_ : shownName + kModuleInHandLine);
    // The page's thread may have held Cancel back between the check and the
    // text: its line, set before this text was, comes back.
    if (cancelHeldBack_.load()) SetText(windows_.status, heldBackText_);
}

void RemovalPageReport::LogLine(const std::string& text) {
    LRESULT line =
        SendMessageA(windows_.logList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // The newest line in view: the list box keeps its last page full, so the
    // line lands at the bottom once the log is longer than the list.
    if (line >= 0) SendMessageA(windows_.logList, LB_SETTOPINDEX, static_cast<WPARAM>(line), 0);
}

void RemovalPageReport::ShowProgress(std::int32_t position) {
    SendMessageA(windows_.progressBar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    RedrawWindow(windows_.redrawWindow, nullptr, nullptr, kRedrawFlags);
}

void RemovalPageReport::StepsEnded(bool allStepsDone) {
    // Missing steps leave Next enabled, the only sign the steps give that
    // something stayed behind.
    next_.EnableNext(!allStepsDone);
}

void RemovalPageReport::Outcome(const components::RemovalOutcome& outcome) { outcome_ = outcome; }

}  // namespace app
