/*
 * Removes the registry keys, saved values and saved files that belong to a component. Registry
 * entries are found by class identifier, saved settings by the name SavedName makes, so files and
 * values share one spelling. File deletions here pass through DeleteFileIfNamed, which refuses a
 * path that is not full. DeleteClsidKey hands back the module path because the registration that
 * held it is being deleted.
 */
#include "components/cleanup.h"

#include <shlwapi.h>

#include <array>
#include <cstring>

#include "components/class_registration.h"
#include "components/install_locations.h"
#include "components/registry_key.h"
#include "components/windows_version.h"
#include "win/file_finder.h"
#include "win/module.h"
#include "win/registry.h"

namespace components {

namespace {

// Relative to HKEY_CLASSES_ROOT, unlike ClassKeyPath, which starts below the machine root.
constexpr char kClassesPrefix[] = "CLSID\\";
constexpr char kServerSuffix[] = "\\InprocServer32";
constexpr char kUninstallFolder[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr char kSavedValuesKey[] = "Software\\AppDataLow\\Software\\Hoxa\\HoxaActiveX\\saved";
constexpr char kZelkSavedFolder[] = "\\Hoxa\\Zelk\\setting\\saved\\";
constexpr char kActiveXSavedFolder[] = "\\Hoxa\\HoxaActiveX\\setting\\saved\\";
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

// For "Hoxa 툴바" and the Zelk folder the path is the program files root followed by
// "\Hoxa\Zelk\setting\saved\Hoxa_툴바".
void DeleteSavedFile(const char* folderBelowRoot, const std::string& displayName) {
    std::string root = ExpandProgramFiles();
    if (root.empty()) return;
    std::string path = root + folderBelowRoot + SavedName(displayName);
    DeleteFileIfNamed(path.c_str());
}

}  // namespace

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
    std::string classKey = kClassesPrefix + clsid;
    std::string serverKey = classKey + kServerSuffix;
    std::string modulePath;
    if (win::RegKey server =
            win::OpenRegKey(HKEY_CLASSES_ROOT, serverKey.c_str(), MAXIMUM_ALLOWED)) {
        // Must come before the deletions below, which can remove the very value it reads. When the
        // server key does not open, the returned path stays empty.
        modulePath = ReadMachineModulePath(clsid);
        RegDeleteValueA(server.Get(), "");
        RegDeleteValueA(server.Get(), "ThreadingModel");
    }
    // Runs even when the server key was missing, and takes the subkeys too, which RegDeleteKeyA
    // would refuse to do on NT systems.
    SHDeleteKeyA(HKEY_CLASSES_ROOT, classKey.c_str());
    return modulePath;
}

void DeleteUninstallEntry(const std::string& clsid) {
    if (clsid.empty()) return;
    std::string entryKey = kUninstallFolder + clsid;
    if (win::RegKey entry =
            win::OpenRegKey(HKEY_LOCAL_MACHINE, entryKey.c_str(), MAXIMUM_ALLOWED)) {
        // The values go first, so that an entry whose key cannot be deleted can still lose its
        // name and uninstall command.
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
    DeleteSavedFile(kZelkSavedFolder, displayName);
}

void DeleteActiveXSavedFile(const std::string& displayName) {
    DeleteSavedFile(kActiveXSavedFolder, displayName);
}

void DeleteSavedValues(const std::string& displayName) {
    if (!IsVistaOrLater()) return;
    std::string name = SavedName(displayName);
    RegistryKey saved;
    saved.SetRoot(HKEY_CURRENT_USER);
    if (!saved.SetKey(kSavedValuesKey, true)) return;
    saved.DeleteValue(name);
    // For "Hoxa 툴바" the two values are "Hoxa_툴바" and "Hoxa_툴바_expirecheck".
    saved.DeleteValue(name + kExpireCheckSuffix);
}

void CleanSavedSettings() {
    // Without a root the folder would be looked for below the current drive's root.
    std::string root = ExpandProgramFiles();
    if (!root.empty()) {
        std::string folder = root + kActiveXSavedFolder;
        win::FileFinder finder;
        for (bool more = finder.First(folder + "*.*"); more; more = finder.Next()) {
            if (finder.IsDots() || finder.IsDirectory()) continue;
            // The finder gives bare names, so the folder is put back in front to make the full
            // path that DeleteFileIfNamed requires.
            DeleteFileIfNamed((folder + finder.Name()).c_str());
        }
    }
    // Outside the root check, since the key does not depend on the folder. It drops the saved
    // values of all components, where DeleteSavedValues drops one component's pair.
    if (IsVistaOrLater()) SHDeleteKeyA(HKEY_CURRENT_USER, kSavedValuesKey);
}

bool DeleteFileIfNamed(const char* path) {
    // The null test must stay first, as the next one reads the path's first character.
    if (path == nullptr || path[0] == '\0' || !win::IsFullPath(path)) return false;
    return DeleteFileA(path) != FALSE;
}

}  // namespace components
