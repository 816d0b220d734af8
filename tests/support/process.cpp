#include "tests/support/process.h"

#include <tlhelp32.h>

#include <atomic>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/launched_process.h"
#include "tests/support/paths.h"
#include "win/unique_handle.h"

namespace testing_support {

namespace {

// Moves what the pipe holds now into the text; false once the pipe has closed.
bool DrainPipe(HANDLE pipe, std::string& text) {
    for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return false;
        if (available == 0) return true;
        std::vector<char> chunk(available);
        DWORD read = 0;
        if (!ReadFile(pipe, chunk.data(), available, &read, nullptr)) return false;
        text.append(chunk.data(), read);
    }
}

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

CommandResult RunCommand(const std::string& commandLine, DWORD timeoutMs) {
    CommandResult result;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return result;
    win::UniqueHandle output(readEnd);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    LaunchOptions options;
    options.flags = CREATE_NO_WINDOW;
    options.output = writeEnd;
    LaunchedProcess process(commandLine, options);
    CloseHandle(writeEnd);
    if (!process.Created()) return result;
    result.started = true;
    // A Unix program runs on unwatched (RunUnixCommand waits for it).
    const bool unixProgram = !process.Started();

    // Reading until the pipe closes keeps a chatty child from blocking on a full pipe.
    const DWORD start = GetTickCount();
    while (DrainPipe(readEnd, result.output)) {
        if (!unixProgram && process.WaitForExit(10)) {
            // Take what is left, then stop.
            DrainPipe(readEnd, result.output);
            break;
        }
        if (unixProgram) Sleep(10);
        if (GetTickCount() - start > timeoutMs) {
            process.End(259);
            return result;
        }
    }
    if (!unixProgram) {
        process.WaitForExit(INFINITE);
        result.exitCode = process.ExitCode();
    }
    result.finished = true;
    return result;
}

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

int ProcessesNamed(const std::string& fileName) {
    win::UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return -1;
    int count = 0;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.Get(), &entry); more;
         more = Process32Next(snapshot.Get(), &entry)) {
        if (lstrcmpiA(entry.szExeFile, fileName.c_str()) == 0) ++count;
    }
    return count;
}

}  // namespace testing_support
