#pragma once

#include <windows.h>

#include <string>

namespace gui_driver {

// The program started as a separate process, as a user starts it.
class ProgramRun {
public:
    // Starts the program with the given working folder (the program's own
    // folder when empty).
    explicit ProgramRun(const std::string& path, const std::string& folder = std::string());
    // Ends a program that is still running.
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Started() const { return process_.hProcess != nullptr; }
    DWORD ProcessId() const { return process_.dwProcessId; }
    // The program's first visible top-level window; null after 10 s.
    HWND Window() const;
    // True when the process ended within the time.
    bool WaitForExit(DWORD timeoutMs = 10000) const;
    DWORD ExitCode() const;

private:
    PROCESS_INFORMATION process_{};
};

}  // namespace gui_driver
