/*
 * Puts modules, saved files and registry keys on the machine for the scenarios, and takes them
 * away again. A slot is an index into the catalogue, and the clsid and display name found there
 * give the folder, key and saved names used here. Registry writes end in SetRawValue, in the
 * 32-bit view unless the caller asks for the other. CleanMachine finds what to delete by fixed
 * folders and by name prefixes, so a state that leaves something elsewhere needs a matching line
 * there.
 */
#include "tests/hostile/machine/machine_prep.h"

#include <shlwapi.h>

#include "components/catalogue.h"
#include "components/cleanup.h"
#include "tests/fixtures/modules/fixture_support.h"
#include "tests/hostile/machine/footprint.h"
#include "tests/support/files.h"
#include "tests/support/removal_harness.h"

namespace hostile {

namespace {

// The paths carry no Wow6432Node part: the view flag given when a key is opened picks the 32-bit
// or the 64-bit copy, so one constant serves both.
constexpr char kUninstall[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr char kClasses[] = "SOFTWARE\\Classes\\CLSID";
// Holds one value per module, named by the module's path; its text is the module's clsids joined
// with ";".
constexpr char kFixtureRecord[] = "SOFTWARE\\HoxaFixtureModules";

bool SetString(HKEY root, const std::string& key, const std::string& name, const std::string& value,
               REGSAM view = KEY_WOW64_32KEY) {
    // The added NUL is counted in the stored size, as a REG_SZ needs: "on" is stored as three
    // bytes.
    return SetRawValue(root, key, name, REG_SZ, value + '\0', view);
}

// A missing key, a missing value and a failed read all give the empty string, which
// RegisterDirectly takes as "nothing recorded yet".
std::string ReadString(HKEY root, const std::string& key, const std::string& name) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &opened) !=
        ERROR_SUCCESS) {
        return std::string();
    }
    char buffer[8192] = {};
    // One byte is held back from the zeroed buffer, so text stored without its NUL still ends
    // inside it.
    DWORD size = sizeof buffer - 1;
    LONG status = RegQueryValueExA(opened, name.c_str(), nullptr, nullptr,
                                   reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(opened);
    return status == ERROR_SUCCESS ? std::string(buffer) : std::string();
}

// Deletes the subkeys of root\parent (in the view) whose names begin with one of
// the prefixes.
void DeleteSubKeysStartingWith(HKEY root, const char* parent, REGSAM view,
                               const std::vector<std::string>& prefixes) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, parent, 0, KEY_ALL_ACCESS | view, &key) != ERROR_SUCCESS) return;
    // The names are gathered first and deleted afterwards: deleting during the enumeration would
    // shift the indexes and skip keys.
    std::vector<std::string> doomed;
    for (DWORD index = 0;; ++index) {
        // A key name has at most 255 characters, up to 510 bytes in a double-byte code page, so it
        // fits with its NUL.
        char name[512];
        DWORD size = sizeof name;
        if (RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        for (const std::string& prefix : prefixes) {
            // Case is ignored, and whatever follows the prefix is accepted, which is how the
            // bystanders' "{clsid}_is1" and "{clsid}.old" are caught. An empty prefix would match
            // every key.
            if (size >= prefix.size() && _strnicmp(name, prefix.c_str(), prefix.size()) == 0) {
                doomed.emplace_back(name, size);
                break;
            }
        }
    }
    for (const std::string& name : doomed) SHDeleteKeyA(key, name.c_str());
    RegCloseKey(key);
}

// Windows refuses to delete a key that has subkeys, and that refusal is the test for emptiness.
// Values alone do not hold the key back.
void DeleteKeyIfEmpty(HKEY root, const char* path) { RegDeleteKeyA(root, path); }

}  // namespace

std::string Clsid(int slot) { return components::TheCatalogue()[slot].clsid; }
std::string DisplayName(int slot) { return components::TheCatalogue()[slot].displayName; }
std::string ZelkFolder(int slot) { return removal_tests::ZelkModules() + "\\" + Clsid(slot); }
std::string ActiveXFolder(int slot) { return removal_tests::ActiveXModules() + "\\" + Clsid(slot); }
std::string OutsideFolder() { return removal_tests::ProgramFiles() + "\\HoxaHostileOutside"; }

bool PlaceModule(const std::string& variant, const std::string& path) {
    std::size_t cut = path.find_last_of('\\');
    // The result is not needed: if the folder could not be made, the copy below fails and reports
    // it. An existing file at the path is overwritten.
    if (cut != std::string::npos) testing_support::MakeFolders(path.substr(0, cut));
    return CopyFileA(module_fixtures::ModulePath(variant).c_str(), path.c_str(), FALSE) != FALSE;
}

bool MakeFoldersWide(const std::wstring& path) {
    // This prefix lifts the MAX_PATH limit and turns off the tidying of paths, so the path must be
    // a full one with a drive and backslashes only.
    std::wstring full = L"\\\\?\\" + path;
    // Index 7 is the first character after the drive's root: in "\\?\C:\a\b" it is "a", so the
    // first folder made is "\\?\C:\a" and the drive itself is not tried.
    for (std::size_t at = full.find(L'\\', 7); at != std::wstring::npos;
         at = full.find(L'\\', at + 1)) {
        CreateDirectoryW(full.substr(0, at).c_str(), nullptr);
    }
    CreateDirectoryW(full.c_str(), nullptr);
    // The calls above also fail for folders that already exist, so success is judged by whether
    // the path is there at the end.
    return ExistsWide(path);
}

bool WriteFileWide(const std::wstring& path, const std::string& bytes) {
    std::size_t cut = path.find_last_of(L'\\');
    if (cut == std::wstring::npos || !MakeFoldersWide(path.substr(0, cut))) return false;
    HANDLE file = CreateFileW((L"\\\\?\\" + path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    // A failed or short write shows in the count; empty content succeeds with 0 of 0 bytes.
    return written == bytes.size();
}

bool PlaceModuleWide(const std::string& variant, const std::wstring& path) {
    return WriteFileWide(path,
                         testing_support::ReadFileBytes(module_fixtures::ModulePath(variant)));
}

bool ExistsWide(const std::wstring& path) {
    return GetFileAttributesW((L"\\\\?\\" + path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Makes the key and any missing parents, then stores the bytes exactly as given. A string type
// gets no NUL added, so a caller can also write text that lacks one.
bool SetRawValue(HKEY root, const std::string& key, const std::string& name, DWORD type,
                 const std::string& bytes, REGSAM view) {
    HKEY opened = nullptr;
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, &opened,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    LONG status = RegSetValueExA(opened, name.empty() ? nullptr : name.c_str(), 0, type,
                                 reinterpret_cast<const BYTE*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size()));
    RegCloseKey(opened);
    return status == ERROR_SUCCESS;
}

bool RegisterDirectly(const std::string& modulePath, const std::string& clsid) {
    std::string server = std::string(kClasses) + "\\" + clsid + "\\InprocServer32";
    if (!SetString(HKEY_LOCAL_MACHINE, server, "", modulePath) ||
        !SetString(HKEY_LOCAL_MACHINE, server, "ThreadingModel", "Apartment")) {
        return false;
    }
    // A module may serve several classes, so the new clsid is added to those already recorded:
    // after two calls the value reads "{first};{second}".
    std::string recorded = ReadString(HKEY_LOCAL_MACHINE, kFixtureRecord, modulePath);
    recorded = recorded.empty() ? clsid : recorded + ";" + clsid;
    return SetString(HKEY_LOCAL_MACHINE, kFixtureRecord, modulePath, recorded);
}

bool AddUninstallEntry(const std::string& clsid, const std::string& displayName) {
    std::string entry = std::string(kUninstall) + "\\" + clsid;
    for (const char* value : {"InstallLocation", "UninstallString", "Publisher", "DisplayIcon"}) {
        if (!SetString(HKEY_LOCAL_MACHINE, entry, value, std::string(value) + " of " + clsid)) {
            return false;
        }
    }
    // The length is passed with the bytes because the text would otherwise end at its first zero:
    // four bytes, the little-endian DWORD 16, instead of one.
    return SetString(HKEY_LOCAL_MACHINE, entry, "DisplayName", displayName) &&
           SetRawValue(HKEY_LOCAL_MACHINE, entry, "EstimatedSize", REG_DWORD,
                       std::string("\x10\x00\x00\x00", 4));
}

bool AddSavedSettings(int slot) {
    // Both files and both values carry this one name, the second value with "_expirecheck" behind
    // it. The chain below stops at the first write that fails.
    std::string saved = components::SavedName(DisplayName(slot));
    return testing_support::WriteFileBytes(removal_tests::ZelkSaved() + "\\" + saved, "zelk") &&
           testing_support::WriteFileBytes(removal_tests::ActiveXSaved() + "\\" + saved,
                                           "activex") &&
           SetString(HKEY_CURRENT_USER, kSavedValuesKey, saved, "on") &&
           SetString(HKEY_CURRENT_USER, kSavedValuesKey, saved + "_expirecheck", "20991231");
}

// Nothing is reported when a write fails. Paths are used as they stand at the time of the call, so
// folders a scenario has already linked lead these files through the link.
void AddBystanders(const std::vector<int>& slotsToShadow) {
    std::string stranger = std::string(kClasses) + "\\" + kStrangerClsid;
    SetString(HKEY_LOCAL_MACHINE, stranger, "", "another vendor's control");
    SetString(HKEY_LOCAL_MACHINE, stranger + "\\InprocServer32", "", "C:\\windows\\stranger.dll");
    AddUninstallEntry(kStrangerClsid, "Another Program");
    for (int slot : slotsToShadow) {
        // Names that merely begin with the component's, in the same list.
        AddUninstallEntry(Clsid(slot) + "_is1", "Another Program (Inno)");
        AddUninstallEntry(Clsid(slot) + ".old", "Another Program (old)");
        // The same names in the 64-bit view: a 32-bit removal must not reach them.
        SetString(HKEY_LOCAL_MACHINE,
                  std::string(kClasses) + "\\" + Clsid(slot) + "\\InprocServer32", "",
                  "C:\\Program Files\\Hoxa64\\control64.dll", KEY_WOW64_64KEY);
        SetString(HKEY_LOCAL_MACHINE, std::string(kUninstall) + "\\" + Clsid(slot), "DisplayName",
                  "the 64-bit component", KEY_WOW64_64KEY);
        // Folders beside the component's whose names begin with its clsid.
        testing_support::WriteFileBytes(ZelkFolder(slot) + ".bak\\old.dll", "old");
        // No separator comes before the "x", so a removal that compares only the beginning of a
        // folder's name would take this one too.
        testing_support::WriteFileBytes(ActiveXFolder(slot) + "x\\other.ocx", "other");
    }
    testing_support::WriteFileBytes(removal_tests::HoxaRoot() + "\\readme.txt", "readme");
    testing_support::WriteFileBytes(removal_tests::ZelkModules() + "\\Other Vendor\\tool.dll", "t");
    testing_support::WriteFileBytes(removal_tests::ZelkSaved() + "\\Someone_else", "kept");
    // Lies one level down, so the saved folder holds a subfolder as well as plain files.
    testing_support::WriteFileBytes(removal_tests::ActiveXSaved() + "\\keep\\nested", "kept");
    SetString(HKEY_CURRENT_USER, "Software\\AppDataLow\\Software\\Hoxa\\Other", "v", "kept");
}

// Tests call this both before and after a scenario, so it must cope with a machine where nothing,
// or only part, was made; failed deletions are passed over.
void CleanMachine() {
    removal_tests::RemoveTestState();
    for (const std::string& root : {removal_tests::HoxaRoot(), OutsideFolder()}) {
        if (GetFileAttributesA(root.c_str()) != INVALID_FILE_ATTRIBUTES) {
            module_fixtures::RemoveTreeFromUnixSide(root);
        }
    }
    std::vector<std::string> names = {kStrangerClsid};
    for (const components::ComponentRecord& record : components::InitialCatalogue()) {
        // An empty clsid must stay out of the list: as a prefix it would match, and delete, every
        // class and Uninstall key.
        if (!record.clsid.empty()) names.push_back(record.clsid);
    }
    for (const char* companion : components::kCompanionClsids) names.emplace_back(companion);
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        DeleteSubKeysStartingWith(HKEY_LOCAL_MACHINE, kClasses, view, names);
        DeleteSubKeysStartingWith(HKEY_LOCAL_MACHINE, kUninstall, view, names);
    }
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, kFixtureRecord);
    SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\AppDataLow\\Software\\Hoxa");
    // Innermost first: the outer key can go only once the inner one has, and both stay if another
    // program has keys there.
    DeleteKeyIfEmpty(HKEY_CURRENT_USER, "Software\\AppDataLow\\Software");
    DeleteKeyIfEmpty(HKEY_CURRENT_USER, "Software\\AppDataLow");
    for (const char* file :
         {"\\HoxaPle.ocx", "\\HOXAPLE.ZPUM", "\\hoxa_companion_a.dll", "\\hoxa_companion_b.dll"}) {
        DeleteFileA((removal_tests::SystemFolder() + file).c_str());
    }
    for (const char* variable :
         {"HOXA_FIXTURE_CLSIDS", "HOXA_FIXTURE_SLEEP_MS", "HOXA_FIXTURE_ALLOW_LOAD"}) {
        // A null value takes the variable out of this process's environment, so the next scenario
        // does not inherit it.
        SetEnvironmentVariableA(variable, nullptr);
    }
    removal_tests::ResetComponentState();
}

}  // namespace hostile
