/*
 * Starts a command line as a child process and keeps its process handle for polling, waiting and
 * reading the exit code. Without a handle, Running() and WaitForExit() return false and End() does
 * nothing. The destructor ends a child that still runs.
 */
#include "tests/support/launched_process.h"

#include <vector>

namespace testing_support {

LaunchedProcess::LaunchedProcess(const std::string& commandLine, const LaunchOptions& options) {
    // CreateProcess takes a writable, zero-terminated buffer, so the text is copied out of the
    // const string.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (options.output != nullptr) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = options.output;
        startup.hStdError = options.output;
    }
    PROCESS_INFORMATION info{};
    // Handles are inherited only when an output handle is given, since the child needs it for its
    // standard streams.
    created_ = CreateProcessA(nullptr, line.data(), nullptr, nullptr, options.output != nullptr,
                              options.flags, const_cast<char*>(options.environment),
                              options.folder.empty() ? nullptr : options.folder.c_str(), &startup,
                              &info) != FALSE;
    // For a Unix program Wine leaves junk in the thread handle: closing it
    // would close some other handle of this process.
    if (!created_ || info.hProcess == nullptr) return;
    CloseHandle(info.hThread);
    process_.Reset(info.hProcess);
    id_ = info.dwProcessId;
}

LaunchedProcess::~LaunchedProcess() { End(kEndedByTest); }

bool LaunchedProcess::Running() const {
    // A zero timeout polls: WAIT_TIMEOUT means the process has not ended yet.
    return Started() && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT;
}

bool LaunchedProcess::WaitForExit(DWORD timeoutMs) const {
    return Started() && WaitForSingleObject(process_.Get(), timeoutMs) == WAIT_OBJECT_0;
}

DWORD LaunchedProcess::ExitCode() const {
    // This value is also what a caller gets when no process was started.
    DWORD code = STILL_ACTIVE;
    if (Started()) GetExitCodeProcess(process_.Get(), &code);
    return code;
}

void LaunchedProcess::End(DWORD exitCode) {
    if (!Running()) return;
    TerminateProcess(process_.Get(), exitCode);
    // TerminateProcess returns before the process is gone; the wait lasts ten seconds at most.
    WaitForSingleObject(process_.Get(), 10000);
}

std::string CommandLineOf(const std::string& program, const std::string& arguments) {
    std::string line = "\"" + program + "\"";
    if (!arguments.empty()) line += " " + arguments;
    return line;
}

}  // namespace testing_support
