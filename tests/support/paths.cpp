#include "tests/support/paths.h"

#include <windows.h>

namespace testing_support {

std::string TestFolder() {
    char buffer[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    std::string path(buffer, length);
    // With no separator find_last_of gives npos, and substr then keeps the whole string.
    return path.substr(0, path.find_last_of("\\/"));
}

std::string FixturePath(const std::string& name) { return TestFolder() + "\\fixtures\\" + name; }

std::string ProgramPath() {
    char buffer[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("HOXA_PROGRAM", buffer, sizeof buffer);
    std::string relative = length > 0 && length < sizeof buffer ? std::string(buffer, length)
                                                                : "HoxaActiveXManager.exe";
    // CTest hands the name over with forward slashes.
    for (char& c : relative) {
        if (c == '/') c = '\\';
    }
    return TestFolder() + "\\..\\" + relative;
}

std::string UnixPath(const std::string& windowsPath) {
    using ToUnixFn = char*(CDECL*)(const WCHAR*);
    auto toUnix = reinterpret_cast<ToUnixFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (toUnix == nullptr) return std::string();
    // The extra element holds the terminator, which a length of -1 makes the conversion include.
    std::wstring wide(windowsPath.size() + 1, L'\0');
    if (MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide.data(),
                            static_cast<int>(wide.size())) == 0) {
        return std::string();
    }
    char* unix = toUnix(wide.c_str());
    if (unix == nullptr) return std::string();
    std::string result(unix);
    // Wine allocates the name on the process heap and leaves freeing it to the caller.
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

std::string ProgramFilesFolder() {
    char buffer[MAX_PATH];
    DWORD length = ExpandEnvironmentStringsA("%ProgramFiles%", buffer, sizeof buffer);
    // A result above the buffer size is the size needed, not a length written.
    if (length == 0 || length > sizeof buffer) return std::string();
    return std::string(buffer);
}

}  // namespace testing_support
