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
// Before Windows Vista: every right, as the module list is read from the
// process's memory before the process is ended.
constexpr DWORD kAllAccess = 0x1F0FFF;
// Windows Vista and later name the image to a holder of the limited query
// right, which is granted where every right is not (a protected process).
constexpr DWORD kLimitedAccess = PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE;
// QueryFullProcessImageNameA's flags for the Win32 path form ("C:\...").
constexpr DWORD kWin32PathForm = 0;
constexpr int kClassNameBytes = 256;
constexpr DWORD kVersionBufferBytes = 256;
constexpr std::size_t kVersionPartBytes = 64;
constexpr DWORD kAmbiguousMajorVersion = 6;
// A module path longer than this is no path the system can hand out.
constexpr DWORD kLongestImagePath = 32768;

using EnumProcessesFn = BOOL(WINAPI*)(DWORD*, DWORD, DWORD*);
using GetModuleFileNameExFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPSTR, DWORD);
using QueryFullProcessImageNameFn = BOOL(WINAPI*)(HANDLE, DWORD, LPSTR, DWORD*);
using ChangeWindowMessageFilterFn = BOOL(WINAPI*)(UINT, DWORD);

constexpr DWORD kMessageFilterAdd = 1;

// Reads the image path of another process the one way this system allows.
// GetModuleFileNameExA reads the module list from the process's own memory,
// which a 32-bit program cannot do for a 64-bit process (error 998), nor for a
// process whose loader has not run yet; from Windows Vista on the system itself
// hands out the name.
class ImagePathReader {
public:
    explicit ImagePathReader(HMODULE psapi) {
        if (IsVistaOrLater()) {
            fullImageName_ = win::BindProc<QueryFullProcessImageNameFn>(
                GetModuleHandleA("kernel32.dll"), "QueryFullProcessImageNameA");
            if (fullImageName_ != nullptr) attempt_ = &ImagePathReader::AskSystem;
            access_ = kLimitedAccess;
        } else {
            moduleFileName_ = win::BindProc<GetModuleFileNameExFn>(psapi, "GetModuleFileNameExA");
            if (moduleFileName_ != nullptr) attempt_ = &ImagePathReader::ReadModuleList;
            access_ = kAllAccess;
        }
    }

    bool Usable() const { return attempt_ != nullptr; }

    // The rights a process is opened with to read its name and end it.
    DWORD Access() const { return access_; }

    // The whole image path, however long (a browser installed under a long path
    // is a browser all the same); empty when it cannot be read.
    std::string Read(HANDLE process) const {
        std::vector<char> buffer(MAX_PATH);
        for (;;) {
            DWORD length = 0;
            Attempt attempt = (this->*attempt_)(process, buffer, length);
            if (attempt == Attempt::kRead) return std::string(buffer.data(), length);
            if (attempt == Attempt::kFailed || buffer.size() >= kLongestImagePath) {
                return std::string();
            }
            buffer.assign(buffer.size() * 2, '\0');
        }
    }

private:
    enum class Attempt { kRead, kBufferTooSmall, kFailed };
    using AttemptFn = Attempt (ImagePathReader::*)(HANDLE, std::vector<char>&, DWORD&) const;

    Attempt AskSystem(HANDLE process, std::vector<char>& buffer, DWORD& length) const {
        length = static_cast<DWORD>(buffer.size());
        if (fullImageName_(process, kWin32PathForm, buffer.data(), &length)) return Attempt::kRead;
        return GetLastError() == ERROR_INSUFFICIENT_BUFFER ? Attempt::kBufferTooSmall
                                                           : Attempt::kFailed;
    }

    Attempt ReadModuleList(HANDLE process, std::vector<char>& buffer, DWORD& length) const {
        DWORD size = static_cast<DWORD>(buffer.size());
        length = moduleFileName_(process, nullptr, buffer.data(), size);
        if (length == 0) return Attempt::kFailed;
        // A path that fills the buffer may have been cut: ask again with more room.
        return length < size - 1 ? Attempt::kRead : Attempt::kBufferTooSmall;
    }

    QueryFullProcessImageNameFn fullImageName_ = nullptr;
    GetModuleFileNameExFn moduleFileName_ = nullptr;
    AttemptFn attempt_ = nullptr;
    DWORD access_ = 0;
};

void EndBrowserProcesses() {
    win::Module psapi = win::LoadSystemModule("psapi.dll");
    auto enumProcesses = win::BindProc<EnumProcessesFn>(psapi.Get(), "EnumProcesses");
    ImagePathReader reader(psapi.Get());
    if (enumProcesses == nullptr || !reader.Usable()) return;

    DWORD ids[kProcessIdsExamined] = {};
    DWORD bytes = 0;
    if (!enumProcesses(ids, sizeof ids, &bytes) || bytes == 0) return;
    DWORD count = bytes / sizeof ids[0];
    for (DWORD i = 0; i < count && i < kProcessIdsExamined; ++i) {
        if (ids[i] == 0) continue;
        win::UniqueHandle process(OpenProcess(reader.Access(), FALSE, ids[i]));
        if (!process) continue;
        if (IsBrowserImagePath(reader.Read(process.Get()))) TerminateProcess(process.Get(), 0);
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

bool IsBrowserImagePath(const std::string& path) {
    // Walked a character at a time: in a double-byte code page the second byte
    // of a character may be the backslash's.
    const char* name = path.c_str();
    for (const char* at = path.c_str(); *at != '\0'; at = CharNextA(at)) {
        if (*at == '\\' || *at == '/') name = at + 1;
    }
    std::string lowered(name);
    CharLowerBuffA(lowered.data(), static_cast<DWORD>(lowered.size()));
    return lowered == kBrowserImageName;
}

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
