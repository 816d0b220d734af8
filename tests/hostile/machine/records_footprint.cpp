/*
 * Builds the list of browser and Windows records that a removal may take, by reading the
 * catalogue's picks and the live registry. For a picked component it gathers folders, classes and
 * module paths, follows what the download record and class keys name, and then matches the
 * shared-file lists against the modules found. Paths are compared only in the form Comparable
 * gives them. The Allowances collector turns findings into entries, which are handed over once at
 * the end. It must run after the picks are set and before the removal, because it reads the very
 * keys that the removal deletes.
 */
#include "tests/hostile/machine/records_footprint.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "components/catalogue.h"
#include "tests/hostile/machine/machine_state.h"
#include "tests/support/removal_harness.h"

namespace hostile {

namespace {

using Source = Allowance::Source;
using Effect = Allowance::Effect;

// The paths below are relative to Software: this prefix names them in allowances, while registry
// reads put "SOFTWARE\" before them.
constexpr char kMachineSoftware[] = "HKLM\\Software\\";
constexpr char kDistributionUnits[] = "Microsoft\\Code Store Database\\Distribution Units\\";
constexpr char kSharedDlls[] = "Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
constexpr char kModuleUsage[] = "Microsoft\\Windows\\CurrentVersion\\ModuleUsage";
constexpr const char* kPolicies[] = {
    "Microsoft\\Internet Explorer\\Low Rights\\ElevationPolicy",
    "Microsoft\\Internet Explorer\\Low Rights\\DragDrop",
};

// Changes only A to Z, so the result does not depend on the locale and bytes above 0x7F stay as
// they are.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

// A recorded path as a comparable one: environment strings expanded, "\" for
// "/", no trailing separator, lower case.
std::string Comparable(const std::string& recorded) {
    char buffer[4096] = {};
    DWORD size = ExpandEnvironmentStringsA(recorded.c_str(), buffer, sizeof(buffer));
    // The returned size counts the terminator; 0 is a failure and more than the buffer means the
    // text did not fit, so the recorded string is used unexpanded.
    std::string path = size == 0 || size > sizeof(buffer) ? recorded : std::string(buffer);
    std::replace(path.begin(), path.end(), '/', '\\');
    while (path.size() > 3 && path.back() == '\\') path.pop_back();
    return Lower(path);
}

// The path must already be in Comparable's form; only the folder is converted here. The separator
// check keeps "c:\a\bc" from counting as below "c:\a\b", and the folder itself is not below
// itself.
bool IsBelow(const std::string& path, const std::string& folder) {
    std::string base = Comparable(folder);
    return path.size() > base.size() && path.compare(0, base.size(), base) == 0 &&
           path[base.size()] == '\\';
}

// Reads the key's default value unless a name is given. A missing key or value, a type other than
// the two string types, or data longer than 2047 bytes all give an empty string, which callers
// take as "nothing recorded".
std::string DefaultString(HKEY root, const std::string& path, const char* name = "") {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return {};
    char buffer[2048] = {};
    // One byte is held back from the zeroed buffer, so a value stored without a terminator still
    // ends.
    DWORD size = sizeof(buffer) - 1;
    DWORD type = 0;
    LONG result =
        RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
    return buffer;
}

// Lists the key's value names when values is true, its subkey names otherwise; a key that cannot
// be opened gives an empty list.
std::vector<std::string> Names(HKEY root, const std::string& path, bool values) {
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
    for (DWORD index = 0;; ++index) {
        char name[2048];
        // The call overwrites size with the length of the name, so it is set afresh for each
        // index.
        DWORD size = sizeof(name);
        LONG result =
            values ? RegEnumValueA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr)
                   : RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (result != ERROR_SUCCESS) break;
        names.emplace_back(name, size);
    }
    RegCloseKey(key);
    return names;
}

// Collects the allowances. Every entry is kMayGo, which permits a loss without demanding it, so a
// record may be listed here whether or not it exists. Machine entries are made for the 32-bit view
// alone.
class Allowances {
public:
    void MachineKey(const std::string& path, const std::string& why) {
        out_.push_back({RegistryEntry(32, kMachineSoftware + path), 0, true, Effect::kMayGo,
                        Source::kComponent, why});
    }
    void MachineValue(const std::string& path, const std::string& name, const std::string& why) {
        out_.push_back({ValueEntry(32, kMachineSoftware + path, name), 0, false, Effect::kMayGo,
                        Source::kComponent, why});
    }
    // HKEY_CURRENT_USER\Software: both views show the same key.
    void UserKey(const std::string& path, const std::string& why) {
        for (int view : {32, 64}) {
            out_.push_back({RegistryEntry(view, CurrentUserRoot() + "\\Software\\" + path), 0, true,
                            Effect::kMayGo, Source::kComponent, why});
        }
    }
    void UserValue(const std::string& path, const std::string& name, const std::string& why) {
        for (int view : {32, 64}) {
            out_.push_back({ValueEntry(view, CurrentUserRoot() + "\\Software\\" + path, name), 0,
                            false, Effect::kMayGo, Source::kComponent, why});
        }
    }
    void File(const std::string& path, const std::string& why) {
        out_.push_back({FileEntry(path), 0, false, Effect::kMayGo, Source::kComponent, why});
    }
    // Moves the list out, so it is the last call made on the collector.
    std::vector<Allowance> Take() { return std::move(out_); }

private:
    std::vector<Allowance> out_;
};

}  // namespace

std::vector<Allowance> BrowserRecordAllowances() {
    Allowances allow;
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    const std::string downloads = std::string(windows) + "\\Downloaded Program Files";
    const components::ComponentCatalogue& catalogue = components::TheCatalogue();
    bool anyPicked = false;
    for (const components::ComponentRecord& record : catalogue) {
        // An empty clsid must not get through: the paths below end in it, so they would name the
        // parent keys, such as the whole Distribution Units key, and allow every program's records
        // to go.
        if (record.selected == 0 || record.clsid.empty()) continue;
        anyPicked = true;
        const std::string& name = record.displayName;
        std::vector<std::string> folders = {removal_tests::ZelkModules() + "\\" + record.clsid,
                                            removal_tests::ActiveXModules() + "\\" + record.clsid};
        // Module paths in Comparable's form. The class loop adds to them, and isModule searches
        // them afterwards.
        std::vector<std::string> modules;
        if (!record.modulePath.empty()) modules.push_back(Comparable(record.modulePath));
        std::vector<std::string> classes = {record.clsid};
        // The companions have no record of their own here: they go with the owner's pick and share
        // its folders and display name.
        if (record.clsid == catalogue[components::kCompanionOwnerSlot].clsid) {
            classes.insert(classes.end(), components::kCompanionClsids.begin(),
                           components::kCompanionClsids.end());
        }
        for (const std::string& clsid : classes) {
            const std::string unit = std::string(kDistributionUnits) + clsid;
            allow.MachineKey(unit, name + ": its download record");
            // The files are recorded as value names, not as value data.
            std::vector<std::string> files =
                Names(HKEY_LOCAL_MACHINE, "SOFTWARE\\" + unit + "\\Contains\\Files", true);
            // Without an INF this adds an empty string, which lies below no folder and so drops
            // out in the loop.
            files.push_back(DefaultString(HKEY_LOCAL_MACHINE,
                                          "SOFTWARE\\" + unit + "\\DownloadInformation", "INF"));
            for (const std::string& file : files) {
                std::string path = Comparable(file);
                // A download record can also name files elsewhere, for example in the system
                // folder; those get no allowance.
                bool ours = IsBelow(path, downloads);
                for (const std::string& folder : folders) ours = ours || IsBelow(path, folder);
                if (ours) allow.File(path, name + ": a file its download record names");
            }
            allow.UserKey("Microsoft\\Windows\\CurrentVersion\\Ext\\Stats\\" + clsid,
                          name + ": its add-on statistics");
            allow.UserKey("Microsoft\\Windows\\CurrentVersion\\Ext\\Settings\\" + clsid,
                          name + ": its add-on settings");
            allow.MachineKey("Microsoft\\Windows\\CurrentVersion\\Ext\\PreApproved\\" + clsid,
                             name + ": its pre-approval");
            allow.MachineKey(
                "Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\" + clsid,
                name + ": its helper object record");
            // Only the value named by the clsid is allowed; the Toolbar key holds other add-ons'
            // values too.
            allow.MachineValue("Microsoft\\Internet Explorer\\Toolbar", clsid,
                               name + ": its toolbar place");
            allow.UserValue("Microsoft\\Internet Explorer\\Toolbar\\WebBrowser", clsid,
                            name + ": its toolbar place");
            const std::string classKey = "SOFTWARE\\Classes\\CLSID\\" + clsid;
            // Read for the companions as well, so their registered modules count in the
            // shared-file lists below.
            std::string module = DefaultString(HKEY_LOCAL_MACHINE, classKey + "\\InprocServer32");
            if (!module.empty()) modules.push_back(Comparable(module));
            for (const char* pointer : {"\\ProgID", "\\VersionIndependentProgID"}) {
                std::string machine = DefaultString(HKEY_LOCAL_MACHINE, classKey + pointer);
                // An empty name would turn the path into "Classes\" and allow all classes, hence
                // the check here and on the user's ProgID and the type library.
                if (!machine.empty()) {
                    allow.MachineKey("Classes\\" + machine, name + ": a ProgID of its class");
                }
                std::string user = DefaultString(HKEY_CURRENT_USER,
                                                 "Software\\Classes\\CLSID\\" + clsid + pointer);
                if (!user.empty())
                    allow.UserKey("Classes\\" + user, name + ": a ProgID of its class");
            }
            std::string library = DefaultString(HKEY_LOCAL_MACHINE, classKey + "\\TypeLib");
            if (!library.empty()) {
                allow.MachineKey("Classes\\TypeLib\\" + library, name + ": its type library");
            }
        }
        // Both sides are in Comparable's form, so differences in case, slashes or environment
        // strings do not hide a match. A file inside a component folder counts even if it was
        // never registered.
        auto isModule = [&](const std::string& recorded) {
            std::string path = Comparable(recorded);
            bool ours = std::find(modules.begin(), modules.end(), path) != modules.end();
            for (const std::string& folder : folders) ours = ours || IsBelow(path, folder);
            return ours;
        };
        for (const std::string& value :
             Names(HKEY_LOCAL_MACHINE, std::string("SOFTWARE\\") + kSharedDlls, true)) {
            if (isModule(value))
                allow.MachineValue(kSharedDlls, value, name + ": a shared-file count");
        }
        // Key names cannot hold a backslash, so paths are kept here with "/": "C:/Windows/x.ocx"
        // is compared as "c:\windows\x.ocx". The allowance uses the key name as it was read.
        for (const std::string& key :
             Names(HKEY_LOCAL_MACHINE, std::string("SOFTWARE\\") + kModuleUsage, false)) {
            if (isModule(key)) {
                allow.MachineKey(std::string(kModuleUsage) + "\\" + key,
                                 name + ": a module's list of clients");
            }
        }
    }
    // With nothing picked, no policy may go either.
    if (!anyPicked) return allow.Take();
    // Which policies go depends on what the removal leaves of the maker's
    // folders: any of those that name a folder in them may.
    const std::string maker = removal_tests::HoxaRoot();
    for (const char* policies : kPolicies) {
        for (const std::string& key :
             Names(HKEY_LOCAL_MACHINE, std::string("SOFTWARE\\") + policies, false)) {
            // A policy without an AppPath gives an empty path, which matches nothing.
            std::string path = Comparable(DefaultString(
                HKEY_LOCAL_MACHINE, std::string("SOFTWARE\\") + policies + "\\" + key, "AppPath"));
            // IsBelow leaves out the folder itself, so a policy for the maker's root needs the
            // equality test.
            if (path == Comparable(maker) || IsBelow(path, maker)) {
                allow.MachineKey(std::string(policies) + "\\" + key,
                                 "a browser policy for a folder of the maker's");
            }
        }
    }
    return allow.Take();
}

}  // namespace hostile
