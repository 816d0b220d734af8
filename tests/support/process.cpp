#include "tests/support/process.h"

#include <vector>

namespace testing_support {

CommandResult RunCommand(const std::string& commandLine, DWORD timeoutMs) {
    CommandResult result;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return result;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    BOOL created = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                  nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);
    if (!created) {
        CloseHandle(readEnd);
        return result;
    }
    result.started = true;
    // Wine starts a Unix program (a path like /usr/bin/xdotool) without a
    // process handle, and leaves junk in the thread handle: closing it would
    // close some other handle of this process. Such a program has ended when
    // its output closes; its exit code is not known and stays 0.
    bool unixProgram = process.hProcess == nullptr;
    if (unixProgram) process.hThread = nullptr;

    // Reading until the pipe closes keeps a chatty child from blocking on a full pipe.
    DWORD start = GetTickCount();
    for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr)) break;
        if (available > 0) {
            std::vector<char> chunk(available);
            DWORD read = 0;
            if (!ReadFile(readEnd, chunk.data(), available, &read, nullptr)) break;
            result.output.append(chunk.data(), read);
            continue;
        }
        if (unixProgram) {
            Sleep(10);
        } else if (WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0) {
            // Drain what is left, then stop.
            while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) &&
                   available > 0) {
                std::vector<char> chunk(available);
                DWORD read = 0;
                if (!ReadFile(readEnd, chunk.data(), available, &read, nullptr)) break;
                result.output.append(chunk.data(), read);
            }
            break;
        }
        if (GetTickCount() - start > timeoutMs) {
            if (!unixProgram) {
                TerminateProcess(process.hProcess, 259);
                WaitForSingleObject(process.hProcess, 5000);
                CloseHandle(process.hThread);
                CloseHandle(process.hProcess);
            }
            CloseHandle(readEnd);
            return result;
        }
    }
    if (!unixProgram) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &result.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    result.finished = true;
    CloseHandle(readEnd);
    return result;
}

CommandResult Reg(const std::string& arguments) {
    return RunCommand("reg.exe " + arguments + " /reg:32");
}

bool RegKeyExists(const std::string& key) {
    CommandResult r = Reg("query \"" + key + "\"");
    return r.finished && r.exitCode == 0;
}

bool RegValueExists(const std::string& key, const std::string& value) {
    CommandResult r = value.empty() ? Reg("query \"" + key + "\" /ve")
                                    : Reg("query \"" + key + "\" /v \"" + value + "\"");
    return r.finished && r.exitCode == 0;
}

}  // namespace testing_support
