#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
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
// its progress bar, the module in hand on its status line, the Next button at
// the end, and the outcome left where the finish page reads it.
//
// The removal's thread only queues what it reports; the page's thread shows it
// with ShowReported, on a timer while the removal runs and once more after it
// has ended, adding every line that arrived in one go with the list's
// redrawing held off. A message or a repaint for each line would cost more
// than the deletion it tells of, and a posted message per line could overrun
// the thread's message queue, which the system bounds.
//
// The status line also says when Cancel was held back (HoldBackCancel); that
// text stays from then on and the module in hand no longer replaces it: the
// user who tried to close the wizard is told why it stays.
class RemovalPageReport final : public components::RemovalReport {
public:
    struct Windows {
        HWND logList = nullptr;      // list box; only appended to
        HWND progressBar = nullptr;  // range 0..stepsTotal (PBM_SETRANGE32), set by the page
        HWND status = nullptr;       // its text when the report is made is the idle one
    };

    // Made on the page's thread. outcome: written once, on the removal's
    // thread; read after it has ended.
    RemovalPageReport(Windows windows, NextButtonSwitch& next, components::RemovalOutcome& outcome);

    // On the page's thread: shows the held-back text on the status line for good.
    void HoldBackCancel(const std::string& text);

    // On the removal's thread.
    void LogLine(const std::string& text) override;
    void ShowProgress(std::int32_t position) override;
    void ModuleInHand(const std::string& shownName) override;
    void StepsEnded(bool allStepsDone) override;
    void Outcome(const components::RemovalOutcome& outcome) override;

    // On the page's thread: shows what was reported since the last call, in
    // the order it came.
    void ShowReported();

private:
    struct Reported {
        std::vector<std::string> lines;
        std::int32_t position = -1;               // -1: no new position
        std::optional<std::string> moduleInHand;  // empty text: none any more
        bool stepsEnded = false;
        bool allStepsDone = false;
    };

    Reported Take();
    void ShowStatus(const std::string& text);

    Windows windows_;
    NextButtonSwitch& next_;
    components::RemovalOutcome& outcome_;
    std::string idleStatus_;
    bool cancelHeldBack_ = false;  // on the page's thread
    win::CriticalSection lock_;
    Reported pending_;  // under lock_
};

}  // namespace app
