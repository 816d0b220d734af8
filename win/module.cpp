#include "win/module.h"

namespace win {

namespace {

using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);

SetDefaultDllDirectoriesFn LookUpSetDefaultDllDirectories() {
    return BindProc<SetDefaultDllDirectoriesFn>(GetModuleHandleA("kernel32.dll"),
                                                "SetDefaultDllDirectories");
}

// A module loaded by its full path still finds its dependencies in its own folder.
DWORD FullPathLoadFlags() {
    return LookUpSetDefaultDllDirectories() != nullptr
               ? (LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32)
               : LOAD_WITH_ALTERED_SEARCH_PATH;
}

}  // namespace

// The LOAD_LIBRARY_SEARCH flags came to Windows together with this export, so its presence shows
// that the loader accepts them.
bool HasSafeDllSearch() { return LookUpSetDefaultDllDirectories() != nullptr; }

void RestrictDllSearchToSystemFolder() {
    if (auto setDirectories = LookUpSetDefaultDllDirectories()) {
        setDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
}

std::wstring SystemFolder() {
    wchar_t buffer[MAX_PATH];
    UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::wstring();
    return std::wstring(buffer, length);
}

std::wstring OwnProgramPath() {
    // The longest path the system can give, so that no path is cut.
    std::wstring path(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) return std::wstring();
    path.resize(length);
    return path;
}

Module LoadSystemModule(const char* name) {
    std::wstring folder = SystemFolder();
    if (folder.empty()) return Module();
    // The system's own library names are plain ASCII.
    std::wstring path = folder + L"\\";
    for (const char* c = name; *c != '\0'; ++c) path += static_cast<wchar_t>(*c);
    DWORD flags = HasSafeDllSearch() ? LOAD_LIBRARY_SEARCH_SYSTEM32 : 0;
    return Module(LoadLibraryExW(path.c_str(), nullptr, flags));
}

Module LoadModuleFromFullPath(const char* path) {
    if (!IsFullPath(path)) return Module();
    return Module(LoadLibraryExA(path, nullptr, FullPathLoadFlags()));
}

Module LoadModuleFromFullPath(const std::wstring& path) {
    if (!IsFullPath(path)) return Module();
    return Module(LoadLibraryExW(path.c_str(), nullptr, FullPathLoadFlags()));
}

}  // namespace win
