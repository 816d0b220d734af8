#include "win/deletion_at_restart.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "win/file_paths.h"
#include "win/registry.h"

namespace win {

namespace {

constexpr char kSessionManagerKey[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr wchar_t kPendingValue[] = L"PendingFileRenameOperations";

// How the record names paths: the system's own form of a full path.
constexpr std::wstring_view kSystemPrefix = L"\\??\\";
constexpr std::wstring_view kSystemSharePrefix = L"\\??\\UNC\\";
constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongSharePrefix = L"\\\\?\\UNC\\";

// A path in the plain form ("C:\x", "\\server\share\x"), upper case.
std::wstring Plain(std::wstring_view path) {
    std::wstring plain;
    if (path.starts_with(kSystemSharePrefix)) {
        plain = L"\\\\" + std::wstring(path.substr(kSystemSharePrefix.size()));
    } else if (path.starts_with(kLongSharePrefix)) {
        plain = L"\\\\" + std::wstring(path.substr(kLongSharePrefix.size()));
    } else if (path.starts_with(kSystemPrefix)) {
        plain = path.substr(kSystemPrefix.size());
    } else if (path.starts_with(kLongPrefix)) {
        plain = path.substr(kLongPrefix.size());
    } else {
        plain = path;
    }
    std::replace(plain.begin(), plain.end(), L'/', L'\\');
    if (!plain.empty()) CharUpperBuffW(plain.data(), static_cast<DWORD>(plain.size()));
    return plain;
}

using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);

bool IsWow64() {
    auto isWow64 = reinterpret_cast<IsWow64ProcessFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "IsWow64Process")));
    BOOL wow64 = FALSE;
    return isWow64 != nullptr && isWow64(GetCurrentProcess(), &wow64) && wow64;
}

std::wstring WindowsFolder() {
    wchar_t buffer[MAX_PATH];
    UINT length = GetSystemWindowsDirectoryW(buffer, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::wstring() : std::wstring(buffer, length);
}

// The rest of path after folder ("" or "\..."), letter case ignored; none when
// the path does not lie there.
std::optional<std::wstring> Below(const std::wstring& path, const std::wstring& folder) {
    if (folder.empty() || path.size() < folder.size()) return std::nullopt;
    if (path.size() > folder.size() && path[folder.size()] != L'\\') return std::nullopt;
    if (Plain(path.substr(0, folder.size())) != Plain(folder)) return std::nullopt;
    return path.substr(folder.size());
}

}  // namespace

std::wstring OnDiskPath(const std::wstring& fullPath) {
    static const bool wow64 = IsWow64();
    if (!wow64) return fullPath;
    const std::wstring windows = WindowsFolder();
    if (windows.empty()) return fullPath;
    std::wstring path = fullPath;
    std::replace(path.begin(), path.end(), L'/', L'\\');
    if (std::optional<std::wstring> rest = Below(path, windows + L"\\Sysnative")) {
        return windows + L"\\system32" + *rest;
    }
    std::optional<std::wstring> rest = Below(path, windows + L"\\system32");
    if (!rest) return fullPath;
    // The folders below system32 that a 32-bit program reaches as they are.
    for (const wchar_t* shared : {L"\\catroot", L"\\catroot2", L"\\driverstore", L"\\drivers\\etc",
                                  L"\\logfiles", L"\\spool"}) {
        if (Below(*rest, shared)) return fullPath;
    }
    return windows + L"\\SysWOW64" + *rest;
}

bool ScheduleDeletionAtRestart(const std::wstring& fullPath) {
    std::wstring longPath = LongPathForm(OnDiskPath(fullPath));
    if (longPath.empty()) return false;
    return MoveFileExW(longPath.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != FALSE;
}

PendingDeletions PendingDeletions::Read() {
    PendingDeletions pending;
    RegKey key = OpenRegKey(HKEY_LOCAL_MACHINE, kSessionManagerKey, KEY_QUERY_VALUE);
    if (!key) return pending;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key.Get(), kPendingValue, nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS ||
        type != REG_MULTI_SZ || size == 0) {
        return pending;
    }
    std::wstring data(size / sizeof(wchar_t) + 2, L'\0');
    DWORD read = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key.Get(), kPendingValue, nullptr, &type,
                         reinterpret_cast<BYTE*>(data.data()), &read) != ERROR_SUCCESS ||
        type != REG_MULTI_SZ) {
        return pending;
    }
    data.resize(std::min<std::size_t>(read / sizeof(wchar_t), data.size()));
    // Pairs of strings: what is renamed, and its new name, empty for a deletion.
    std::vector<std::wstring_view> strings;
    std::wstring_view rest(data);
    while (!rest.empty()) {
        std::size_t end = rest.find(L'\0');
        if (end == std::wstring_view::npos) end = rest.size();
        strings.push_back(rest.substr(0, end));
        rest.remove_prefix(std::min(rest.size(), end + 1));
    }
    for (std::size_t i = 0; i + 1 < strings.size(); i += 2) {
        if (!strings[i].empty() && strings[i + 1].empty()) {
            pending.paths_.push_back(Plain(strings[i]));
        }
    }
    return pending;
}

bool PendingDeletions::Holds(const std::wstring& fullPath) const {
    std::wstring wanted = Plain(OnDiskPath(fullPath));
    return std::find(paths_.begin(), paths_.end(), wanted) != paths_.end();
}

}  // namespace win
