#include "app/removal_page_report.h"

#include <commctrl.h>

#include <utility>

namespace app {

void RemovalPageReport::LogLine(const std::string& text) {
    win::CriticalSection::Lock hold(lock_);
    pending_.lines.push_back(text);
}

void RemovalPageReport::ShowProgress(std::int32_t position) {
    win::CriticalSection::Lock hold(lock_);
    pending_.position = position;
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
    // Missing steps leave Next enabled, the only sign the steps give that
    // something stayed behind.
    if (reported.stepsEnded) next_.EnableNext(!reported.allStepsDone);
}

}  // namespace app
