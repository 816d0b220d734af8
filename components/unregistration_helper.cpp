#include "components/unregistration_helper.h"

#include <shellapi.h>

#include <cstdint>
#include <cwchar>

#include "win/file_paths.h"
#include "win/module.h"
#include "win/unique_handle.h"

namespace components {

namespace {

using DllUnregisterServerFn = HRESULT(STDAPICALLTYPE*)();

struct LocalMemoryTraits {
    using Handle = wchar_t**;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { LocalFree(h); }
};

// A handle number as the parent wrote it: decimal digits only.
std::optional<HANDLE> ParseHandle(const wchar_t* text) {
    if (*text == L'\0') return std::nullopt;
    std::uintptr_t value = 0;
    for (const wchar_t* c = text; *c != L'\0'; ++c) {
        if (*c < L'0' || *c > L'9') return std::nullopt;
        std::uintptr_t next = value * 10 + static_cast<std::uintptr_t>(*c - L'0');
        if (next / 10 != value) return std::nullopt;
        value = next;
    }
    if (value == 0) return std::nullopt;
    return reinterpret_cast<HANDLE>(value);
}

}  // namespace

std::optional<UnregistrationRequest> UnregistrationRequestIn(const wchar_t* commandLine) {
    if (commandLine == nullptr) return std::nullopt;
    int count = 0;
    win::Unique<LocalMemoryTraits> arguments(CommandLineToArgvW(commandLine, &count));
    if (!arguments || count != 4) return std::nullopt;
    wchar_t** argv = arguments.Get();
    if (std::wcscmp(argv[1], kUnregistrationArgument) != 0) return std::nullopt;
    std::optional<HANDLE> report = ParseHandle(argv[2]);
    if (!report || !win::IsFullPath(argv[3])) return std::nullopt;
    return UnregistrationRequest{*report, argv[3]};
}

int RunUnregistrationHelper(const UnregistrationRequest& request) {
    // A module that faults ends this process quietly: the parent sees no report.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    win::RestrictDllSearchToSystemFolder();
    win::UniqueHandle report(request.report);
    win::Module module = win::LoadModuleFromFullPath(request.modulePath);
    if (!module) return kUnregistrationNotLoaded;
    auto unregister = win::BindProc<DllUnregisterServerFn>(module.Get(), "DllUnregisterServer");
    if (unregister == nullptr) return kUnregistrationNoEntry;
    HRESULT result = unregister();
    DWORD written = 0;
    if (!WriteFile(report.Get(), &result, sizeof result, &written, nullptr) ||
        written != sizeof result) {
        return kUnregistrationNotReported;
    }
    return kUnregistrationReported;
}

}  // namespace components
