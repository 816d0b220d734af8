#pragma once

#include <windows.h>

#include <optional>

#include "app/header_labels.h"
#include "app/removal_page_report.h"
#include "app/wizard_page.h"
#include "components/removal_lock.h"
#include "components/removal_worker.h"
#include "win/accessible_name.h"
#include "win/control.h"
#include "win/list_box.h"
#include "win/unique_handle.h"

namespace app {

class RemovalPage;

// The frame's Next button as the removal worker reaches it at its end.
class FrameNextButton final : public NextButtonSwitch {
public:
    explicit FrameNextButton(RemovalPage& page) : page_(page) {}
    void EnableNext(bool enable) override;

private:
    RemovalPage& page_;
};

// The page that removes the picked components (template 141). Once shown it
// makes sure no browser runs (asking first), starts the removal worker on a
// thread of its own, watches for its end on a timer and then moves the wizard
// on by itself. The worker reports to the page (RemovalPageReport), which shows
// it on a timer: a line per step in the log list, the progress bar, the module whose unregistration
// it waits for on the status line, and what the removal came to, which the finish page reads. Each
// module is unregistered by this program started once more for it (its own path,
// GetModuleFileNameW).
//
// A removal cannot be stopped half-way, so the worker never outlives the page:
// Cancel (also Escape, the close box and the dialog manager's default command,
// Enter in the log list) while it runs is held back with a line on the status
// text, and once the worker has ended the wizard moves on to the finish page
// all the same, so that the user sees what the removal came to. The page's
// window, when it goes for any other reason, first waits for the worker, still
// serving messages sent to its windows.
class RemovalPage : public WizardPage {
public:
    RemovalPage();
    ~RemovalPage() override;

    void OnPageShown() override;
    bool CanLeave() override;
    bool CanCancel() override;

    // What is left of each picked component once the worker has ended; empty
    // before.
    const components::RemovalOutcome& Outcome() const { return outcome_; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(win::DataExchange& exchange) override;
    void OnTimer(UINT_PTR id) override;
    HBRUSH OnCtlColor(HDC dc, HWND control, int kind) override;
    void OnDestroy() override;

private:
    static constexpr UINT_PTR kStartTimer = 1;
    static constexpr UINT_PTR kWatchTimer = 2;
    static constexpr UINT_PTR kShowTimer = 3;

    void StartWorker();
    // After the worker has said it is done: lets its thread end (at most 500 ms).
    void JoinWorker();
    // Waits for the worker's thread to end however long it takes, serving the
    // messages it sends to this thread's windows meanwhile.
    void WaitForWorker();

    // Taken when the page is shown, held while the removal runs.
    std::optional<components::RemovalLock> lock_;
    win::UniqueHandle workerThread_;
    components::StepCounters steps_;
    HeaderLabels headerLabels_;
    win::Static status_;
    win::Control progressBar_;
    win::ListBox logList_;
    // The log list as a screen reader hears it: the standard list by the
    // page's title, as no label stands before it.
    win::AccessibleName logListName_;
    FrameNextButton nextButton_{*this};
    components::RemovalOutcome outcome_;
    std::optional<RemovalPageReport> report_;
    components::RemovalRun run_;
    // Cancel came while the worker ran: the status line said so once.
    bool cancelPending_ = false;
};

}  // namespace app
