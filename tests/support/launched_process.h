#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "win/unique_handle.h"

namespace testing_support {

// How a program is started: its working folder (the caller's when empty), an
// ANSI environment block (the caller's when null), CreateProcess flags, and an
// inheritable handle for its standard output and error (with the caller's
// standard input) or none.
struct LaunchOptions {
    std::string folder;
    const char* environment = nullptr;
    DWORD flags = 0;
    HANDLE output = nullptr;
};

// A program started as a process of its own, as a user starts it; ended when
// it still runs as this goes, so that no test leaves it behind.
class LaunchedProcess {
public:
    // The exit code of a process ended by its test.
    static constexpr DWORD kEndedByTest = 99;

    // Starts the command line (its program quoted when its path has blanks).
    explicit LaunchedProcess(const std::string& commandLine, const LaunchOptions& options = {});
    ~LaunchedProcess();
    LaunchedProcess(const LaunchedProcess&) = delete;
    LaunchedProcess& operator=(const LaunchedProcess&) = delete;

    // The system took the command line. Wine starts a Unix program (a path like
    // /bin/sh) without a process handle: such a program runs on unwatched.
    bool Created() const { return created_; }
    // Created, with a process to watch.
    bool Started() const { return process_.Valid(); }
    DWORD Id() const { return id_; }
    HANDLE Handle() const { return process_.Get(); }
    bool Running() const;
    // True when the process ended within the time.
    bool WaitForExit(DWORD timeoutMs) const;
    // STILL_ACTIVE while it runs.
    DWORD ExitCode() const;
    // Ends a process that still runs with that exit code and waits until it
    // has gone.
    void End(DWORD exitCode);

private:
    bool created_ = false;
    win::UniqueHandle process_;
    DWORD id_ = 0;
};

// An ANSI environment block for LaunchOptions::environment: this process's
// environment with each named variable set to its value (its name compared
// without letter case, as the system compares it; added at the end when
// missing). Keep the text alive while the process starts.
std::string EnvironmentBlockWith(const std::vector<std::pair<std::string, std::string>>& variables);

// The command line that starts a program by its path, with arguments.
std::string CommandLineOf(const std::string& program, const std::string& arguments = "");

}  // namespace testing_support
