#pragma once

#include <windows.h>

#include <string>

namespace testing_support {

struct CommandResult {
    bool started = false;
    bool finished = false;  // false when the timeout ran out and the process was ended
    DWORD exitCode = 0;
    std::string output;  // standard output and standard error together
};

// Runs a command line (CreateProcessA, no window), waits for it and collects
// what it prints. For a Unix program use RunUnixCommand.
CommandResult RunCommand(const std::string& commandLine, DWORD timeoutMs = 60000);

// Runs a Unix shell command under Wine ("/usr/bin/xdotool key Escape"), waits
// for it and collects what it prints and its exit code. The command is UTF-8,
// as the Unix paths from UnixPath are; quote them in it with single quotes.
// Wine hands a Unix program neither a process handle nor the caller's pipes,
// so this goes through /bin/sh and files.
CommandResult RunUnixCommand(const std::string& command, DWORD timeoutMs = 60000);

// How many processes of that file name ("HoxaActiveXManager.exe", letter case
// ignored) run now; -1 when the system's process list cannot be read.
int ProcessesNamed(const std::string& fileName);

// Wine's own registry tool on the 32-bit view: "reg <arguments> /reg:32".
CommandResult Reg(const std::string& arguments);

// True when "reg query KEY [/v VALUE]" finds it in the 32-bit view.
bool RegKeyExists(const std::string& key);
bool RegValueExists(const std::string& key, const std::string& value);

}  // namespace testing_support
