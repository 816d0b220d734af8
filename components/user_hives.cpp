#include "components/user_hives.h"

#include <windows.h>

#include <algorithm>

#include "win/code_page_text.h"
#include "win/registry.h"
#include "win/unique_handle.h"

namespace components {

namespace {

constexpr char kProfileList[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
// Users' SIDs; the well-known service accounts keep no one's settings.
constexpr char kUserSidPrefix[] = "S-1-5-21-";
constexpr char kClassesSuffix[] = "_Classes";

bool IsUserSid(const std::string& name) {
    if (name.rfind(kUserSidPrefix, 0) != 0) return false;
    std::string suffix = kClassesSuffix;
    return name.size() < suffix.size() ||
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0;
}

std::vector<std::string> SubKeyNames(HKEY key) {
    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
        char name[256];
        DWORD size = sizeof name;
        if (RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        names.emplace_back(name, size);
    }
    return names;
}

// The profile's folder as recorded, expanded, in UTF-8.
std::string ProfileFolder(HKEY profiles, const std::string& sid) {
    win::RegKey profile = win::OpenRegKey(profiles, sid.c_str(), KEY_QUERY_VALUE);
    if (!profile) return std::string();
    wchar_t path[MAX_PATH] = {};
    DWORD size = sizeof path - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(profile.Get(), L"ProfileImagePath", nullptr, &type,
                         reinterpret_cast<BYTE*>(path), &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return std::string();
    }
    wchar_t expanded[MAX_PATH] = {};
    DWORD length = ExpandEnvironmentStringsW(path, expanded, MAX_PATH);
    if (length == 0 || length > MAX_PATH) return win::Utf8(path);
    return win::Utf8(expanded);
}

}  // namespace

bool RunsAsSystemAccount() {
    HANDLE opened = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return false;
    win::UniqueHandle token(opened);
    BYTE buffer[256];
    DWORD size = 0;
    if (!GetTokenInformation(token.Get(), TokenUser, buffer, sizeof buffer, &size)) return false;
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID system = nullptr;
    if (!AllocateAndInitializeSid(&nt, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0,
                                  &system)) {
        return false;
    }
    bool isSystem = EqualSid(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, system) != FALSE;
    FreeSid(system);
    return isSystem;
}

UserHives FindUserHives() {
    UserHives hives;
    for (const std::string& name : SubKeyNames(HKEY_USERS)) {
        if (IsUserSid(name)) hives.loaded.push_back(name);
    }
    win::RegKey profiles = win::OpenRegKey(HKEY_LOCAL_MACHINE, kProfileList, KEY_READ);
    if (!profiles) return hives;
    for (const std::string& sid : SubKeyNames(profiles.Get())) {
        if (!IsUserSid(sid)) continue;
        if (std::find(hives.loaded.begin(), hives.loaded.end(), sid) != hives.loaded.end()) {
            continue;
        }
        std::string folder = ProfileFolder(profiles.Get(), sid);
        hives.notLoaded.push_back(folder.empty() ? sid : folder);
    }
    return hives;
}

}  // namespace components
