#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace components {

// What a class key points to: the ProgID keys its "ProgID" and
// "VersionIndependentProgID" name, in the classes where the class key lives
// (the machine's and the user's own copy), and the type library its machine
// key names. Read before the class key goes, since a module's
// DllUnregisterServer and the cleanup delete it.
struct ClassKeyTargets {
    struct ProgIdKey {
        HKEY root;
        std::string classesPath;  // "SOFTWARE\Classes" below root
        std::string name;
    };
    std::vector<ProgIdKey> progIds;
    std::string typeLibrary;  // its LIBID; empty when the class names none
};

ClassKeyTargets ReadClassKeyTargets(const std::string& clsid);

// A key by its root, its parent's path and its own name.
struct NamedKey {
    HKEY root;
    std::string parent;
    std::string name;
};

// After the class key went: each ProgID key whose own "CLSID" still names
// this class, and the type library's key once no class of the machine names
// that library any more; only keys that are there.
std::vector<NamedKey> ClassKeyTargetsToClear(const std::string& clsid,
                                             const ClassKeyTargets& targets);

// The string a key's value holds (REG_SZ or REG_EXPAND_SZ, as stored, of any
// length); empty when there is none.
std::string ReadRegistryString(HKEY key, const char* name);

// The names of the subkeys or the values of an open key, as listed.
std::vector<std::string> SubkeyNames(HKEY key);
std::vector<std::string> ValueNames(HKEY key);

// Two registry names or class identifiers alike but for letter case, as the
// registry compares them.
bool SameRegistryName(const std::string& a, const std::string& b);

// A name that is a single key's name: not empty and without a separator, so it
// cannot lead out of the key it is looked up in.
bool IsSingleKeyName(const std::string& name);

// "HKEY_LOCAL_MACHINE\" or "HKEY_CURRENT_USER\" + path, as the log shows a key.
std::string ShownKey(HKEY root, const std::string& path);

}  // namespace components
