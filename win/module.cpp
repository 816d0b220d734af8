/*
 * Loads DLLs by full path, choosing loader flags by what the system supports.
 */
#include "win/module.h"

namespace win {

namespace {

using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);

SetDefaultDllDirectoriesFn LookUpSetDefaultDllDirectories() {
    return BindProc<SetDefaultDllDirectoriesFn>(GetModuleHandleA("kernel32.dll"),
                                                "SetDefaultDllDirectories");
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

std::string SystemFolder() {
    char buffer[MAX_PATH];
    UINT length = GetSystemDirectoryA(buffer, sizeof buffer);
    // A buffer too small yields the size needed, null included, so a length that reaches the
    // buffer's size means failure.
    if (length == 0 || length >= sizeof buffer) return std::string();
    return std::string(buffer, length);
}

Module LoadSystemModule(const char* name) {
    std::string folder = SystemFolder();
    if (folder.empty()) return Module();
    std::string path = folder + "\\" + name;
    DWORD flags = HasSafeDllSearch() ? LOAD_LIBRARY_SEARCH_SYSTEM32 : 0;
    return Module(LoadLibraryExA(path.c_str(), nullptr, flags));
}

Module LoadModuleFromFullPath(const char* path) {
    if (!IsFullPath(path)) return Module();
    // The older flag also starts the search for dependencies in the module's own folder, but it
    // cannot be combined with the LOAD_LIBRARY_SEARCH flags.
    DWORD flags = HasSafeDllSearch()
                      ? (LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32)
                      : LOAD_WITH_ALTERED_SEARCH_PATH;
    return Module(LoadLibraryExA(path, nullptr, flags));
}

bool IsFullPath(const char* path) {
    if (path == nullptr) return false;
    auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    bool driveLetter = ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (driveLetter && path[1] == ':' && isSeparator(path[2])) return true;
    // Each character is read only after the one before proved not to be the null. "C:x" and "\x"
    // are refused, as are the device forms "\\.\" and "\\?\".
    return isSeparator(path[0]) && isSeparator(path[1]) && path[2] != '\0' && path[2] != '.' &&
           path[2] != '?';
}

}  // namespace win
