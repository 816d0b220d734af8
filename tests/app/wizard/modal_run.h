#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

namespace wizard_testing {

// Runs a modal dialog on a thread of its own, so that the test's thread can
// drive it as a person would and then read the modal run's result.
class ModalRun {
public:
    static constexpr int kStillRunning = -1000;

    explicit ModalRun(std::function<int()> run);
    ~ModalRun();
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

    // The run's top-level window once it is visible; null after 10 s.
    HWND Window();
    DWORD ThreadId() const { return threadId_; }
    // The window with the keyboard focus in the run's thread, or its top-level window.
    HWND FocusWindow();
    // Waits for the run to end and returns its result; kStillRunning when it
    // had not ended after 10 s (it is then cancelled, so the test goes on).
    int Result();

private:
    std::thread thread_;
    std::atomic<DWORD> threadId_{0};
    std::atomic<bool> done_{false};
    int result_ = kStillRunning;
    bool joined_ = false;
};

}  // namespace wizard_testing
