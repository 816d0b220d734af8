/*
 * Starts a child process, owns its handle and ends the child when the owner goes away. Waiting,
 * polling and the exit code all go through that one handle. Two helpers build what a launch takes:
 * a quoted command line and an environment block with some variables replaced.
 */
#include "tests/support/launched_process.h"

#include <vector>

namespace testing_support {

LaunchedProcess::LaunchedProcess(const std::string& commandLine, const LaunchOptions& options) {
    // CreateProcessA takes the command line through a non-const pointer, so it gets a writable
    // copy with its own terminating zero.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (options.output != nullptr) {
        // This flag makes the child take all three standard handles from here, so input is filled
        // in too. Handles are inherited only in this case, and options.output must itself be
        // inheritable to reach the child.
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = options.output;
        startup.hStdError = options.output;
    }
    PROCESS_INFORMATION info{};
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
    return Started() && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT;
}

bool LaunchedProcess::WaitForExit(DWORD timeoutMs) const {
    return Started() && WaitForSingleObject(process_.Get(), timeoutMs) == WAIT_OBJECT_0;
}

DWORD LaunchedProcess::ExitCode() const {
    // STILL_ACTIVE (259) is also the answer when there is no process to ask.
    DWORD code = STILL_ACTIVE;
    if (Started()) GetExitCodeProcess(process_.Get(), &code);
    return code;
}

void LaunchedProcess::End(DWORD exitCode) {
    // A process that has already ended keeps its own exit code.
    if (!Running()) return;
    TerminateProcess(process_.Get(), exitCode);
    // Termination is asynchronous: without this wait the child could still hold its files when
    // End() returns.
    WaitForSingleObject(process_.Get(), 10000);
}

std::string EnvironmentBlockWith(
    const std::vector<std::pair<std::string, std::string>>& variables) {
    std::vector<std::string> entries;
    char* strings = GetEnvironmentStringsA();
    if (strings != nullptr) {
        for (const char* entry = strings; *entry != '\0'; entry += lstrlenA(entry) + 1) {
            entries.emplace_back(entry);
        }
        FreeEnvironmentStringsA(strings);
    }
    for (const auto& [name, value] : variables) {
        const std::string wanted = name + "=" + value;
        bool replaced = false;
        for (std::string& entry : entries) {
            // A name may begin with '=' (the "=C:=C:\dir" entries that hold a
            // drive's folder): it ends at the first '=' after its first character.
            std::size_t equals = entry.find('=', 1);
            // Names match whole and without regard to case: "Path" replaces "PATH=...", while
            // "PATH" leaves "PATHEXT=..." alone, as its '=' stands at 7, not 4.
            if (equals == name.size() &&
                CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, entry.c_str(),
                               static_cast<int>(equals), name.c_str(),
                               static_cast<int>(name.size())) == CSTR_EQUAL) {
                entry = wanted;
                replaced = true;
            }
        }
        if (!replaced) entries.push_back(wanted);
    }
    std::string block;
    for (const std::string& entry : entries) {
        block += entry;
        block += '\0';
    }
    // Each entry brought its own zero; this further one marks the end of the block.
    block += '\0';
    return block;
}

std::string CommandLineOf(const std::string& program, const std::string& arguments) {
    std::string line = "\"" + program + "\"";
    if (!arguments.empty()) line += " " + arguments;
    return line;
}

}  // namespace testing_support
