#include "components/cleanup.h"

#include <shlwapi.h>

#include <array>
#include <cstring>
#include <utility>

#include "components/class_registration.h"
#include "components/install_locations.h"
#include "components/registry_key.h"
#include "components/windows_version.h"
#include "win/code_page_text.h"
#include "win/deletion_at_restart.h"
#include "win/held_folder_listing.h"
#include "win/file_paths.h"
#include "win/held_folder.h"
#include "win/registry.h"

namespace components {

namespace {

// Where a class is registered: the machine's classes and the user's own.
struct ClassesRoot {
    HKEY root;
    const char* path;
};
const ClassesRoot kClassesRoots[] = {
    {HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\CLSID\\"},
    {HKEY_CURRENT_USER, "Software\\Classes\\CLSID\\"},
};
constexpr char kServerSuffix[] = "\\InprocServer32";
constexpr char kUninstallFolder[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr char kExpireCheckSuffix[] = "_expirecheck";

constexpr std::array<const char*, 8> kUninstallValues = {
    "DisplayName", "InstallLocation", "UninstallString", "Comments",
    "Publisher",   "URLInfoAbout",    "Helplink",        "DisplayIcon",
};

constexpr DWORD kPathBufferBytes = 256;
// One byte less than the zeroed buffer, so a value stored without its terminating zero still ends
// inside it.
constexpr DWORD kPathAnnouncedBytes = 255;

// The module path from the machine's own registration of the class, never the
// user's that HKEY_CLASSES_ROOT also shows: the path is deleted with full rights.
std::string ReadMachineModulePath(const std::string& clsid) {
    win::RegKey key = win::OpenRegKey(ClassRegistrationRoot(), InprocServerKeyPath(clsid).c_str(),
                                      KEY_QUERY_VALUE);
    if (!key) return std::string();
    char buffer[kPathBufferBytes] = {};
    DWORD size = kPathAnnouncedBytes;
    DWORD type = 0;
    // A value longer than 255 bytes fails with ERROR_MORE_DATA and counts as unreadable, so a cut
    // path is never returned.
    if (RegQueryValueExA(key.Get(), "", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
        ERROR_SUCCESS) {
        return std::string();
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::string();
    // The size reported may include the terminating zero; strnlen leaves it out and never reads
    // past the data. Variables in a REG_EXPAND_SZ value stay unexpanded.
    return std::string(buffer, strnlen(buffer, size));
}

void DeleteSavedFile(MakerFolder folder, const std::string& displayName) {
    win::HeldFolderChain saved = HoldMakerFolder(folder);
    if (!saved) return;
    // The name must be exactly the one the component saved under.
    std::optional<std::wstring> name = win::WidenText(SavedName(displayName));
    if (!name || name->empty()) return;
    if (!saved.Innermost().HoldsPlainFile(*name, INVALID_FILE_ATTRIBUTES)) return;
    DeleteFileNowOrAtRestart(win::JoinPath(saved.Path(), *name));
}

}  // namespace

const char kSavedValuesKey[] = "Software\\AppDataLow\\Software\\Hoxa\\HoxaActiveX\\saved";

std::string UninstallEntryKey(const std::string& clsid) { return kUninstallFolder + clsid; }

std::array<std::string, 2> SavedValueNames(const std::string& displayName) {
    std::string name = SavedName(displayName);
    return {name, name + kExpireCheckSuffix};
}

std::string SavedName(const std::string& displayName) {
    // A code page 949 trail byte is never 0x20, so spaces can be replaced byte by byte.
    std::string name = displayName;
    for (char& c : name) {
        if (c == ' ') c = '_';
    }
    return name;
}

std::string DeleteClsidKey(const std::string& clsid) {
    if (clsid.empty()) return std::string();
    std::string modulePath = ReadMachineModulePath(clsid);
    // The machine's classes, where detection reads the class and COM finds it
    // for an elevated caller, and the user's own copy, which HKEY_CLASSES_ROOT
    // would show in its place.
    for (const ClassesRoot& classes : kClassesRoots) {
        std::string serverKey = std::string(classes.path) + clsid + kServerSuffix;
        if (win::RegKey server =
                win::OpenRegKey(classes.root, serverKey.c_str(), MAXIMUM_ALLOWED)) {
            RegDeleteValueA(server.Get(), "");
            RegDeleteValueA(server.Get(), "ThreadingModel");
        }
        if (win::RegKey list = win::OpenRegKey(classes.root, classes.path, MAXIMUM_ALLOWED)) {
            DeleteKeyTree(list.Get(), clsid.c_str());
        }
    }
    return modulePath;
}

void DeleteUninstallEntry(const std::string& clsid) {
    if (clsid.empty()) return;
    std::string entryKey = UninstallEntryKey(clsid);
    if (win::RegKey entry =
            win::OpenRegKey(HKEY_LOCAL_MACHINE, entryKey.c_str(), MAXIMUM_ALLOWED)) {
        for (const char* value : kUninstallValues) RegDeleteValueA(entry.Get(), value);
    }
    if (win::RegKey list = win::OpenRegKey(HKEY_LOCAL_MACHINE, kUninstallFolder, MAXIMUM_ALLOWED)) {
        DeleteKeyTree(list.Get(), clsid.c_str());
    }
}

bool DeleteKeyTree(HKEY key, const char* subKey) {
    if (subKey == nullptr || subKey[0] == '\0') return false;
    // On Windows 95 RegDeleteKeyA itself removes everything below the key; on NT systems it fails
    // when subkeys exist, hence SHDeleteKeyA there.
    if (IsWindows95()) return RegDeleteKeyA(key, subKey) == ERROR_SUCCESS;
    return SHDeleteKeyA(key, subKey) == ERROR_SUCCESS;
}

void DeleteZelkSavedFile(const std::string& displayName) {
    DeleteSavedFile(MakerFolder::kZelkSaved, displayName);
}

void DeleteActiveXSavedFile(const std::string& displayName) {
    DeleteSavedFile(MakerFolder::kActiveXSaved, displayName);
}

void DeleteSavedValues(const std::string& displayName) {
    if (!IsVistaOrLater()) return;
    RegistryKey saved;
    saved.SetRoot(HKEY_CURRENT_USER);
    if (!saved.SetKey(kSavedValuesKey, true)) return;
    for (const std::string& name : SavedValueNames(displayName)) saved.DeleteValue(name);
}

void DeleteSavedValuesOfUser(HKEY userRoot, const std::string& displayName) {
    if (!IsVistaOrLater()) return;
    win::RegKey saved = win::OpenRegKey(userRoot, kSavedValuesKey, KEY_SET_VALUE);
    if (!saved) return;
    for (const std::string& name : SavedValueNames(displayName)) {
        RegDeleteValueA(saved.Get(), name.c_str());
    }
}

void DeleteSavedValuesKeyOfUser(HKEY userRoot) {
    if (IsVistaOrLater()) SHDeleteKeyA(userRoot, kSavedValuesKey);
}

void CleanSavedSettings() {
    if (win::HeldFolderChain saved = HoldMakerFolder(MakerFolder::kActiveXSaved)) {
        win::HeldFolderListing listing;
        for (bool more = listing.First(saved.Innermost()); more; more = listing.Next()) {
            if (listing.IsDots() || listing.IsDirectory()) continue;
            if (!saved.Innermost().HoldsPlainFile(listing.Name(), listing.Attributes())) continue;
            DeleteFileIfNamed(win::JoinPath(saved.Path(), listing.Name()));
        }
    }
    if (IsVistaOrLater()) SHDeleteKeyA(HKEY_CURRENT_USER, kSavedValuesKey);
}

bool DeleteFileIfNamed(const std::wstring& path) {
    std::wstring longPath = win::LongPathForm(path);
    if (longPath.empty()) return false;
    return DeleteFileW(longPath.c_str()) != FALSE;
}

void FlushComponentKeys() {
    const ClassesRoot& machine = kClassesRoots[0];
    const std::pair<HKEY, const char*> changed[] = {
        {machine.root, machine.path},
        {HKEY_LOCAL_MACHINE, kUninstallFolder},
        {HKEY_CURRENT_USER, kSavedValuesKey},
    };
    for (const auto& [root, path] : changed) {
        if (win::RegKey key = win::OpenRegKey(root, path, KEY_QUERY_VALUE)) RegFlushKey(key.Get());
    }
}

FileDeletion DeleteFileNowOrAtRestart(const std::wstring& path) {
    if (DeleteFileIfNamed(path)) return FileDeletion::kDeleted;
    DWORD error = GetLastError();
    bool inUse = error == ERROR_SHARING_VIOLATION;
    if (error == ERROR_ACCESS_DENIED) {
        DWORD attributes = win::AttributesOf(path);
        inUse = attributes != INVALID_FILE_ATTRIBUTES &&
                (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
    }
    if (inUse && win::ScheduleDeletionAtRestart(path)) return FileDeletion::kScheduled;
    return FileDeletion::kFailed;
}

}  // namespace components
