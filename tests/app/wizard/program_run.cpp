/*
 * Starts a program as a child process, finds its window and reports its exit. The process handles
 * live as long as the object, and its destructor terminates a program still running before closing
 * them.
 */
#include "tests/app/wizard/program_run.h"

#include <vector>

#include "tests/app/wizard/gui_driver.h"

namespace gui_driver {

ProgramRun::ProgramRun(const std::string& path, const std::string& folder) {
    std::string line = "\"" + path + "\"";
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process_)) {
        // Leaves the handles null, so Started() is false and the other methods return at once.
        process_ = PROCESS_INFORMATION{};
    }
}

ProgramRun::~ProgramRun() {
    if (!Started()) return;
    // A timeout of 0 asks whether the process has ended without waiting.
    if (!WaitForExit(0)) {
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

HWND ProgramRun::Window() const {
    HWND window = nullptr;
    if (!Started()) return nullptr;
    WaitFor([&] { return (window = TopLevelWindowOfProcess(process_.dwProcessId)) != nullptr; },
            10000);
    return window;
}

bool ProgramRun::WaitForExit(DWORD timeoutMs) const {
    return Started() && WaitForSingleObject(process_.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

DWORD ProgramRun::ExitCode() const {
    // Stays STILL_ACTIVE when the program never started, the same value a running one gives.
    DWORD code = STILL_ACTIVE;
    if (Started()) GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

}  // namespace gui_driver
