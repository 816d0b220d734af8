#include "win/deletion_at_restart.h"

#include <windows.h>

#include <algorithm>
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

}  // namespace

bool ScheduleDeletionAtRestart(const std::wstring& fullPath) {
    std::wstring longPath = LongPathForm(fullPath);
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
    std::wstring wanted = Plain(fullPath);
    return std::find(paths_.begin(), paths_.end(), wanted) != paths_.end();
}

}  // namespace win
