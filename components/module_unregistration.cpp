#include "components/module_unregistration.h"

#include <cstdint>
#include <optional>

#include "components/removal_worker.h"
#include "components/unregistration_helper.h"
#include "win/file_paths.h"
#include "win/unique_handle.h"

namespace components {

namespace {

// How long a helper ended by force may take to be gone: the module file is
// deleted right after, and a file still loaded would only be scheduled.
constexpr DWORD kEndedHelperGoneMs = 10000;
// The exit code of a helper ended before its time.
constexpr UINT kEndedEarly = 0xDEAD;

// The parent's end of the report pipe and the helper's, inherited by it alone.
struct ReportPipe {
    win::UniqueHandle reader;
    win::UniqueHandle writer;
};

std::optional<ReportPipe> OpenReportPipe() {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    if (!CreatePipe(&reader, &writer, &inheritable, 0)) return std::nullopt;
    ReportPipe pipe{win::UniqueHandle(reader), win::UniqueHandle(writer)};
    if (!SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0)) return std::nullopt;
    return pipe;
}

win::UniqueHandle OpenKillOnCloseJob() {
    win::UniqueHandle job(CreateJobObjectW(nullptr, nullptr));
    if (!job) return job;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits,
                                 sizeof limits)) {
        return win::UniqueHandle();
    }
    return job;
}

std::wstring HelperCommandLine(const std::wstring& helperProgram, HANDLE report,
                               const std::wstring& modulePath) {
    // Neither path can hold a quote: Windows names refuse it.
    return L"\"" + helperProgram + L"\" " + kUnregistrationArgument + L" " +
           std::to_wstring(reinterpret_cast<std::uintptr_t>(report)) + L" \"" + modulePath + L"\"";
}

// Ends the helper and whatever it started, and waits until it is gone.
void EndHelper(HANDLE job, HANDLE process) {
    TerminateJobObject(job, kEndedEarly);
    WaitForSingleObject(process, kEndedHelperGoneMs);
}

// The HRESULT the helper wrote, if it wrote one. Never blocks: a process the
// module started may still hold the pipe's write end.
std::optional<HRESULT> ReadReport(HANDLE reader) {
    DWORD available = 0;
    if (!PeekNamedPipe(reader, nullptr, 0, nullptr, &available, nullptr) ||
        available < sizeof(HRESULT)) {
        return std::nullopt;
    }
    HRESULT result = E_FAIL;
    DWORD read = 0;
    if (!ReadFile(reader, &result, sizeof result, &read, nullptr) || read != sizeof result) {
        return std::nullopt;
    }
    return result;
}

}  // namespace

bool UnregisterModule(const std::wstring& modulePath, const std::wstring& helperProgram,
                      DWORD limitMs) {
    if (helperProgram.empty() || !IsLoadablePath(modulePath) || !win::IsFullPath(modulePath) ||
        modulePath.find(L'"') != std::wstring::npos) {
        return false;
    }
    // No helper for a file that is not there (a module the folder pass took
    // before the registered-module pass came to it): it could load nothing.
    DWORD attributes = GetFileAttributesW(modulePath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return false;
    }
    std::optional<ReportPipe> pipe = OpenReportPipe();
    win::UniqueHandle job = OpenKillOnCloseJob();
    if (!pipe || !job) return false;

    std::wstring commandLine = HelperCommandLine(helperProgram, pipe->writer.Get(), modulePath);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION created{};
    if (!CreateProcessW(helperProgram.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &created)) {
        return false;
    }
    win::UniqueHandle process(created.hProcess);
    win::UniqueHandle thread(created.hThread);
    // The helper holds the only write end now: a helper that is gone without a
    // report leaves the pipe empty.
    pipe->writer.Reset();
    if (!AssignProcessToJobObject(job.Get(), process.Get())) {
        TerminateProcess(process.Get(), kEndedEarly);
        WaitForSingleObject(process.Get(), kEndedHelperGoneMs);
        return false;
    }
    if (ResumeThread(thread.Get()) == static_cast<DWORD>(-1)) {
        EndHelper(job.Get(), process.Get());
        return false;
    }
    if (WaitForSingleObject(process.Get(), limitMs) != WAIT_OBJECT_0) {
        EndHelper(job.Get(), process.Get());
    }
    // A report came only once DllUnregisterServer had returned; what the helper
    // did after it does not change that.
    std::optional<HRESULT> result = ReadReport(pipe->reader.Get());
    return result && SUCCEEDED(*result);
}

}  // namespace components
