#include "app/removal_page_report.h"

#include <commctrl.h>

namespace app {

namespace {

constexpr UINT kRedrawFlags = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

}  // namespace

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
