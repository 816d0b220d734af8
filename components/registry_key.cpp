/*
 * Keeps a root and a key path and reads or deletes values beneath them, opening the key anew for
 * each operation. SetRoot leaves the path alone, while SetKey opens its path under the root in
 * force, so the root has to be set first. A failed open or query comes back as false, 0 or the
 * fallback.
 */
#include "components/registry_key.h"

#include <cstring>

#include "win/registry.h"

namespace components {

namespace {

constexpr DWORD kStringBufferBytes = 256;
// One byte less than the zero-filled buffer, so its last byte stays NUL even when the data has no
// terminator.
constexpr DWORD kStringAnnouncedBytes = 255;

}  // namespace

void RegistryKey::Reset() {
    subKey_.clear();
    root_ = HKEY_CURRENT_USER;
}

bool RegistryKey::SetRoot(HKEY root) {
    if (root != HKEY_CLASSES_ROOT && root != HKEY_CURRENT_USER && root != HKEY_LOCAL_MACHINE &&
        root != HKEY_USERS) {
        return false;
    }
    root_ = root;
    return true;
}

bool RegistryKey::SetKey(const std::string& path, bool create) {
    if (path.empty()) {
        // An empty path stands for the root itself and is accepted without opening anything.
        subKey_.clear();
        return true;
    }
    win::RegKey key = create ? win::CreateRegKey(root_, path.c_str(), KEY_ALL_ACCESS)
                             : win::OpenRegKey(root_, path.c_str(), KEY_ALL_ACCESS);
    if (!key) return false;
    subKey_ = path;
    return true;
}

DWORD RegistryKey::GetValueType(const std::string& name) const {
    win::RegKey key = win::OpenRegKey(root_, subKey_.c_str(), KEY_QUERY_VALUE);
    if (!key) return 0;
    DWORD type = 0;
    if (RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type, nullptr, nullptr) !=
        ERROR_SUCCESS) {
        return 0;
    }
    return type;
}

std::string RegistryKey::ReadString(const std::string& name, const std::string& fallback) const {
    DWORD type = GetValueType(name);
    if (type != REG_SZ && type != REG_EXPAND_SZ) return fallback;
    win::RegKey key = win::OpenRegKey(root_, subKey_.c_str(), KEY_READ);
    if (!key) return fallback;
    char buffer[kStringBufferBytes] = {};
    DWORD size = kStringAnnouncedBytes;
    // Data longer than the announced 255 bytes makes this call fail, so an oversized value yields
    // the fallback, not a cut text.
    if (RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                         &size) != ERROR_SUCCESS) {
        return fallback;
    }
    // The value may have changed type between the two questions.
    if (type != REG_SZ && type != REG_EXPAND_SZ) return fallback;
    return std::string(buffer, strnlen(buffer, size));
}

bool RegistryKey::DeleteValue(const std::string& name) const {
    win::RegKey key = win::OpenRegKey(root_, subKey_.c_str(), KEY_SET_VALUE);
    if (!key) return false;
    return RegDeleteValueA(key.Get(), name.c_str()) == ERROR_SUCCESS;
}

}  // namespace components
