#include "app/removal_page.h"

#include <commctrl.h>

#include "app/wizard_frame.h"
#include "components/browser_shutdown.h"
#include "components/catalogue.h"
#include "components/process_flags.h"
#include "components/removal_lock.h"
#include "components/removal_steps.h"
#include "controls/readable_text.h"
#include "resources/resource_ids.h"
#include "win/data_exchange.h"
#include "win/module.h"

namespace app {

namespace {

constexpr char kCaption[] = "Hoxa ActiveX 매니저";
constexpr char kCloseBrowserQuestion[] =
    "ActiveX를 제거하려면 브라우저를 닫아야 합니다. 계속 하시겠습니까?";
constexpr char kCancelHeldBack[] =
    "제거는 중간에 멈출 수 없습니다. 제거가 끝나면 결과를 보여 드립니다.";
constexpr char kTitleMarkup[] =
    "<font face='gulim' color='#000000' size='14'><b>Hoxa ActiveX 제거</b></font>";
constexpr char kSubtitleMarkup[] =
    "<font face='gulim' color='#000000' size='12'>Hoxa ActiveX를 제거하는 동안 잠시 기다려 "
    "주세요.</font>";
constexpr char kBrowserFrameClass[] = "IEFrame";
constexpr char kAnotherRemoval[] =
    "다른 Hoxa ActiveX 제거가 진행 중입니다. 그 제거가 끝난 뒤에 다시 실행해 주세요.";

constexpr UINT kStartDelayMs = 50;
constexpr UINT kWatchPeriodMs = 500;
// How far the log and the bar may lag behind the removal.
constexpr UINT kShowPeriodMs = 100;
constexpr DWORD kJoinTimeoutMs = 500;

// The wizard's result when the user will not have the browser closed.
constexpr int kBrowserKeptResult = 0;

}  // namespace

void FrameNextButton::EnableNext(bool enable) {
    if (WizardFrame* frame = page_.OwnerFrame()) frame->EnableNext(enable);
}

RemovalPage::RemovalPage() : WizardPage(IDD_REMOVAL) {}

RemovalPage::~RemovalPage() {
    // The page's window is normally gone by now, after waiting in OnDestroy;
    // the worker must not outlive the counters it writes either way.
    WaitForWorker();
}

bool RemovalPage::OnInitDialog() {
    WizardPage::OnInitDialog();
    logList_.ResetContent();
    steps_.stepsTotal = components::CountRemovalSteps(components::TheCatalogue());
    // 32-bit bounds: a removal may take more than 65,535 steps.
    progressBar_.Send(PBM_SETRANGE32, 0, steps_.stepsTotal);
    headerLabels_.SetUp(Handle(), kTitleMarkup, kSubtitleMarkup);
    logListName_.SetName(controls::ReadableText(kTitleMarkup));
    report_.emplace(
        RemovalPageReport::Windows{logList_.Handle(), progressBar_.Handle(), status_.Handle()},
        nextButton_, outcome_);
    // Each module is unregistered by this very program started once more for it.
    run_ = components::RemovalRun{&steps_, &*report_, win::OwnProgramPath()};
    return true;
}

void RemovalPage::DoDataExchange(win::DataExchange& exchange) {
    WizardPage::DoDataExchange(exchange);
    headerLabels_.Exchange(exchange);
    exchange.Attach(IDC_STATUS, status_);
    exchange.Attach(IDC_PROGRESS, progressBar_);
    exchange.Attach(IDC_LOG_LIST, logList_);
    exchange.Attach(IDC_LOG_LIST, logListName_);
}

void RemovalPage::OnPageShown() {
    WizardFrame& frame = *OwnerFrame();
    frame.EnableBack(false);
    frame.EnableNext(false);
    // One removal at a time on the machine, wizard or unattended.
    lock_.reset();
    lock_.emplace(components::RemovalLock::TryTake());
    if (!*lock_) {
        frame.ShowMessageBox(*this, kAnotherRemoval, kCaption, MB_OK | MB_ICONWARNING);
        frame.EndWizard(kBrowserKeptResult);
        return;
    }
    if (FindWindowA(kBrowserFrameClass, nullptr) != nullptr) {
        if (frame.ShowMessageBox(*this, kCloseBrowserQuestion, kCaption, MB_OKCANCEL) != IDOK) {
            frame.EndWizard(kBrowserKeptResult);
            return;
        }
        components::CloseBrowsers();
    }
    SetTimer(Handle(), kStartTimer, kStartDelayMs, nullptr);
    SetTimer(Handle(), kWatchTimer, kWatchPeriodMs, nullptr);
    SetTimer(Handle(), kShowTimer, kShowPeriodMs, nullptr);
}

void RemovalPage::OnTimer(UINT_PTR id) {
    if (id == kStartTimer) {
        KillTimer(Handle(), kStartTimer);
        StartWorker();
        return;
    }
    if (id == kShowTimer) {
        if (report_) report_->ShowReported();
        return;
    }
    if (id != kWatchTimer || components::removalFinished.load(std::memory_order_acquire) == 0) {
        return;
    }
    JoinWorker();
    // Every line and step in place before the finish page shows.
    if (report_) report_->ShowReported();
    // Also after a held-back Cancel, Escape, close or Enter: the user sees
    // what the removal came to before the wizard ends.
    OwnerFrame()->OnNext();
}

void RemovalPage::StartWorker() {
    // Once per process: the flag it ends with is never cleared.
    if (workerThread_ || components::removalFinished.load() != 0) return;
    workerThread_ = components::StartRemovalWorker(&run_);
}

void RemovalPage::JoinWorker() {
    if (!workerThread_) return;
    if (WaitForSingleObject(workerThread_.Get(), kJoinTimeoutMs) == WAIT_TIMEOUT) {
        TerminateThread(workerThread_.Get(), 0);
    }
    workerThread_.Reset();
    lock_.reset();
}

void RemovalPage::WaitForWorker() {
    if (!workerThread_) return;
    HANDLE thread = workerThread_.Get();
    // Whatever the worker or a module it unregisters sends to this thread's
    // windows only this thread can answer: serve that (and nothing posted,
    // which could move the wizard on) until it has ended.
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE) ==
           WAIT_OBJECT_0 + 1) {
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    workerThread_.Reset();
    lock_.reset();
}

bool RemovalPage::CanLeave() {
    KillTimer(Handle(), kStartTimer);
    KillTimer(Handle(), kWatchTimer);
    KillTimer(Handle(), kShowTimer);
    OwnerFrame()->EnableNext(false);
    return true;
}

bool RemovalPage::CanCancel() {
    if (!workerThread_) return true;
    if (!cancelPending_) {
        cancelPending_ = true;
        if (report_) report_->HoldBackCancel(kCancelHeldBack);
    }
    return false;
}

HBRUSH RemovalPage::OnCtlColor(HDC dc, HWND control, int kind) {
    return headerLabels_.ControlColours(Handle(), dc, control, kind);
}

void RemovalPage::OnDestroy() {
    // The controls the worker writes to still exist here; they go after this.
    WaitForWorker();
    WizardPage::OnDestroy();
}

}  // namespace app
