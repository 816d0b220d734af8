#include "tests/app/wizard/modal_run.h"

#include "tests/app/wizard/gui_driver.h"

namespace gui_driver {

ModalRun::ModalRun(std::function<int()> run) {
    thread_ = std::thread([this, run] {
        threadId_ = GetCurrentThreadId();
        result_ = run();
        done_ = true;
    });
    WaitFor([this] { return threadId_ != 0; });
}

ModalRun::~ModalRun() { Result(); }

HWND ModalRun::Window() {
    HWND window = nullptr;
    WaitFor([&] { return (window = TopLevelWindowOfThread(threadId_)) != nullptr; }, 10000);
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
    bool ended = WaitFor([this] { return done_.load(); }, 10000);
    if (!ended) {
        // Cancel whatever dialog the run still shows, then collect it.
        WaitFor(
            [this] {
                if (HWND window = TopLevelWindowOfThread(threadId_)) {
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

}  // namespace gui_driver
