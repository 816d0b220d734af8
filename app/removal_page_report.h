#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "components/component_remains.h"
#include "components/removal_report.h"
#include "win/critical_section.h"

namespace app {

// The wizard frame's Next button, as the removal sees it at its end.
class NextButtonSwitch {
public:
    virtual void EnableNext(bool enable) = 0;

protected:
    ~NextButtonSwitch() = default;
};

// The removal as the removal page shows it: lines in its log list, steps on
// its progress bar, the Next button at the end, and the outcome left where the
// finish page reads it.
//
// The removal's thread only queues what it reports; the page's thread shows it
// with ShowReported, on a timer while the removal runs and once more after it
// has ended, adding every line that arrived in one go with the list's
// redrawing held off. A message or a repaint for each line would cost more
// than the deletion it tells of, and a posted message per line could overrun
// the thread's message queue, which the system bounds.
class RemovalPageReport final : public components::RemovalReport {
public:
    struct Windows {
        HWND logList = nullptr;      // list box; only appended to
        HWND progressBar = nullptr;  // range 0..stepsTotal (PBM_SETRANGE32), set by the page
    };

    // outcome: written once, on the removal's thread; read after it has ended.
    RemovalPageReport(Windows windows, NextButtonSwitch& next, components::RemovalOutcome& outcome)
        : windows_(windows), next_(next), outcome_(outcome) {}

    // On the removal's thread.
    void LogLine(const std::string& text) override;
    void ShowProgress(std::int32_t position) override;
    void StepsEnded(bool allStepsDone) override;
    void Outcome(const components::RemovalOutcome& outcome) override;

    // On the page's thread: shows what was reported since the last call, in
    // the order it came.
    void ShowReported();

private:
    struct Reported {
        std::vector<std::string> lines;
        std::int32_t position = -1;  // -1: no new position
        bool stepsEnded = false;
        bool allStepsDone = false;
    };

    Reported Take();

    Windows windows_;
    NextButtonSwitch& next_;
    components::RemovalOutcome& outcome_;
    win::CriticalSection lock_;
    Reported pending_;  // under lock_
};

}  // namespace app
