#pragma once

#include <windows.h>

#include <string>

namespace components {

// A registry location (root and key path) that never keeps a key open: every
// operation opens what it needs, works and closes it again.
class RegistryKey {
public:
    RegistryKey() = default;
    RegistryKey(const RegistryKey&) = default;
    RegistryKey& operator=(const RegistryKey&) = default;
    ~RegistryKey() { Reset(); }

    void Reset();

    // Takes only HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and
    // HKEY_USERS; refuses anything else and keeps the root in force.
    bool SetRoot(HKEY root);

    // Points at path below the root once it has been opened (or, with create,
    // opened or created) with full access; keeps the old path on failure.
    bool SetKey(const std::string& path, bool create);

    // The type of the named value, or 0 when it cannot be asked.
    DWORD GetValueType(const std::string& name) const;

    // The string value as stored (REG_SZ or REG_EXPAND_SZ, at most 255 bytes),
    // or the fallback for anything else.
    std::string ReadString(const std::string& name, const std::string& fallback) const;

    bool DeleteValue(const std::string& name) const;

    HKEY Root() const { return root_; }
    const std::string& SubKey() const { return subKey_; }

private:
    HKEY root_ = HKEY_CURRENT_USER;
    std::string subKey_;
};

}  // namespace components
