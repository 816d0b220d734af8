#pragma once

#include <windows.h>

#include "app/header_labels.h"
#include "app/wizard_page.h"
#include "components/removal_worker.h"
#include "win/control.h"
#include "win/list_box.h"
#include "win/unique_handle.h"

namespace app {

class RemovalPage;

// The frame's Next button as the removal worker reaches it at its end.
class FrameNextButton final : public components::NextButtonSwitch {
public:
    explicit FrameNextButton(RemovalPage& page) : page_(page) {}
    void EnableNext(bool enable) override;

private:
    RemovalPage& page_;
};

// The page that removes the picked components (template 141). Once shown it
// makes sure no browser runs (asking first), starts the removal worker on a
// thread of its own, watches for its end on a timer and then moves the wizard
// on by itself. The worker writes a line per step into the log list and moves
// the progress bar.
//
// A removal cannot be stopped half-way, so the worker never outlives the page:
// Cancel (also Escape, the close box and the dialog manager's default command,
// Enter in the log list) while it runs is held back with a line on the status
// text, and once the worker has ended the wizard moves on to the finish page
// all the same, so that the user sees what the removal came to. The page's
// window, when it goes for any other reason, first waits for the worker, still
// serving the worker's messages to its controls.
class RemovalPage : public WizardPage {
public:
    RemovalPage();
    ~RemovalPage() override;

    void OnPageShown() override;
    bool CanLeave() override;
    bool CanCancel() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(win::DataExchange& exchange) override;
    void OnTimer(UINT_PTR id) override;
    HBRUSH OnCtlColor(HDC dc, HWND control, int kind) override;
    void OnDestroy() override;

private:
    static constexpr UINT_PTR kStartTimer = 1;
    static constexpr UINT_PTR kWatchTimer = 2;

    void StartWorker();
    // After the worker has said it is done: lets its thread end (at most 500 ms).
    void JoinWorker();
    // Waits for the worker's thread to end however long it takes, serving the
    // messages it sends to this thread's windows meanwhile.
    void WaitForWorker();

    win::UniqueHandle workerThread_;
    components::StepCounters steps_;
    HeaderLabels headerLabels_;
    win::Static status_;
    win::Control progressBar_;
    win::ListBox logList_;
    FrameNextButton nextButton_{*this};
    components::RemovalPageView view_;
    // Cancel came while the worker ran: the status line said so once.
    bool cancelPending_ = false;
};

}  // namespace app
