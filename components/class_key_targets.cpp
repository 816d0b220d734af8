#include "components/class_key_targets.h"

#include <cstring>

#include "win/registry.h"

namespace components {

namespace {

struct Classes {
    HKEY root;
    const char* path;
};
const Classes kMachineClasses = {HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes"};
const Classes kUserClasses = {HKEY_CURRENT_USER, "Software\\Classes"};

constexpr const char* kProgIdSubkeys[] = {"ProgID", "VersionIndependentProgID"};

std::string ClassKey(const Classes& classes, const std::string& clsid) {
    return std::string(classes.path) + "\\CLSID\\" + clsid;
}

std::string DefaultStringOf(HKEY root, const std::string& path) {
    win::RegKey key = win::OpenRegKey(root, path.c_str(), KEY_QUERY_VALUE);
    if (!key) return std::string();
    return ReadRegistryString(key.Get(), "");
}

// Whether any class of the machine still names the library.
bool LibraryStillNamed(const std::string& library) {
    std::string listPath = std::string(kMachineClasses.path) + "\\CLSID";
    win::RegKey list = win::OpenRegKey(kMachineClasses.root, listPath.c_str(), KEY_READ);
    if (!list) return true;
    for (const std::string& clsid : SubkeyNames(list.Get())) {
        std::string named = DefaultStringOf(list.Get(), clsid + "\\TypeLib");
        if (SameRegistryName(named, library)) return true;
    }
    return false;
}

}  // namespace

std::string ReadRegistryString(HKEY key, const char* name) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || size == 0) return {};
    std::string buffer(size, '\0');
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                         &size) != ERROR_SUCCESS) {
        return {};
    }
    buffer.resize(strnlen(buffer.data(), size < buffer.size() ? size : buffer.size()));
    return buffer;
}

std::vector<std::string> SubkeyNames(HKEY key) {
    std::vector<std::string> names;
    char name[256];
    for (DWORD index = 0;; ++index) {
        DWORD size = sizeof(name);
        LONG result = RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_MORE_DATA) continue;
        if (result != ERROR_SUCCESS) break;
        names.emplace_back(name, size);
    }
    return names;
}

std::vector<std::string> ValueNames(HKEY key) {
    std::vector<std::string> names;
    // Value names may be as long as a path; the longest is asked first.
    DWORD longest = 0;
    if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         &longest, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
        return names;
    }
    std::string name(longest + 1, '\0');
    for (DWORD index = 0;; ++index) {
        DWORD size = static_cast<DWORD>(name.size());
        LONG result =
            RegEnumValueA(key, index, name.data(), &size, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_MORE_DATA) continue;
        if (result != ERROR_SUCCESS) break;
        names.emplace_back(name.data(), size);
    }
    return names;
}

bool SameRegistryName(const std::string& a, const std::string& b) {
    return !a.empty() && a.size() == b.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                          b.data(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

bool IsSingleKeyName(const std::string& name) {
    return !name.empty() && name.find('\\') == std::string::npos;
}

std::string ShownKey(HKEY root, const std::string& path) {
    return std::string(root == HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE\\"
                                                  : "HKEY_CURRENT_USER\\") +
           path;
}

ClassKeyTargets ReadClassKeyTargets(const std::string& clsid) {
    ClassKeyTargets targets;
    if (!IsSingleKeyName(clsid)) return targets;
    for (const Classes& classes : {kMachineClasses, kUserClasses}) {
        for (const char* subkey : kProgIdSubkeys) {
            std::string name =
                DefaultStringOf(classes.root, ClassKey(classes, clsid) + "\\" + subkey);
            if (IsSingleKeyName(name))
                targets.progIds.push_back({classes.root, classes.path, name});
        }
    }
    std::string library =
        DefaultStringOf(kMachineClasses.root, ClassKey(kMachineClasses, clsid) + "\\TypeLib");
    if (IsSingleKeyName(library)) targets.typeLibrary = library;
    return targets;
}

std::vector<NamedKey> ClassKeyTargetsToClear(const std::string& clsid,
                                             const ClassKeyTargets& targets) {
    std::vector<NamedKey> keys;
    for (const ClassKeyTargets::ProgIdKey& progId : targets.progIds) {
        // A ProgID that another class took over since, or never was this one's, stays.
        std::string named =
            DefaultStringOf(progId.root, progId.classesPath + "\\" + progId.name + "\\CLSID");
        if (SameRegistryName(named, clsid))
            keys.push_back({progId.root, progId.classesPath, progId.name});
    }
    if (targets.typeLibrary.empty()) return keys;
    std::string libraries = std::string(kMachineClasses.path) + "\\TypeLib";
    if (win::OpenRegKey(kMachineClasses.root, (libraries + "\\" + targets.typeLibrary).c_str(),
                        KEY_QUERY_VALUE) &&
        !LibraryStillNamed(targets.typeLibrary)) {
        keys.push_back({kMachineClasses.root, libraries, targets.typeLibrary});
    }
    return keys;
}

}  // namespace components
