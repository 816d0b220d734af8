#include "components/removal_record.h"

#include <algorithm>
#include <cstring>

#include "components/class_registration.h"
#include "components/cleanup.h"
#include "win/registry.h"

namespace components {

namespace {

const char* ValuePrefix(RecordedFile kind) {
    return kind == RecordedFile::kModule ? "Module " : "Companion ";
}

// How many of the keys above the record (kKeysAbove, outermost first) the
// record itself created, kept in the record key: only those go with it.
constexpr char kCreatedAboveValue[] = "CreatedKeysAbove";
constexpr const char* kKeysAbove[] = {"SOFTWARE\\Hoxa", "SOFTWARE\\Hoxa\\HoxaActiveX"};
constexpr DWORD kKeysAboveCount = sizeof kKeysAbove / sizeof kKeysAbove[0];

constexpr DWORD kPathBufferBytes = 256;
constexpr DWORD kNameBufferBytes = 64;

win::RegKey OpenRecordKey() {
    return win::OpenRegKey(HKEY_LOCAL_MACHINE, kRemovalRecordKey, KEY_ALL_ACCESS);
}

// The record key of a stopped run is taken as it is, with its count of
// created keys. A new one is created with the keys above it in one change, and
// the count follows at once: a stop between the two leaves keys above that no
// later run takes.
win::RegKey OpenOrCreateRecordKey() {
    if (win::RegKey record = OpenRecordKey()) return record;
    DWORD createdAbove = 0;
    for (const char* above : kKeysAbove) {
        if (!win::OpenRegKey(HKEY_LOCAL_MACHINE, above, KEY_QUERY_VALUE)) ++createdAbove;
    }
    win::RegKey record = win::CreateRegKey(HKEY_LOCAL_MACHINE, kRemovalRecordKey, KEY_ALL_ACCESS);
    if (record) {
        RegSetValueExA(record.Get(), kCreatedAboveValue, 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&createdAbove), sizeof createdAbove);
    }
    return record;
}

bool IsValueNameOf(RecordedFile kind, const char* name) {
    const char* prefix = ValuePrefix(kind);
    return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

std::vector<std::string> ReadPaths(HKEY entry, RecordedFile kind) {
    std::vector<std::string> paths;
    for (DWORD index = 0;; ++index) {
        char name[kNameBufferBytes] = {};
        DWORD nameLength = sizeof name;
        char data[kPathBufferBytes] = {};
        DWORD dataSize = sizeof data - 1;
        DWORD type = 0;
        LONG status = RegEnumValueA(entry, index, name, &nameLength, nullptr, &type,
                                    reinterpret_cast<BYTE*>(data), &dataSize);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS || type != REG_SZ || !IsValueNameOf(kind, name)) continue;
        std::string path(data, strnlen(data, dataSize));
        if (!path.empty()) paths.push_back(path);
    }
    return paths;
}

bool HasValue(HKEY key, const std::string& name) {
    return RegQueryValueExA(key, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool AddPath(HKEY entry, RecordedFile kind, const std::string& path) {
    int number = 1;
    while (HasValue(entry, ValuePrefix(kind) + std::to_string(number))) ++number;
    std::string name = ValuePrefix(kind) + std::to_string(number);
    return RegSetValueExA(entry, name.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(path.c_str()),
                          static_cast<DWORD>(path.size() + 1)) == ERROR_SUCCESS;
}

std::vector<std::string> PathsToRecord(const ComponentCatalogue& catalogue,
                                       const ComponentRecord& component, RecordedFile kind) {
    std::vector<std::string> paths;
    if (kind == RecordedFile::kModule) {
        if (!component.modulePath.empty()) paths.push_back(component.modulePath);
    } else if (component.clsid == catalogue[kCompanionOwnerSlot].clsid) {
        for (const char* companion : kCompanionClsids) {
            std::string path = ReadRegisteredModulePath(companion);
            if (!path.empty()) paths.push_back(path);
        }
    }
    return paths;
}

// Adds the paths the entry does not name yet; false when one could not be written.
bool MergePaths(HKEY entry, RecordedFile kind, const std::vector<std::string>& paths) {
    bool written = true;
    std::vector<std::string> kept = ReadPaths(entry, kind);
    for (const std::string& path : paths) {
        if (std::find(kept.begin(), kept.end(), path) != kept.end()) continue;
        if (AddPath(entry, kind, path)) {
            kept.push_back(path);
        } else {
            written = false;
        }
    }
    return written;
}

std::vector<std::string> SubKeyNames(HKEY key) {
    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
        char name[kNameBufferBytes] = {};
        DWORD length = sizeof name;
        LONG status = RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) {
            // A name that does not fit is no entry of ours, but it is something.
            names.push_back(std::string());
            continue;
        }
        names.push_back(std::string(name, length));
    }
    return names;
}

DWORD CountOfCreatedAbove(HKEY record) {
    DWORD count = 0;
    DWORD size = sizeof count;
    DWORD type = 0;
    if (RegQueryValueExA(record, kCreatedAboveValue, nullptr, &type,
                         reinterpret_cast<BYTE*>(&count), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || count > kKeysAboveCount) {
        return 0;
    }
    return count;
}

// Nothing but the one sub-key on the record's way down.
bool HoldsOnlyTheWayDown(const char* path, const char* childName) {
    win::RegKey key = win::OpenRegKey(HKEY_LOCAL_MACHINE, path, KEY_READ);
    if (!key) return false;
    DWORD values = 1;
    if (RegQueryInfoKeyA(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                         nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
        values != 0) {
        return false;
    }
    std::vector<std::string> names = SubKeyNames(key.Get());
    return names.size() == 1 && _stricmp(names[0].c_str(), childName) == 0;
}

// Deletes the record with everything in it, and with it the keys above it
// that it created and that hold nothing else: all in one deletion, of the
// outermost of them.
void DeleteRecordTree() {
    DWORD createdAbove = 0;
    if (win::RegKey record = OpenRecordKey()) createdAbove = CountOfCreatedAbove(record.Get());
    const char* outermost = kRemovalRecordKey;
    const char* childName = "RemovalUnderWay";
    const char* const childNames[] = {"Hoxa", "HoxaActiveX"};
    for (DWORD level = kKeysAboveCount; level > kKeysAboveCount - createdAbove; --level) {
        if (!HoldsOnlyTheWayDown(kKeysAbove[level - 1], childName)) break;
        outermost = kKeysAbove[level - 1];
        childName = childNames[level - 1];
    }
    if (win::RegKey software = win::OpenRegKey(HKEY_LOCAL_MACHINE, "SOFTWARE", KEY_ALL_ACCESS)) {
        DeleteKeyTree(HKEY_LOCAL_MACHINE, outermost);
        RegFlushKey(software.Get());
    }
}

}  // namespace

bool WriteRemovalRecord(const ComponentCatalogue& catalogue) {
    win::RegKey record = OpenOrCreateRecordKey();
    if (!record) return false;
    bool written = true;
    for (const ComponentRecord& component : catalogue) {
        if (component.selected == 0 || component.clsid.empty()) continue;
        win::RegKey entry =
            win::CreateRegKey(record.Get(), component.clsid.c_str(), KEY_ALL_ACCESS);
        if (!entry) {
            written = false;
            continue;
        }
        for (RecordedFile kind : {RecordedFile::kModule, RecordedFile::kCompanion}) {
            if (!MergePaths(entry.Get(), kind, PathsToRecord(catalogue, component, kind))) {
                written = false;
            }
        }
    }
    // The removal's first change may come before the system writes the hive.
    if (RegFlushKey(record.Get()) != ERROR_SUCCESS) written = false;
    return written;
}

bool HasRecordEntry(const std::string& clsid) {
    if (clsid.empty()) return false;
    std::string path = std::string(kRemovalRecordKey) + "\\" + clsid;
    return static_cast<bool>(win::OpenRegKey(HKEY_LOCAL_MACHINE, path.c_str(), KEY_QUERY_VALUE));
}

std::vector<std::string> RecordedPaths(const std::string& clsid, RecordedFile kind) {
    if (clsid.empty()) return {};
    std::string path = std::string(kRemovalRecordKey) + "\\" + clsid;
    win::RegKey entry = win::OpenRegKey(HKEY_LOCAL_MACHINE, path.c_str(), KEY_QUERY_VALUE);
    if (!entry) return {};
    return ReadPaths(entry.Get(), kind);
}

void ForgetRecordedComponent(const std::string& clsid) {
    if (clsid.empty()) return;
    {
        win::RegKey record = OpenRecordKey();
        if (!record) return;
        std::vector<std::string> entries = SubKeyNames(record.Get());
        if (entries.size() != 1 || entries[0] != clsid) {
            if (DeleteKeyTree(record.Get(), clsid.c_str())) RegFlushKey(record.Get());
            return;
        }
    }
    // The last entry goes with the record, in one deletion: a stop between the
    // two would leave a record that names nothing, which no later run finds.
    DeleteRecordTree();
}

void CloseRemovalRecord() {
    {
        win::RegKey record = OpenRecordKey();
        if (!record || !SubKeyNames(record.Get()).empty()) return;
    }
    DeleteRecordTree();
}

}  // namespace components
