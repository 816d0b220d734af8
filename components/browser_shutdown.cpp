#include "components/browser_shutdown.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "components/windows_version.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/unique_handle.h"

namespace components {

namespace {

constexpr char kBrowserFrameClass[] = "IEFrame";
constexpr char kBrowserWindowTitle[] = "Internet Explorer";
constexpr char kBrowserImageName[] = "iexplore.exe";
constexpr char kBrowserKey[] = "SOFTWARE\\Microsoft\\Internet Explorer";
constexpr char kBrowserVersionValue[] = "Version";

constexpr int kClosingRounds = 12;
constexpr DWORD kPauseAfterRoundMs = 600;
constexpr DWORD kProcessIdsExamined = 1024;
constexpr DWORD kAllAccess = 0x1F0FFF;
constexpr int kClassNameBytes = 256;
constexpr DWORD kVersionBufferBytes = 256;
constexpr std::size_t kVersionPartBytes = 64;
constexpr DWORD kAmbiguousMajorVersion = 6;
// A module path longer than this is no path the system can hand out.
constexpr DWORD kLongestImagePath = 32768;

using EnumProcessesFn = BOOL(WINAPI*)(DWORD*, DWORD, DWORD*);
using GetModuleFileNameExFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPSTR, DWORD);
using ChangeWindowMessageFilterFn = BOOL(WINAPI*)(UINT, DWORD);

constexpr DWORD kMessageFilterAdd = 1;

// The whole image path, however long: a browser installed under a long path is
// a browser all the same.
std::string ReadImagePath(GetModuleFileNameExFn getModuleFileName, HANDLE process) {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        DWORD size = static_cast<DWORD>(buffer.size());
        DWORD length = getModuleFileName(process, nullptr, buffer.data(), size);
        if (length == 0) return std::string();
        // A path that fills the buffer may have been cut: ask again with more room.
        if (length < size - 1) return std::string(buffer.data(), length);
        if (size >= kLongestImagePath) return std::string();
        buffer.assign(size * 2, '\0');
    }
}

bool IsBrowserImage(std::string path) {
    CharLowerBuffA(path.data(), static_cast<DWORD>(path.size()));
    return path.find(kBrowserImageName) != std::string::npos;
}

void EndBrowserProcesses() {
    win::Module psapi = win::LoadSystemModule("psapi.dll");
    auto enumProcesses = win::BindProc<EnumProcessesFn>(psapi.Get(), "EnumProcesses");
    auto getModuleFileName =
        win::BindProc<GetModuleFileNameExFn>(psapi.Get(), "GetModuleFileNameExA");
    if (enumProcesses == nullptr || getModuleFileName == nullptr) return;

    DWORD ids[kProcessIdsExamined] = {};
    DWORD bytes = 0;
    if (!enumProcesses(ids, sizeof ids, &bytes) || bytes == 0) return;
    DWORD count = bytes / sizeof ids[0];
    for (DWORD i = 0; i < count && i < kProcessIdsExamined; ++i) {
        if (ids[i] == 0) continue;
        win::UniqueHandle process(OpenProcess(kAllAccess, FALSE, ids[i]));
        if (!process) continue;
        std::string path = ReadImagePath(getModuleFileName, process.Get());
        if (path.empty()) continue;
        if (IsBrowserImage(path)) TerminateProcess(process.Get(), 0);
    }
}

// atoi's reading of a part (leading digits), kept within atoi's range.
DWORD LeadingNumber(const char* part) {
    long long value = 0;
    for (const char* p = part; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<DWORD>(value);
}

// Keeps at most the first 63 bytes of [begin, end): the part buffers hold 64.
std::string VersionPart(const char* begin, const char* end) {
    std::size_t length = static_cast<std::size_t>(end - begin);
    if (length > kVersionPartBytes - 1) length = kVersionPartBytes - 1;
    return std::string(begin, length);
}

bool ReadBrowserVersionText(std::string& text) {
    win::RegKey key = win::OpenRegKey(HKEY_LOCAL_MACHINE, kBrowserKey, KEY_READ);
    if (!key) return false;
    char buffer[kVersionBufferBytes] = {};
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    if (RegQueryValueExA(key.Get(), kBrowserVersionValue, nullptr, &type,
                         reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS) {
        return false;
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    text.assign(buffer, strnlen(buffer, size));
    return true;
}

}  // namespace

void ParseBrowserVersionText(const char* text, DLLVERSIONINFO& version) {
    std::string major;
    std::string minor;
    if (const char* firstDot = std::strchr(text, '.')) {
        major = VersionPart(text, firstDot);
        if (const char* secondDot = std::strchr(firstDot + 1, '.')) {
            minor = VersionPart(firstDot + 1, secondDot);
        }
    }
    version.dwMajorVersion = LeadingNumber(major.c_str());
    version.dwMinorVersion = LeadingNumber(minor.c_str());
}

bool GetBrowserVersion(DLLVERSIONINFO& version) {
    win::Module shellLibrary = win::LoadSystemModule("shdocvw.dll");
    auto getVersion = win::BindProc<DLLGETVERSIONPROC>(shellLibrary.Get(), "DllGetVersion");
    if (getVersion == nullptr) return false;
    version = DLLVERSIONINFO{};
    version.cbSize = sizeof version;
    if (FAILED(getVersion(&version))) return false;
    if (version.dwMajorVersion != kAmbiguousMajorVersion) return true;
    // The library says 6 for several browsers; the browser's own key tells which.
    // Without a readable value the library's 6.0 stands.
    std::string text;
    if (ReadBrowserVersionText(text)) ParseBrowserVersionText(text.c_str(), version);
    return true;
}

BOOL CALLBACK PostCloseToBrowserFrame(HWND window, LPARAM) {
    char className[kClassNameBytes] = {};
    if (GetClassNameA(window, className, sizeof className) > 0 &&
        lstrcmpiA(className, kBrowserFrameClass) == 0) {
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
    return TRUE;
}

void BringBrowserToFront() {
    HWND window = FindWindowA(nullptr, kBrowserWindowTitle);
    if (window == nullptr) return;
    // The window is another program's: showing it synchronously, or painting it
    // from here, waits for that program to answer, for as long as it hangs. The
    // asynchronous show leaves the painting to the browser.
    if (!IsWindowVisible(window)) ShowWindowAsync(window, SW_SHOW);
    if (IsIconic(window)) ShowWindowAsync(window, SW_RESTORE);
    SetForegroundWindow(window);
}

void AllowCloseMessage() {
    auto changeFilter = win::BindProc<ChangeWindowMessageFilterFn>(GetModuleHandleA("USER32.DLL"),
                                                                   "ChangeWindowMessageFilter");
    if (changeFilter != nullptr) changeFilter(WM_CLOSE, kMessageFilterAdd);
}

void CloseBrowsers() {
    DLLVERSIONINFO version{};
    bool askWindows = GetBrowserVersion(version) && version.dwMajorVersion > 6;
    if (IsVistaOrLater()) AllowCloseMessage();
    if (askWindows) {
        for (int round = 0; round < kClosingRounds && FindWindowA(kBrowserFrameClass, nullptr);
             ++round) {
            EnumWindows(PostCloseToBrowserFrame, 0);
            BringBrowserToFront();
            Sleep(kPauseAfterRoundMs);
        }
    }
    EndBrowserProcesses();
}

}  // namespace components
