#pragma once

#include <windows.h>

#include <string>

#include "tests/support/launched_process.h"

namespace bench {

// A dialog program started by the benchmark and watched from outside, as a
// person at the screen would: its windows are found by process, its painting
// is seen in the screen's pixels.
class WatchedProcess {
public:
    // Starts the program (in its own folder); `environment` is an ANSI
    // environment block, or null for this process's own.
    WatchedProcess(const std::string& path, const char* environment = nullptr);
    ~WatchedProcess();
    WatchedProcess(const WatchedProcess&) = delete;
    WatchedProcess& operator=(const WatchedProcess&) = delete;

    bool Started() const { return process_.Started(); }

    // Waits until a visible control of the process with this ID shows text on
    // the screen (dark pixels on a painted, light background); false after the
    // timeout or when it ended.
    bool WaitForTextOnScreen(int controlId, DWORD timeoutMilliseconds);
    // Waits until a visible control of the process with this ID exists.
    HWND WaitForVisibleControl(int controlId, DWORD timeoutMilliseconds);

    // The process's top-level dialog, once it has one.
    HWND Frame() const;
    // The peak working set so far in bytes (psapi, bound at run time); 0 when
    // it cannot be read.
    SIZE_T PeakWorkingSet() const;

    // Cancel, as the user presses it; ends the process when it does not go.
    void Close();

private:
    HWND FindVisibleControl(int controlId) const;

    testing_support::LaunchedProcess process_;
};

// The milliseconds from CreateProcess to the control's text on the screen, or
// a negative value when it never showed.
double MillisecondsToText(const std::string& path, int controlId);

}  // namespace bench
