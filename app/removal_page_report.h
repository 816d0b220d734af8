#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "components/component_remains.h"
#include "components/removal_report.h"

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
// the end, and the outcome left where the finish page reads it. The windows
// belong to the page's thread, which must keep pumping messages while the
// removal runs on its own: they are reached only by SendMessageA and
// RedrawWindow.
//
// The status line also says when Cancel was held back (HoldBackCancel); that
// text stays from then on and the module in hand no longer replaces it: the
// user who tried to close the wizard is told why it stays.
class RemovalPageReport final : public components::RemovalReport {
public:
    struct Windows {
        HWND logList = nullptr;       // list box; only appended to
        HWND progressBar = nullptr;   // range 0..stepsTotal, set by the page
        HWND redrawWindow = nullptr;  // repainted after every step
        HWND status = nullptr;        // its text when the report is made is the idle one
    };

    // outcome: written once, on the removal's thread; read after it has ended.
    // Made on the page's thread.
    RemovalPageReport(Windows windows, NextButtonSwitch& next, components::RemovalOutcome& outcome);

    // On the page's thread: shows the held-back text on the status line for good.
    void HoldBackCancel(const std::string& text);

    void LogLine(const std::string& text) override;
    void ShowProgress(std::int32_t position) override;
    void ModuleInHand(const std::string& shownName) override;
    void StepsEnded(bool allStepsDone) override;
    void Outcome(const components::RemovalOutcome& outcome) override;

private:
    Windows windows_;
    NextButtonSwitch& next_;
    components::RemovalOutcome& outcome_;
    std::string idleStatus_;
    std::string heldBackText_;
    std::atomic<bool> cancelHeldBack_{false};
};

}  // namespace app
