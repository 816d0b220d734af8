/*
 * Puts a set of test components on the machine, reads back what is there and takes everything off
 * again. Install writes each component's module, extra files, Uninstall entry and saved settings,
 * then the shared settings; TracesOf and SharedTracesNow look for the same things later. Both
 * sides build their paths with the same small functions, so a change to one of these moves what is
 * installed and what is looked for together. Names and class identifiers come from the catalogue
 * by slot. RemoveAll does not need to know what was installed, so it can run before a test as well
 * as after it.
 */
#include "tests/program/end_to_end/installed_set.h"

#include <windows.h>
#include <shlwapi.h>

#include "components/catalogue.h"
#include "tests/fixtures/modules/fixture_support.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/process.h"

namespace installed_set {

namespace {

// Has no root in front because SetString and SHDeleteKeyA take it as a handle; TracesOf adds
// "HKLM\\" for the text form. The backslash at the end lets a class identifier follow directly.
constexpr char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr char kClassesKey[] = "HKLM\\SOFTWARE\\Classes\\CLSID\\";
constexpr char kExpireCheckSuffix[] = "_expirecheck";

// Reads a copy of the initial catalogue made on first use, so picks marked in the program's own
// catalogue never show here. The slot is used as an index unchecked and must be a valid one.
const components::ComponentRecord& RecordOf(const Component& component) {
    static const components::ComponentCatalogue catalogue = components::InitialCatalogue();
    return catalogue[component.slot];
}

// Creates the key together with any missing parent keys and overwrites a value that already
// exists.
bool SetString(HKEY root, const std::string& key, const std::string& name,
               const std::string& data) {
    HKEY opened = nullptr;
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // The size counts the terminating zero, as REG_SZ data should: "Hoxa" is stored as 5 bytes.
    LONG status =
        RegSetValueExA(opened, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>(data.size() + 1));
    RegCloseKey(opened);
    return status == ERROR_SUCCESS;
}

// Returns false in every case, so that a caller can note the reason and give up in one statement.
bool Fail(std::string* failure, const std::string& what) {
    if (failure != nullptr) *failure = what;
    return false;
}

// Stops at the first step that fails and leaves the earlier ones in place; RemoveAll clears them.
bool InstallComponent(const Component& component, std::string* failure) {
    const std::string clsid = Clsid(component);
    const std::string name = DisplayName(component);
    const std::vector<std::string> folders = ComponentFolders(component);
    const std::string registered = RegisteredModule(component);

    if (!module_fixtures::InstallModule(component.variant, registered, clsid)) {
        return Fail(failure, "regsvr32 of " + registered);
    }
    for (const std::string& folder : folders) {
        std::string module = folder + "\\" + component.module;
        testing_support::MakeFolders(folder);
        // InstallModule has already dealt with the registered path, so only a further folder gets
        // a plain copy. For slot 3 the module in the Zelk folder is the registered one and the
        // ActiveX folder receives the copy.
        if (module != registered &&
            !CopyFileA(module_fixtures::ModulePath(component.variant).c_str(), module.c_str(),
                       FALSE)) {
            return Fail(failure, "copy to " + module);
        }
        for (const std::string& file : component.otherFiles) {
            if (!testing_support::WriteFileBytes(folder + "\\" + file, "data of " + name)) {
                return Fail(failure, "file " + folder + "\\" + file);
            }
        }
    }

    const std::string entry = kUninstallKey + clsid;
    // A registered-only component has no folder of its own, so its entry names the Hoxa folder
    // instead.
    const std::string location = folders.empty() ? HoxaRoot() : folders.front();
    bool listed = SetString(HKEY_LOCAL_MACHINE, entry, "DisplayName", name) &&
                  SetString(HKEY_LOCAL_MACHINE, entry, "Publisher", "Hoxa") &&
                  SetString(HKEY_LOCAL_MACHINE, entry, "InstallLocation", location) &&
                  SetString(HKEY_LOCAL_MACHINE, entry, "DisplayIcon", registered) &&
                  SetString(HKEY_LOCAL_MACHINE, entry, "UninstallString",
                            "\"" + HoxaRoot() + "\\Uninstall\\HoxaUninst.exe\" /clsid " + clsid);
    if (!listed) return Fail(failure, "Uninstall entry of " + name);

    const std::string saved = SavedName(component);
    bool settings =
        testing_support::WriteFileBytes(ZelkSaved() + "\\" + saved, "zelk " + name) &&
        testing_support::WriteFileBytes(ActiveXSaved() + "\\" + saved, "ax " + name) &&
        SetString(HKEY_CURRENT_USER, kSavedValuesKey, saved, "1") &&
        SetString(HKEY_CURRENT_USER, kSavedValuesKey, saved + kExpireCheckSuffix, "20260101");
    if (!settings) return Fail(failure, "saved settings of " + name);
    return true;
}

}  // namespace

// The removal tests count on these slots, places and file names: their expected log lines and
// progress bounds (such as 13 for the whole set) follow from them and must change along with the
// set.
const std::vector<Component>& DemoSet() {
    // File names sort the same with and without letter case, so the log's
    // order does not hang on how the file system compares names.
    static const std::vector<Component> set = {
        {0, Place::kZelk, "ok", "HoxaKeyboard.dll", {"Keyboard.dat", "Lang\\Ko.res"}},
        {1, Place::kActiveX, "false", "HoxaCert.ocx", {"HoxaCert.cfg"}},
        {3, Place::kBothFolders, "ok", "HoxaDown.dll", {"Readme.txt"}},
        {8, Place::kRegisteredOnly, "ok", "HoxaPlayer.dll", {}},
        {12, Place::kZelk, "no_unregister", "HoxaToolbar.dll", {}},
        {17, Place::kActiveX, "ok", "HoxaUpdate.dll", {"Update.ini"}},
    };
    return set;
}

std::string DisplayName(const Component& component) { return RecordOf(component).displayName; }

std::string Clsid(const Component& component) { return RecordOf(component).clsid; }

// Each space becomes one underscore and nothing else changes: "Hoxa 툴바" gives "Hoxa_툴바".
std::string SavedName(const Component& component) {
    std::string name = DisplayName(component);
    for (char& c : name) {
        if (c == ' ') c = '_';
    }
    return name;
}

std::string HoxaRoot() { return testing_support::ProgramFilesFolder() + "\\Hoxa"; }
std::string ZelkModules() { return HoxaRoot() + "\\Zelk\\modules"; }
std::string ActiveXModules() { return HoxaRoot() + "\\HoxaActiveX\\modules"; }
std::string ZelkSaved() { return HoxaRoot() + "\\Zelk\\setting\\saved"; }
std::string ActiveXSaved() { return HoxaRoot() + "\\HoxaActiveX\\setting\\saved"; }

// The Zelk folder comes first when there are two. RegisteredModule and InstallLocation take the
// first folder, so the order decides which copy is registered.
std::vector<std::string> ComponentFolders(const Component& component) {
    const std::string clsid = Clsid(component);
    switch (component.place) {
        case Place::kZelk:
            return {ZelkModules() + "\\" + clsid};
        case Place::kActiveX:
            return {ActiveXModules() + "\\" + clsid};
        case Place::kBothFolders:
            return {ZelkModules() + "\\" + clsid, ActiveXModules() + "\\" + clsid};
        case Place::kRegisteredOnly:
            break;
    }
    return {};
}

// Without a component folder the module lies in the Common folder under the Hoxa root, outside
// both module folders.
std::string RegisteredModule(const Component& component) {
    std::vector<std::string> folders = ComponentFolders(component);
    if (folders.empty()) return HoxaRoot() + "\\Common\\" + component.module;
    return folders.front() + "\\" + component.module;
}

std::string SharedZelkFile() { return ZelkSaved() + "\\Common.dat"; }
std::string SharedActiveXFile() { return ActiveXSaved() + "\\Common.dat"; }
std::string ForeignFolder() { return ZelkModules() + "\\{11111111-2222-3333-4444-555555555555}"; }

// The shared settings come last and are written even for an empty list. After a failure the
// machine holds a partly installed set.
bool Install(const std::vector<Component>& components, std::string* failure) {
    for (const Component& component : components) {
        if (!InstallComponent(component, failure)) return false;
    }
    bool shared = testing_support::WriteFileBytes(SharedZelkFile(), "shared zelk") &&
                  testing_support::WriteFileBytes(SharedActiveXFile(), "shared activex") &&
                  SetString(HKEY_CURRENT_USER, kSavedValuesKey, kSharedValue, "on") &&
                  testing_support::WriteFileBytes(ForeignFolder() + "\\Other.dll", "other");
    return shared || Fail(failure, "shared settings");
}

// Unregistering needs the module file, so it has to come before the folder tree is deleted.
// Modules that are not there are skipped, which lets this run on a machine with nothing installed.
void RemoveAll() {
    // Unregistering first lets each module fixture drop its own record.
    for (const Component& component : DemoSet()) {
        std::string module = RegisteredModule(component);
        if (testing_support::FileExists(module)) {
            testing_support::RunCommand("regsvr32.exe /u /s \"" + module + "\"");
        }
    }
    testing_support::RemoveTree(HoxaRoot());
    module_fixtures::DeleteRegistrationRecords();
    SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\AppDataLow\\Software\\Hoxa");
    // Goes through the whole catalogue and not just the demo set, so entries of other components
    // are cleared as well.
    for (const components::ComponentRecord& record : components::InitialCatalogue()) {
        // With an empty identifier the path below would be the Uninstall key itself, and the whole
        // list of installed programs would be deleted.
        if (record.clsid.empty()) continue;
        module_fixtures::DeleteClassKey(record.clsid);
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, (kUninstallKey + record.clsid).c_str());
    }
    for (const char* companion : components::kCompanionClsids) {
        module_fixtures::DeleteClassKey(companion);
    }
}

// Not the opposite of AllGone: a component that is half removed fails both. For a registered-only
// component 0 of 0 folders counts as present.
bool Traces::AllPresent() const {
    return filesPresent == filesSeeded && foldersPresent == foldersSeeded && classKey &&
           uninstallEntry && zelkSavedFile && activexSavedFile && savedValue && expireCheckValue;
}

bool Traces::AllGone() const {
    return filesPresent == 0 && foldersPresent == 0 && !classKey && !uninstallEntry &&
           !zelkSavedFile && !activexSavedFile && !savedValue && !expireCheckValue;
}

// Gives one line for failure messages, with + for present and - for missing, such as "files 1/3
// folders 1/1 class- uninstall+" and so on.
std::string Traces::Describe() const {
    auto flag = [](const char* name, bool on) { return std::string(name) + (on ? "+ " : "- "); };
    return "files " + std::to_string(filesPresent) + "/" + std::to_string(filesSeeded) +
           " folders " + std::to_string(foldersPresent) + "/" + std::to_string(foldersSeeded) +
           " " + flag("class", classKey) + flag("uninstall", uninstallEntry) +
           flag("zelk-saved", zelkSavedFile) + flag("ax-saved", activexSavedFile) +
           flag("value", savedValue) + flag("expirecheck", expireCheckValue);
}

// The seeded counts follow from the component's description, the present counts from the disk.
// Slot 0 gives 3 files in 1 folder; slot 3 gives 4 files in 2 folders, as its module and text file
// count once per folder.
Traces TracesOf(const Component& component) {
    Traces traces;
    std::vector<std::string> folders = ComponentFolders(component);
    // A registered-only component has just its module to look for, and no folder.
    if (folders.empty()) {
        traces.filesSeeded = 1;
        traces.filesPresent = testing_support::FileExists(RegisteredModule(component)) ? 1 : 0;
    }
    for (const std::string& folder : folders) {
        ++traces.foldersSeeded;
        if (testing_support::FolderExists(folder)) ++traces.foldersPresent;
        std::vector<std::string> files = component.otherFiles;
        files.push_back(component.module);
        for (const std::string& file : files) {
            ++traces.filesSeeded;
            if (testing_support::FileExists(folder + "\\" + file)) ++traces.filesPresent;
        }
    }
    const std::string clsid = Clsid(component);
    const std::string saved = SavedName(component);
    const std::string valuesKey = std::string("HKCU\\") + kSavedValuesKey;
    traces.classKey = testing_support::RegKeyExists(kClassesKey + clsid);
    traces.uninstallEntry =
        testing_support::RegKeyExists(std::string("HKLM\\") + kUninstallKey + clsid);
    traces.zelkSavedFile = testing_support::FileExists(ZelkSaved() + "\\" + saved);
    traces.activexSavedFile = testing_support::FileExists(ActiveXSaved() + "\\" + saved);
    traces.savedValue = testing_support::RegValueExists(valuesKey, saved);
    traces.expireCheckValue =
        testing_support::RegValueExists(valuesKey, saved + kExpireCheckSuffix);
    return traces;
}

// Kept apart from TracesOf because these settings can rightly stay or go whatever happens to a
// single component.
SharedTraces SharedTracesNow() {
    SharedTraces traces;
    traces.zelkFile = testing_support::FileExists(SharedZelkFile());
    traces.activexFile = testing_support::FileExists(SharedActiveXFile());
    traces.value =
        testing_support::RegValueExists(std::string("HKCU\\") + kSavedValuesKey, kSharedValue);
    return traces;
}

}  // namespace installed_set
