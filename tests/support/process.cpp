#include "tests/support/process.h"

#include <atomic>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/paths.h"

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
    // Wine starts a Unix program (a path like /bin/sh) without a process
    // handle, and leaves junk in the thread handle: closing it would close
    // some other handle of this process. Such a program runs on unwatched
    // (RunUnixCommand waits for it).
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

namespace {

std::string Recoded(const std::string& text, UINT from, UINT to) {
    int wideLength = MultiByteToWideChar(from, 0, text.c_str(), -1, nullptr, 0);
    if (wideLength <= 0) return std::string();
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(from, 0, text.c_str(), -1, wide.data(), wideLength);
    int length = WideCharToMultiByte(to, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return std::string();
    std::string recoded(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(to, 0, wide.c_str(), -1, recoded.data(), length, nullptr, nullptr);
    recoded.resize(static_cast<std::size_t>(length) - 1);
    return recoded;
}

}  // namespace

CommandResult RunUnixCommand(const std::string& command, DWORD timeoutMs) {
    static std::atomic<int> runs{0};
    char temp[MAX_PATH];
    DWORD length = GetTempPathA(MAX_PATH, temp);
    if (length == 0 || length >= MAX_PATH) return CommandResult();
    std::string base = std::string(temp, length) + "unix-command-" +
                       std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++runs);
    std::string outputFile = base + ".out";
    std::string codeFile = base + ".code";
    std::string outputUnix = UnixPath(outputFile);
    std::string codeUnix = UnixPath(codeFile);
    if (outputUnix.empty() || codeUnix.empty()) return CommandResult();

    // The exit code file appears whole (mv), and only once the command is done.
    // The braces send what every part of the command prints to the output file.
    std::string script = "{ " + command + "; } >'" + outputUnix + "' 2>&1; echo $? >'" + codeUnix +
                         ".part'; mv '" + codeUnix + ".part' '" + codeUnix + "'";
    std::string quoted;
    // The ANSI command line is in the code page; Wine hands it to the shell in UTF-8.
    for (char c : Recoded(script, CP_UTF8, CP_ACP)) {
        if (c == '"') quoted += '\\';
        quoted += c;
    }
    CommandResult result;
    result.started = RunCommand("/bin/sh -c \"" + quoted + "\"", timeoutMs).started;
    if (!result.started) return result;
    DWORD start = GetTickCount();
    while (!FileExists(codeFile)) {
        if (GetTickCount() - start > timeoutMs) return result;
        Sleep(10);
    }
    result.finished = true;
    result.exitCode = static_cast<DWORD>(std::stoul("0" + ReadFileBytes(codeFile)));
    result.output = ReadFileBytes(outputFile);
    DeleteFileA(outputFile.c_str());
    DeleteFileA(codeFile.c_str());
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
