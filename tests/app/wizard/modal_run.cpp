/*
 * Runs a callable on its own thread and lets the test's thread find its windows and collect its
 * result. The constructor waits for the thread id, which the window lookups need. Result() joins
 * the thread once and the destructor calls it too.
 */
#include "tests/app/wizard/modal_run.h"

#include "tests/support/desktop.h"

namespace wizard_testing {

ModalRun::ModalRun(std::function<int()> run) {
    thread_ = std::thread([this, run] {
        threadId_ = GetCurrentThreadId();
        result_ = run();
        // Set after result_, so a reader that sees done_ also sees the final result.
        done_ = true;
    });
    desktop::WaitFor([this] { return threadId_ != 0; });
}

ModalRun::~ModalRun() { Result(); }

HWND ModalRun::Window() {
    HWND window = nullptr;
    desktop::WaitFor(
        [&] { return (window = desktop::TopLevelWindowOfThread(threadId_)) != nullptr; }, 10000);
    return window;
}

HWND ModalRun::FocusWindow() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(threadId_, &info) && info.hwndFocus != nullptr) return info.hwndFocus;
    return Window();
}

int ModalRun::Result() {
    if (joined_) return result_;
    bool ended = desktop::WaitFor([this] { return done_.load(); }, 10000);
    if (!ended) {
        // Cancel whatever dialog the run still shows, then collect it.
        desktop::WaitFor(
            [this] {
                // Repeated on each poll, so dialogs that appear one after another are cancelled in
                // turn.
                if (HWND window = desktop::TopLevelWindowOfThread(threadId_)) {
                    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
                }
                return done_.load();
            },
            10000);
    }
    thread_.join();
    joined_ = true;
    return ended ? result_ : kStillRunning;
}

}  // namespace wizard_testing
