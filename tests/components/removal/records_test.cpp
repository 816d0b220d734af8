// What the browser and Windows keep about a removed control: its download
// record and the files it names, its add-on records, the keys its class key
// pointed to, the shared-file records of its modules and the browser's
// elevation policies for its folders. A removal clears exactly the picked
// components' records, each with a log line, and leaves everything else byte
// for byte, kill bits included.
#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "components/browser_records.h"
#include "components/catalogue.h"
#include "tests/fixtures/modules/fixture_support.h"
#include "tests/support/file_holder.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/process.h"
#include "tests/support/removal_harness.h"

namespace {

using namespace removal_tests;
using testing_support::RegKeyExists;
using testing_support::RegValueExists;
using testing_support::WriteFileBytes;

using Snapshot = std::map<std::string, std::string>;

// Registry paths without their root. The ones spelled "Software" are used under HKEY_CURRENT_USER
// and the ones spelled "SOFTWARE" under HKEY_LOCAL_MACHINE. Snapshot entries are looked up by
// exact text in Erase, so the spelling here has to match the one the snapshots are taken with.
const char kDistributionUnits[] = "SOFTWARE\\Microsoft\\Code Store Database\\Distribution Units";
const char kUserStats[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Ext\\Stats";
const char kUserSettings[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Ext\\Settings";
const char kPreApproved[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Ext\\PreApproved";
const char kHelperObjects[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects";
const char kMachineToolbar[] = "SOFTWARE\\Microsoft\\Internet Explorer\\Toolbar";
const char kUserToolbar[] = "Software\\Microsoft\\Internet Explorer\\Toolbar\\WebBrowser";
const char kKillBits[] = "SOFTWARE\\Microsoft\\Internet Explorer\\ActiveX Compatibility";
const char kSharedDlls[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
const char kModuleUsage[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\ModuleUsage";
const char kElevation[] = "SOFTWARE\\Microsoft\\Internet Explorer\\Low Rights\\ElevationPolicy";
const char kDragDrop[] = "SOFTWARE\\Microsoft\\Internet Explorer\\Low Rights\\DragDrop";
const char kMachineClasses[] = "SOFTWARE\\Classes";

// A class that is never picked, so its records must survive each removal it is set up for.
const char kStranger[] = "{0D15EA5E-0000-4000-8000-0000000B0A7D}";
// Classes of slots 0 and 1 both point to this library. Slot 1 stays, so the library key has to
// stay as well, even though its file is slot 0's module.
const char kSharedLibrary[] = "{5A1B0000-0000-4000-8000-00000000117B}";
// Named by a single class in each test that uses it, so it goes with that class. The last fixture
// test reuses it for slot 0.
const char kSevenLibrary[] = "{5A1B0000-0000-4000-8000-00000000777B}";
// Each policy name stands for one state of the folder its policy points to after the removal:
// gone, still holding other files, emptied, held by a foreign file, belonging to an unpicked
// component, or another maker's. The first and third are expected to go, the others to stay.
const char kGonePolicy[] = "{9E1E0000-0000-4000-8000-000000000001}";
const char kFullFolderPolicy[] = "{9E1E0000-0000-4000-8000-000000000002}";
const char kEmptiedDragDrop[] = "{9E1E0000-0000-4000-8000-000000000003}";
const char kHeldFolderPolicy[] = "{9E1E0000-0000-4000-8000-000000000004}";
const char kUnpickedPolicy[] = "{9E1E0000-0000-4000-8000-000000000005}";
const char kStrangerPolicy[] = "{9E1E0000-0000-4000-8000-000000000006}";

// The log line for a deletion is the full path or key followed directly by this text. The tests
// compare whole lines, so a changed space or particle makes the counts zero.
const char kDeleted[] = "의 삭제 성공";
// Stands between the key and the value name in a log line, spaces included, when a single value
// was deleted.
const char kValueOf[] = " 값 ";

// Returns a reference into the shared catalogue, so setting selected or modulePath through it
// changes what the worker run and later reads of the slot see. The fixture resets the component
// state before and after each test for that reason.
components::ComponentRecord& Slot(int slot) { return components::TheCatalogue()[slot]; }
std::string Clsid(int slot) { return Slot(slot).clsid; }
std::string Companion() { return components::kCompanionClsids[0]; }

// The buffer starts zeroed, so a failed call gives an empty string instead of stray bytes. Windows
// returns the path without a closing backslash unless it is a drive's root, which is why Downloads
// adds its own.
std::string WindowsFolder() {
    char buffer[MAX_PATH] = {};
    GetWindowsDirectoryA(buffer, MAX_PATH);
    return buffer;
}
std::string Downloads() { return WindowsFolder() + "\\Downloaded Program Files"; }

// Full root names, as the removal's log lines and the left-over lists show them. The existence
// checks take the short "HKLM\" and "HKCU\" forms, so the two must not be mixed.
std::string Machine(const std::string& path) { return "HKEY_LOCAL_MACHINE\\" + path; }
std::string User(const std::string& path) { return "HKEY_CURRENT_USER\\" + path; }
std::string Under(const char* parent, const std::string& name) {
    return std::string(parent) + "\\" + name;
}

// RegCreateKeyExA makes missing parent keys too, so callers can write straight to a deep key such
// as one ending in "\iexplore". The handle is closed before the status is judged, so a failed
// write does not leak it.
bool SetRegDword(HKEY root, const std::string& key, const std::string& name, DWORD data) {
    HKEY opened = nullptr;
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    LONG status = RegSetValueExA(opened, name.c_str(), 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&data), sizeof(data));
    RegCloseKey(opened);
    return status == ERROR_SUCCESS;
}

// Writes the records as the browser's code download, the browser itself and
// the maker's installers write them, and remembers each so that it can take
// them away again.
class RecordsInstaller {
public:
    // Runs when the test body ends, before the fixture's TearDown. Results are ignored because a
    // passing removal has already taken many of these records, and deleting something absent does
    // no harm here.
    ~RecordsInstaller() {
        for (const auto& [root, key] : keys_) SHDeleteKeyA(root, key.c_str());
        for (const auto& [key, name] : machineValues_) {
            SHDeleteValueA(HKEY_LOCAL_MACHINE, key.c_str(), name.c_str());
        }
        for (const auto& [key, name] : userValues_) {
            SHDeleteValueA(HKEY_CURRENT_USER, key.c_str(), name.c_str());
        }
        for (const std::string& file : files_) {
            // DeleteFileA refuses a read-only file, so the attributes are reset first.
            SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(file.c_str());
        }
        for (const std::string& link : links_) module_fixtures::RemoveSymbolicLink(link);
        // Newest folder first, so a folder made inside another goes before its parent.
        // RemoveDirectoryA fails on a folder that still holds something, so files and links have
        // to be gone by now, and a folder with foreign content is left alone.
        for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder) {
            RemoveDirectoryA(folder->c_str());
        }
    }

    // The code download: the distribution unit with its INF and the files it
    // installed; those in the downloads folder are written there.
    bool CodeDownload(const std::string& clsid, const std::string& inf,
                      const std::vector<std::string>& files) {
        std::string unit = Under(kDistributionUnits, clsid);
        // Remembered before the first write, so a unit that is only half written is still taken
        // away. The sub-keys need no entry of their own, since SHDeleteKeyA deletes the whole
        // tree.
        Key(HKEY_LOCAL_MACHINE, unit);
        bool ok = SetRegString(HKEY_LOCAL_MACHINE, unit, "", clsid) &&
                  SetRegString(HKEY_LOCAL_MACHINE, unit, "Installer", "MSICD") &&
                  SetRegString(HKEY_LOCAL_MACHINE, unit + "\\DownloadInformation", "CODEBASE",
                               "http://example.invalid/control.cab") &&
                  SetRegString(HKEY_LOCAL_MACHINE, unit + "\\DownloadInformation", "INF", inf) &&
                  SetRegString(HKEY_LOCAL_MACHINE, unit + "\\InstalledVersion", "", "1,0,0,1");
        for (const std::string& file : files) {
            // Each file is a value name with empty data, so the path is kept exactly as recorded,
            // slashes and letter case included. After one failure the short circuit skips the
            // remaining writes. An empty list leaves Contains\Files unwritten.
            ok = ok && SetRegString(HKEY_LOCAL_MACHINE, unit + "\\Contains\\Files", file, "");
        }
        return ok;
    }

    bool DownloadedFile(const std::string& name, const std::string& bytes) {
        return File(Downloads() + "\\" + name, bytes);
    }
    // A file anywhere, and the folder it makes for it, taken away again.
    bool File(const std::string& path, const std::string& bytes) {
        std::string folder = path.substr(0, path.find_last_of('\\'));
        // Has to be asked before the write, which would make the folder and hide that it was new.
        // With "...\hoxa_sub\deep.dll" and no hoxa_sub yet, hoxa_sub is remembered; a second file
        // in it finds the folder there and adds nothing. A folder that existed before is never
        // removed.
        if (GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES)
            folders_.push_back(folder);
        files_.push_back(path);
        return WriteFileBytes(path, bytes);
    }
    bool Link(const std::string& target, const std::string& link) {
        // Remembered before it is made, so a failure in between cannot leave a link behind. The
        // link itself is taken away later, not the folder it leads to.
        links_.push_back(link);
        return module_fixtures::MakeSymbolicLink(target, link);
    }

    // What the browser writes once the control ran and was shown as an add-on.
    bool BrowserUse(const std::string& clsid) {
        Key(HKEY_CURRENT_USER, Under(kUserStats, clsid));
        Key(HKEY_CURRENT_USER, Under(kUserSettings, clsid));
        Key(HKEY_LOCAL_MACHINE, Under(kPreApproved, clsid));
        Key(HKEY_LOCAL_MACHINE, Under(kHelperObjects, clsid));
        // The pair of key and value name goes into the value lists, not into keys_, because
        // deleting the toolbar key would take other controls' bands with it.
        machineValues_.emplace_back(kMachineToolbar, clsid);
        userValues_.emplace_back(kUserToolbar, clsid);
        return SetRegDword(HKEY_CURRENT_USER, Under(kUserStats, clsid) + "\\iexplore", "Count",
                           7) &&
               SetRegString(HKEY_CURRENT_USER, Under(kUserStats, clsid) + "\\iexplore", "Type",
                            "ActiveX") &&
               SetRegDword(HKEY_CURRENT_USER, Under(kUserSettings, clsid), "Flags", 1) &&
               SetRegString(HKEY_LOCAL_MACHINE, Under(kPreApproved, clsid), "", "") &&
               SetRegDword(HKEY_LOCAL_MACHINE, Under(kHelperObjects, clsid), "NoExplorer", 1) &&
               SetRegString(HKEY_LOCAL_MACHINE, kMachineToolbar, clsid, "") &&
               SetRegString(HKEY_CURRENT_USER, kUserToolbar, clsid, "band");
    }

    // A kill bit is a ban on the class and not a trace of its installation, so the tests write it
    // for picked and unpicked classes alike and expect it to stay for both.
    bool KillBit(const std::string& clsid) {
        Key(HKEY_LOCAL_MACHINE, Under(kKillBits, clsid));
        return SetRegDword(HKEY_LOCAL_MACHINE, Under(kKillBits, clsid), "Compatibility Flags",
                           0x400);
    }

    // The class key's pointers and the ProgID keys, each naming its class.
    bool ProgId(const std::string& name, const std::string& namedClsid) {
        std::string key = Under(kMachineClasses, name);
        Key(HKEY_LOCAL_MACHINE, key);
        return SetRegString(HKEY_LOCAL_MACHINE, key, "", name + " control") &&
               SetRegString(HKEY_LOCAL_MACHINE, key + "\\CLSID", "", namedClsid);
    }
    // Writes the pointer from the class key and remembers nothing for the destructor, so the class
    // key must be cleared by other means. For kStranger, TearDown does that.
    bool ClassPoints(const std::string& clsid, const char* subkey, const std::string& target) {
        return SetRegString(HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\" + subkey, "", target);
    }
    // The file path sits below version, language and platform sub-keys, as COM lays out a type
    // library. Remembering the library's top key is enough to take the whole tree away.
    bool TypeLibrary(const std::string& library, const std::string& file) {
        std::string key = Under(kMachineClasses, "TypeLib\\" + library);
        Key(HKEY_LOCAL_MACHINE, key);
        return SetRegString(HKEY_LOCAL_MACHINE, key + "\\1.0", "", "library") &&
               SetRegString(HKEY_LOCAL_MACHINE, key + "\\1.0\\0\\win32", "", file);
    }

    // The user's own copy of a class that names a ProgID of the user's.
    bool UserProgId(const std::string& clsid, const std::string& name) {
        const std::string classes = "Software\\Classes\\";
        Key(HKEY_CURRENT_USER, classes + "CLSID\\" + clsid);
        Key(HKEY_CURRENT_USER, classes + name);
        return SetRegString(HKEY_CURRENT_USER, classes + "CLSID\\" + clsid + "\\ProgID", "",
                            name) &&
               SetRegString(HKEY_CURRENT_USER, classes + name + "\\CLSID", "", clsid);
    }

    // The maker's installers count a shared module and name its owner and
    // its clients.
    bool SharedFile(const std::string& path, const std::vector<std::string>& clients) {
        // The first client doubles as the owner, so the list must not be empty: front() on an
        // empty vector is undefined. Use the overload with a separate owner for a module without
        // clients.
        return SharedFile(path, clients.front(), clients);
    }
    bool SharedFile(const std::string& path, const std::string& owner,
                    const std::vector<std::string>& clients) {
        machineValues_.emplace_back(kSharedDlls, path);
        std::string usage = path;
        // A backslash separates keys in the registry, so ModuleUsage names a module with forward
        // slashes: C:\a\b.dll becomes the single key name C:/a/b.dll. The shared-file count keeps
        // the path as it is, because there it is a value name.
        std::replace(usage.begin(), usage.end(), '\\', '/');
        usage = Under(kModuleUsage, usage);
        Key(HKEY_LOCAL_MACHINE, usage);
        bool ok = SetRegDword(HKEY_LOCAL_MACHINE, kSharedDlls, path,
                              static_cast<DWORD>(clients.size())) &&
                  SetRegString(HKEY_LOCAL_MACHINE, usage, ".Owner", owner);
        for (const std::string& client : clients) {
            ok = ok && SetRegDword(HKEY_LOCAL_MACHINE, usage, client, 1);
        }
        return ok;
    }

    // The kind is the parent key, kElevation or kDragDrop. The folder is stored as given, so a
    // test can pass environment strings or a closing backslash to see whether the removal still
    // recognises the folder.
    bool Policy(const char* kind, const std::string& name, const std::string& appPath) {
        std::string key = Under(kind, name);
        Key(HKEY_LOCAL_MACHINE, key);
        return SetRegString(HKEY_LOCAL_MACHINE, key, "AppName", "helper.exe") &&
               SetRegString(HKEY_LOCAL_MACHINE, key, "AppPath", appPath) &&
               SetRegDword(HKEY_LOCAL_MACHINE, key, "Policy", 3);
    }

private:
    void Key(HKEY root, const std::string& key) { keys_.emplace_back(root, key); }

    // Filled before the matching write, so the destructor also covers a setup that failed halfway.
    std::vector<std::pair<HKEY, std::string>> keys_;
    std::vector<std::pair<std::string, std::string>> machineValues_;
    std::vector<std::pair<std::string, std::string>> userValues_;
    std::vector<std::string> files_;
    // In the order they were found missing; the destructor walks it backwards.
    std::vector<std::string> folders_;
    std::vector<std::string> links_;
};

// Takes an entry together with what lies below it, so the snapshot looks as if that key, value or
// folder had been deleted. Keys and files below follow a "\", values follow a "|". Comparing with
// the separator keeps neighbours: the prefix "Hoxa.Kb.1" takes "Hoxa.Kb.1\CLSID" but not
// "Hoxa.Kb.10". Letter case counts.
void Erase(Snapshot& snapshot, const std::string& prefix) {
    for (auto it = snapshot.begin(); it != snapshot.end();) {
        bool under = it->first == prefix || it->first.rfind(prefix + "\\", 0) == 0 ||
                     it->first.rfind(prefix + "|", 0) == 0;
        // Erasing invalidates the current iterator, so the loop goes on from the one erase
        // returns.
        it = under ? snapshot.erase(it) : ++it;
    }
}

// Returns one line for each difference and an empty string when the snapshots agree. Comparing the
// result with "" makes a failed test print just the entries that differ instead of two whole
// registry dumps.
std::string Differences(const Snapshot& actual, const Snapshot& expected) {
    std::string text;
    for (const auto& [key, value] : expected) {
        auto found = actual.find(key);
        if (found == actual.end()) {
            text += "missing: " + key + "\n";
        } else if (found->second != value) {
            text += "changed: " + key + "\n";
        }
    }
    for (const auto& [key, value] : actual) {
        // Changed values were reported in the first pass, so only keys the expectation lacks are
        // left to look for here.
        if (expected.count(key) == 0) text += "unexpected: " + key + "\n";
    }
    return text;
}

// Every part of the machine where the records live, the files included.
struct RecordsState {
    Snapshot machine;
    Snapshot user;
    Snapshot downloads;
    Snapshot maker;

    // Takes the ProgIDs by name because the machine's classes are not read as a whole. The class
    // keys themselves are left out of the snapshot. Both calls in a test need the same list, or a
    // ProgID missing from one would look like a change.
    static RecordsState Take(const std::vector<std::string>& progIds) {
        RecordsState state;
        for (const char* key : {"SOFTWARE\\Microsoft\\Code Store Database",
                                "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Ext", kHelperObjects,
                                "SOFTWARE\\Microsoft\\Internet Explorer", kSharedDlls, kModuleUsage,
                                "SOFTWARE\\Classes\\TypeLib"}) {
            // merge moves the entries over and keeps the one already there when two parts hold the
            // same key. The Internet Explorer part covers the toolbar, the kill bits and both
            // policy kinds in one go.
            state.machine.merge(SnapshotRegistry(HKEY_LOCAL_MACHINE, key));
        }
        for (const std::string& progId : progIds) {
            state.machine.merge(
                SnapshotRegistry(HKEY_LOCAL_MACHINE, Under(kMachineClasses, progId)));
        }
        for (const char* key :
             {"Software\\Microsoft\\Windows\\CurrentVersion\\Ext",
              "Software\\Microsoft\\Internet Explorer", "Software\\Classes\\Hoxa.SevenUser"}) {
            state.user.merge(SnapshotRegistry(HKEY_CURRENT_USER, key));
        }
        // File entries are keyed by the path below the given folder, so the test erases
        // "hoxa_kb.inf" or "Shared\sign.dll" and not a full path.
        state.downloads = SnapshotTree(Downloads());
        state.maker = SnapshotTree(HoxaRoot());
        return state;
    }
};

class BrowserRecords : public ::testing::Test {
protected:
    // Clears before the test as well as after it, because a run that was broken off never reached
    // TearDown and its left-overs would spoil the snapshots.
    void SetUp() override {
        RemoveTestState();
        ResetComponentState();
        witness_ = testing_support::TestFolder() + "\\removal_records_witness.txt";
        UseWitnessFile(witness_);
    }
    void TearDown() override {
        RemoveTestState();
        ResetComponentState();
        DeleteFileA(witness_.c_str());
        // This class key is written through SeedClass and ClassPoints, which remember nothing, and
        // the removal has to leave it alone. It is therefore deleted here by hand.
        SHDeleteKeyA(HKEY_CLASSES_ROOT, (std::string("CLSID\\") + kStranger).c_str());
    }

    // Returns void because the ASSERT macros need that. A failure is recorded and ends this
    // helper, but the calling test goes on.
    static void SeedClass(const std::string& clsid, const std::string& module) {
        ASSERT_TRUE(SetRegString(HKEY_CLASSES_ROOT, "CLSID\\" + clsid, "", "control"));
        ASSERT_TRUE(
            SetRegString(HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\InprocServer32", "", module));
    }

    // The file where fixture modules leave their path when they are unregistered; the last fixture
    // test reads it.
    std::string witness_;
};

TEST_F(BrowserRecords, ARemovalClearsThePickedComponentsRecordsAndNothingElse) {
    // Declared first, so it outlives the other locals and cleans up last, still ahead of TearDown.
    RecordsInstaller install;
    const std::string kb = ZelkModules() + "\\" + Clsid(0);
    const std::string cert = ZelkModules() + "\\" + Clsid(1);
    const std::string seven = ActiveXModules() + "\\" + Clsid(7);
    const std::string shared = HoxaRoot() + "\\Shared";
    const std::string sign = shared + "\\sign.dll";
    const std::string elsewhere = HoxaRoot() + "\\Elsewhere\\kb_extra.dll";
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", kb + "\\kb.dll"));
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", cert + "\\cert.dll"));
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", seven + "\\seven.dll"));
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", sign));
    ASSERT_TRUE(WriteFileBytes(shared + "\\readme.txt", "stays"));
    // Named by slot 0's download record but outside both the downloads folder and the component's
    // own folder, so it has to survive.
    ASSERT_TRUE(WriteFileBytes(elsewhere, "not the download's to take"));
    SeedClass(Clsid(0), kb + "\\kb.dll");
    SeedClass(Clsid(1), cert + "\\cert.dll");
    SeedClass(Clsid(7), seven + "\\seven.dll");
    SeedClass(Clsid(3), sign);
    // No such file is written; the class key alone is enough to make it a control that the removal
    // must pass by.
    SeedClass(kStranger, "C:\\Program Files\\Other Maker\\other.ocx");
    ASSERT_TRUE(SetRegString(HKEY_CLASSES_ROOT, "CLSID\\" + Companion(), "", "companion"));

    // Picked slot 0, downloaded by the browser: its INF and a helper in the
    // downloads folder (one named with "/" and another letter case), its module
    // in its own folder, and a file elsewhere that the download also names.
    ASSERT_TRUE(install.DownloadedFile("hoxa_kb.inf", "[Setup Hooks]"));
    ASSERT_TRUE(install.DownloadedFile("hoxa_kb_helper.dll", "helper"));
    ASSERT_TRUE(install.DownloadedFile("hoxa_kb_data.dat", "data"));
    ASSERT_TRUE(install.CodeDownload(
        Clsid(0), "%SystemRoot%\\Downloaded Program Files\\hoxa_kb.inf",
        {Downloads() + "\\hoxa_kb_helper.dll",
         "C:/windows/Downloaded Program Files/HOXA_KB_DATA.DAT", kb + "\\kb.dll", elsewhere}));
    ASSERT_TRUE(install.BrowserUse(Clsid(0)));
    ASSERT_TRUE(install.KillBit(Clsid(0)));
    ASSERT_TRUE(install.ProgId("Hoxa.Kb.1", Clsid(0)));
    // Slot 0 points to this ProgID, yet the ProgID names slot 1. Deleting it would break a
    // component that was not picked, so it is expected to stay.
    ASSERT_TRUE(install.ProgId("Hoxa.Shared", Clsid(1)));
    ASSERT_TRUE(install.ClassPoints(Clsid(0), "ProgID", "Hoxa.Kb.1"));
    ASSERT_TRUE(install.ClassPoints(Clsid(0), "VersionIndependentProgID", "Hoxa.Shared"));
    ASSERT_TRUE(install.TypeLibrary(kSharedLibrary, kb + "\\kb.dll"));
    ASSERT_TRUE(install.ClassPoints(Clsid(0), "TypeLib", kSharedLibrary));
    ASSERT_TRUE(install.ClassPoints(Clsid(1), "TypeLib", kSharedLibrary));
    ASSERT_TRUE(install.SharedFile(kb + "\\kb.dll", {Clsid(0)}));
    // This folder goes with the component, so its policy goes too. The next policy points to the
    // Zelk folder above it, which still holds slot 1's module afterwards and so keeps its policy.
    ASSERT_TRUE(install.Policy(kElevation, kGonePolicy, kb));
    ASSERT_TRUE(install.Policy(kElevation, kFullFolderPolicy, HoxaRoot() + "\\Zelk"));

    // Picked slot 7 and its companion class.
    ASSERT_TRUE(install.BrowserUse(Companion()));
    ASSERT_TRUE(install.KillBit(Clsid(7)));
    ASSERT_TRUE(install.ProgId("Hoxa.Seven.1", Clsid(7)));
    ASSERT_TRUE(install.ProgId("Hoxa.SevenHelper", Companion()));
    ASSERT_TRUE(install.ClassPoints(Clsid(7), "ProgID", "Hoxa.Seven.1"));
    ASSERT_TRUE(install.ClassPoints(Companion(), "ProgID", "Hoxa.SevenHelper"));
    ASSERT_TRUE(install.TypeLibrary(kSevenLibrary, seven + "\\seven.dll"));
    ASSERT_TRUE(install.ClassPoints(Clsid(7), "TypeLib", kSevenLibrary));
    // No clients are left, only an owner, so the count is 0 and the usage key holds nothing but
    // ".Owner". Both records are expected to go.
    ASSERT_TRUE(install.SharedFile(seven + "\\seven.dll", Clsid(7), {}));
    ASSERT_TRUE(install.UserProgId(Clsid(7), "Hoxa.SevenUser"));
    // Written with an environment string and a closing backslash. Slot 7's folder is the only
    // content the test puts there, so the removal empties the modules folder and the policy has to
    // be recognised as serving nothing.
    ASSERT_TRUE(install.Policy(kDragDrop, kEmptiedDragDrop,
                               "%ProgramFiles%\\Hoxa\\HoxaActiveX\\modules\\"));

    // Picked slot 3, a registered module outside the module folders that
    // another maker's control also uses.
    ASSERT_TRUE(install.SharedFile(sign, {Clsid(3), kStranger}));
    // readme.txt stays in this folder after sign.dll is gone, so the folder is not empty and the
    // policy stays.
    ASSERT_TRUE(install.Policy(kElevation, kHeldFolderPolicy, shared));

    // Not picked: slot 1 and another maker's control, with records of each kind.
    ASSERT_TRUE(install.DownloadedFile("hoxa_cert.inf", "[cert]"));
    ASSERT_TRUE(
        install.CodeDownload(Clsid(1), Downloads() + "\\hoxa_cert.inf", {cert + "\\cert.dll"}));
    ASSERT_TRUE(install.BrowserUse(Clsid(1)));
    ASSERT_TRUE(install.KillBit(Clsid(1)));
    ASSERT_TRUE(install.ProgId("Hoxa.Cert.1", Clsid(1)));
    ASSERT_TRUE(install.ClassPoints(Clsid(1), "ProgID", "Hoxa.Cert.1"));
    ASSERT_TRUE(install.SharedFile(cert + "\\cert.dll", {Clsid(1)}));
    ASSERT_TRUE(install.Policy(kElevation, kUnpickedPolicy, cert));
    ASSERT_TRUE(install.DownloadedFile("other.inf", "[other]"));
    ASSERT_TRUE(install.CodeDownload(kStranger, Downloads() + "\\other.inf", {}));
    ASSERT_TRUE(install.BrowserUse(kStranger));
    ASSERT_TRUE(install.KillBit(kStranger));
    ASSERT_TRUE(install.ProgId("Other.Control", kStranger));
    ASSERT_TRUE(install.ClassPoints(kStranger, "ProgID", "Other.Control"));
    ASSERT_TRUE(install.Policy(kElevation, kStrangerPolicy, "C:\\Program Files\\Other Maker"));

    for (int slot : {0, 3, 7}) Slot(slot).selected = 1;
    // The module lies outside the module folders, so the slot is told its path directly.
    Slot(3).modulePath = sign;
    const std::vector<std::string> progIds = {"Hoxa.Kb.1",        "Hoxa.Shared", "Hoxa.Seven.1",
                                              "Hoxa.SevenHelper", "Hoxa.Cert.1", "Other.Control"};
    // Has to come after the last setup write and before the worker: a record added later would
    // show up as a difference the removal did not make.
    RecordsState before = RecordsState::Take(progIds);
    // What the outcome check looks for, read as the removal reads it.
    std::vector<components::ComponentRecords> read;
    // Must be read before the run, since the class keys and download records that lead to the rest
    // are deleted by it. Afterwards the same lists can still be checked against the machine.
    for (int slot : {0, 3, 7}) read.push_back(components::ReadComponentRecords(Slot(slot)));
    // Shows that the check can find something at all. If it reported nothing even now, the Gone()
    // test after the run would pass without proving anything. The samples are a key, a file, a
    // single value and a ProgID key.
    const std::vector<std::string>& unremoved = components::FindRecordsLeft(read[0]).stayed;
    for (const std::string& shown :
         {Machine(Under(kDistributionUnits, Clsid(0))), Downloads() + "\\hoxa_kb.inf",
          User(kUserToolbar) + kValueOf + Clsid(0), Machine(Under(kMachineClasses, "Hoxa.Kb.1"))}) {
        EXPECT_EQ(std::count(unremoved.begin(), unremoved.end(), shown), 1) << shown;
    }

    WorkerRun run = RunWorker(3);
    // The later checks read the worker's lines, so a run that never ended stops the test here.
    ASSERT_TRUE(run.ended);
    for (const components::ComponentRecords& records : read) {
        components::RecordsLeft left = components::FindRecordsLeft(records);
        EXPECT_TRUE(left.Gone()) << (left.stayed.empty() ? "" : left.stayed.front());
    }

    // Exactly the picked components' records went, each with its line.
    struct Cleared {
        HKEY root;
        std::string key;
        std::string value;  // empty: the key with all it holds
    };
    std::vector<Cleared> cleared;
    // Slot 0 and the companion are the picked classes with add-on records, so this adds twelve
    // entries, six for each.
    for (const std::string& clsid : {Clsid(0), Companion()}) {
        cleared.push_back({HKEY_CURRENT_USER, Under(kUserStats, clsid), ""});
        cleared.push_back({HKEY_CURRENT_USER, Under(kUserSettings, clsid), ""});
        cleared.push_back({HKEY_LOCAL_MACHINE, Under(kPreApproved, clsid), ""});
        cleared.push_back({HKEY_LOCAL_MACHINE, Under(kHelperObjects, clsid), ""});
        cleared.push_back({HKEY_LOCAL_MACHINE, kMachineToolbar, clsid});
        cleared.push_back({HKEY_CURRENT_USER, kUserToolbar, clsid});
    }
    std::string kbUsage = kb + "\\kb.dll";
    std::replace(kbUsage.begin(), kbUsage.end(), '\\', '/');
    for (const std::string& key :
         {Under(kDistributionUnits, Clsid(0)), Under(kMachineClasses, "Hoxa.Kb.1"),
          Under(kMachineClasses, "Hoxa.Seven.1"), Under(kMachineClasses, "Hoxa.SevenHelper"),
          Under(kMachineClasses, std::string("TypeLib\\") + kSevenLibrary),
          Under(kModuleUsage, kbUsage), Under(kElevation, kGonePolicy),
          Under(kDragDrop, kEmptiedDragDrop)}) {
        cleared.push_back({HKEY_LOCAL_MACHINE, key, ""});
    }
    cleared.push_back({HKEY_LOCAL_MACHINE, kSharedDlls, kb + "\\kb.dll"});
    cleared.push_back({HKEY_LOCAL_MACHINE, kSharedDlls, sign});
    cleared.push_back({HKEY_LOCAL_MACHINE, kSharedDlls, seven + "\\seven.dll"});
    std::string sevenUsage = seven + "\\seven.dll";
    std::replace(sevenUsage.begin(), sevenUsage.end(), '\\', '/');
    cleared.push_back({HKEY_LOCAL_MACHINE, Under(kModuleUsage, sevenUsage), ""});
    cleared.push_back({HKEY_CURRENT_USER, "Software\\Classes\\Hoxa.SevenUser", ""});

    RecordsState after = RecordsState::Take(progIds);
    // The expectation is the earlier state minus the listed deletions. A record deleted without
    // being listed then shows as "missing", and a listed one that stayed shows as "unexpected".
    RecordsState expected = before;
    for (const Cleared& record : cleared) {
        Snapshot& side = record.root == HKEY_LOCAL_MACHINE ? expected.machine : expected.user;
        std::string shown =
            record.root == HKEY_LOCAL_MACHINE ? Machine(record.key) : User(record.key);
        std::string reg = (record.root == HKEY_LOCAL_MACHINE ? "HKLM\\" : "HKCU\\") + record.key;
        if (record.value.empty()) {
            Erase(side, record.key);
            EXPECT_FALSE(RegKeyExists(reg)) << reg;
            shown += kDeleted;
        } else {
            // The snapshot keys a value as key, "|" and name, so only that value is taken and the
            // toolbar keeps the bands of slot 1 and the other maker.
            Erase(side, record.key + "|" + record.value);
            EXPECT_FALSE(RegValueExists(reg, record.value)) << reg << " " << record.value;
            shown += kValueOf + record.value + kDeleted;
        }
        // Exactly one line is asked for, so a silent deletion fails and so does one reported
        // twice. For a toolbar value the line is the full key, " 값 ", the class ID and then the
        // success text.
        EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), shown), 1) << shown;
    }
    for (const std::string& file : {std::string("hoxa_kb.inf"), std::string("hoxa_kb_helper.dll"),
                                    std::string("hoxa_kb_data.dat")}) {
        // Erased by the name on disk, in small letters, although the record spells the data file
        // in capitals.
        Erase(expected.downloads, file);
        EXPECT_EQ(GetFileAttributesA((Downloads() + "\\" + file).c_str()), INVALID_FILE_ATTRIBUTES)
            << file;
    }
    for (const std::string& line :
         {Downloads() + "\\hoxa_kb.inf" + kDeleted, Downloads() + "\\hoxa_kb_helper.dll" + kDeleted,
          std::string("C:\\windows\\Downloaded Program Files\\HOXA_KB_DATA.DAT") + kDeleted}) {
        EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), line), 1) << line;
    }
    // Takes the component's folder with the module in it. The modules folder above is not erased
    // from the expectation, so it has to remain.
    Erase(expected.maker, "Zelk\\modules\\" + Clsid(0));
    Erase(expected.maker, "HoxaActiveX\\modules\\" + Clsid(7));
    Erase(expected.maker, "Shared\\sign.dll");

    EXPECT_EQ(Differences(after.machine, expected.machine), "");
    EXPECT_EQ(Differences(after.user, expected.user), "");
    EXPECT_EQ(Differences(after.downloads, expected.downloads), "");
    EXPECT_EQ(Differences(after.maker, expected.maker), "");

    // What stays, as Wine's own registry tool sees it: kill bits, a ProgID and
    // a type library another class names, a module another client still uses,
    // policies for folders that still hold files or are no picked one's, and
    // every record of the unpicked ones.
    std::vector<std::string> kept;
    // Slots 0 and 7 were picked and their kill bits still have to be here, next to those of the
    // unpicked classes.
    for (const std::string& clsid : {Clsid(0), Clsid(7), Clsid(1), std::string(kStranger)}) {
        kept.push_back(Under(kKillBits, clsid));
    }
    for (const std::string& clsid : {Clsid(1), std::string(kStranger)}) {
        kept.push_back(Under(kDistributionUnits, clsid));
        kept.push_back(Under(kPreApproved, clsid));
        kept.push_back(Under(kHelperObjects, clsid));
    }
    std::string signUsage = sign;
    std::replace(signUsage.begin(), signUsage.end(), '\\', '/');
    for (const std::string& key :
         {Under(kMachineClasses, "Hoxa.Shared"), Under(kMachineClasses, "Hoxa.Cert.1"),
          Under(kMachineClasses, "Other.Control"),
          Under(kMachineClasses, std::string("TypeLib\\") + kSharedLibrary),
          Under(kModuleUsage, signUsage), Under(kElevation, kFullFolderPolicy),
          Under(kElevation, kHeldFolderPolicy), Under(kElevation, kUnpickedPolicy),
          Under(kElevation, kStrangerPolicy)}) {
        kept.push_back(key);
    }
    // The snapshots only prove that nothing changed. Had a key never been written, both would lack
    // it and agree, so these checks make sure that the records meant to stay really exist.
    for (const std::string& key : kept) EXPECT_TRUE(RegKeyExists("HKLM\\" + key)) << key;
    for (const std::string& clsid : {Clsid(1), std::string(kStranger)}) {
        EXPECT_TRUE(RegKeyExists("HKCU\\" + Under(kUserStats, clsid))) << clsid;
        EXPECT_TRUE(RegValueExists(std::string("HKCU\\") + kUserToolbar, clsid)) << clsid;
    }
    EXPECT_TRUE(RegValueExists(std::string("HKLM\\") + kSharedDlls, cert + "\\cert.dll"));
    for (const std::string& file : {Downloads() + "\\hoxa_cert.inf", Downloads() + "\\other.inf",
                                    elsewhere, shared + "\\readme.txt"}) {
        EXPECT_NE(GetFileAttributesA(file.c_str()), INVALID_FILE_ATTRIBUTES) << file;
    }
}

// A download record may name any path: only a file in the downloads folder or
// in the component's own folders goes, and only when no link lies on its way.
TEST_F(BrowserRecords, ADownloadRecordTakesOnlyFilesWhereTheDownloadPutThem) {
    RecordsInstaller install;
    const std::string kb = ZelkModules() + "\\" + Clsid(0);
    const std::string outside = HoxaRoot() + "\\outside";
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", kb + "\\kb.dll"));
    SeedClass(Clsid(0), kb + "\\kb.dll");
    ASSERT_TRUE(WriteFileBytes(outside + "\\linked.dll", "behind a link"));
    // Makes sure the downloads folder exists before a link is put into it.
    ASSERT_TRUE(install.File(Downloads() + "\\hoxa_keep\\x.txt", "makes the folder"));
    // The link lies inside the downloads folder but leads out of it, so the recorded path looks
    // acceptable as text and only a look at the folders on the way shows otherwise.
    ASSERT_TRUE(install.Link(outside, Downloads() + "\\hoxa_link"));

    // The recorded path and the real file are kept apart because they can differ: "...\Downloaded
    // Program Files\..\hoxa_escape.dll" is really hoxa_escape.dll in the Windows folder.
    struct Case {
        std::string recorded;  // as the record names it
        std::string actual;    // the file it leads to, "" when written elsewhere
        bool goes;
        const char* why;
    };
    const std::vector<Case> cases = {
        {Downloads() + "\\hoxa_sub\\deep.dll", Downloads() + "\\hoxa_sub\\deep.dll", true,
         "a sub-folder of the downloads folder"},
        {Downloads() + "\\hoxa_link\\linked.dll", outside + "\\linked.dll", false,
         "a link on the way"},
        {Downloads() + "\\..\\hoxa_escape.dll", WindowsFolder() + "\\hoxa_escape.dll", false,
         "a way out by \"..\""},
        {WindowsFolder() + "\\hoxa_beside.dll", WindowsFolder() + "\\hoxa_beside.dll", false,
         "the Windows folder itself"},
        {Downloads() + " Old\\hoxa_old.dll", Downloads() + " Old\\hoxa_old.dll", false,
         "a folder whose name only starts like the downloads folder"},
        {"hoxa_relative.dll", "", false, "a bare name"},
        {ZelkModules() + "\\" + Clsid(1) + "\\other.dll",
         ZelkModules() + "\\" + Clsid(1) + "\\other.dll", false, "another component's folder"},
    };
    std::vector<std::string> files;
    for (const Case& one : cases) {
        files.push_back(one.recorded);
        // A bare name leads to no place that could be checked. The file behind the link was
        // written above, and writing it again would replace the bytes that are compared at the
        // end.
        if (one.actual.empty() || one.actual.rfind(outside, 0) == 0) continue;
        ASSERT_TRUE(install.File(one.actual, one.why)) << one.actual;
    }
    // The INF is only named and never written, so the removal also has to cope with a record whose
    // INF is absent.
    ASSERT_TRUE(install.CodeDownload(Clsid(0), Downloads() + "\\hoxa_kb.inf", files));
    Slot(0).selected = 1;

    WorkerRun run = RunWorker(1);
    ASSERT_TRUE(run.ended);

    for (const Case& one : cases) {
        if (one.actual.empty()) continue;
        bool there = GetFileAttributesA(one.actual.c_str()) != INVALID_FILE_ATTRIBUTES;
        EXPECT_EQ(there, !one.goes) << one.why;
        // The line carries the path as recorded. A file that stays must have no such line, so a
        // refused path cannot be reported as deleted.
        EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), one.recorded + kDeleted),
                  one.goes ? 1 : 0)
            << one.why;
    }
    // A link on the way is not passed over in silence: the log says the file was not removed
    // because its path holds a link.
    const std::string linkLine =
        Downloads() + "\\hoxa_link\\linked.dll의 경로에 링크가 있어 제거하지 않음";
    EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), linkLine), 1);
    EXPECT_EQ(testing_support::ReadFileBytes(outside + "\\linked.dll"), "behind a link");
    // The record itself goes even though most of the files it named were left in place.
    EXPECT_FALSE(RegKeyExists("HKLM\\" + Under(kDistributionUnits, Clsid(0))));
}

// A downloaded file another program holds open goes at the next restart, as
// the component's own files do; the rest of the record goes now.
TEST_F(BrowserRecords, AHeldDownloadedFileGoesAtTheRestart) {
    RecordsInstaller install;
    const std::string kb = ZelkModules() + "\\" + Clsid(0);
    const std::string held = Downloads() + "\\hoxa_held.dll";
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", kb + "\\kb.dll"));
    SeedClass(Clsid(0), kb + "\\kb.dll");
    ASSERT_TRUE(install.DownloadedFile("hoxa_held.inf", "[held]"));
    ASSERT_TRUE(install.DownloadedFile("hoxa_held.dll", "in use"));
    ASSERT_TRUE(install.CodeDownload(Clsid(0), Downloads() + "\\hoxa_held.inf", {held}));
    Slot(0).selected = 1;
    // Read while the distribution unit still exists, because the run deletes the unit and with it
    // the list of files to check.
    components::ComponentRecords records = components::ReadComponentRecords(Slot(0));
    // Opened just before the run and declared after install, so it is destroyed first. Without a
    // real hold the file would simply be deleted and the restart path never tried, hence the
    // assertion.
    testing_support::FileHolder holder(held);
    ASSERT_TRUE(holder.Holding());

    WorkerRun run = RunWorker(1);
    ASSERT_TRUE(run.ended);

    EXPECT_EQ(
        std::count(run.lines.begin(), run.lines.end(), held + "의 삭제를 다시 시작할 때로 예약"),
        1);
    std::vector<std::string> pending = PendingDeletionPaths();
    // Once and not more: the file must be queued with Windows for the restart, and a second entry
    // would mean that two steps both scheduled it.
    EXPECT_EQ(std::count(pending.begin(), pending.end(), held), 1);
    EXPECT_EQ(GetFileAttributesA((Downloads() + "\\hoxa_held.inf").c_str()),
              INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(RegKeyExists("HKLM\\" + Under(kDistributionUnits, Clsid(0))));
    components::RecordsLeft left = components::FindRecordsLeft(records);
    // A file waiting for the restart counts separately and not as a record that stayed, so the
    // removal is not reported as failed.
    EXPECT_TRUE(left.stayed.empty());
    EXPECT_EQ(left.awaitingRestart, std::vector<std::string>{held});
    // The component's outcome says so: its records wait for the restart.
    ASSERT_EQ(run.outcome.components.size(), 1u);
    EXPECT_TRUE(run.outcome.components[0].remnants.empty());
    EXPECT_EQ(run.outcome.components[0].awaitingRestart,
              std::vector<components::Remnant>{components::Remnant::kBrowserRecord});
    // The text the user sees: the component's remaining items are deleted at the restart, followed
    // by the kind, here browser records.
    EXPECT_EQ(run.outcomeLines,
              std::vector<std::string>{Slot(0).displayName +
                                       "의 남은 항목은 다시 시작할 때 삭제: 브라우저 기록"});
}

// A module's own DllUnregisterServer deletes its class key with all it
// holds: what the key pointed to is read before, so the keys it named go too.
TEST_F(BrowserRecords, WhatTheClassKeyNamedIsReadBeforeItsModuleUnregisters) {
    RecordsInstaller install;
    const std::string kb = ZelkModules() + "\\" + Clsid(0) + "\\kb.dll";
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", kb));
    // Registers through the module itself and not through SeedClass, so that the removal
    // unregisters a module which then deletes its own class key.
    ASSERT_TRUE(module_fixtures::RegisterModule(kb, Clsid(0)));
    ASSERT_TRUE(install.ProgId("Hoxa.Kb.1", Clsid(0)));
    ASSERT_TRUE(install.ClassPoints(Clsid(0), "ProgID", "Hoxa.Kb.1"));
    // Slot 0 is the one class set up to name this library here, so nothing else holds it back and
    // it must go.
    ASSERT_TRUE(install.TypeLibrary(kSevenLibrary, kb));
    ASSERT_TRUE(install.ClassPoints(Clsid(0), "TypeLib", kSevenLibrary));
    Slot(0).selected = 1;

    WorkerRun run = RunWorker(1);
    ASSERT_TRUE(run.ended);

    std::vector<std::string> witness = WitnessLines(witness_);
    // Without this proof the test could pass for the wrong reason: if the module was never
    // unregistered, the class key would still be there to read late.
    ASSERT_EQ(std::count(witness.begin(), witness.end(), kb), 1) << "the module unregistered";
    for (const std::string& key :
         {Under(kMachineClasses, "Hoxa.Kb.1"),
          Under(kMachineClasses, std::string("TypeLib\\") + kSevenLibrary)}) {
        EXPECT_FALSE(RegKeyExists("HKLM\\" + key)) << key;
        EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), Machine(key) + kDeleted), 1)
            << key;
    }
}

// Paths from the records are compared as the file system compares them, once
// their environment strings are expanded; a path that is not full or leads
// out by ".." is none.
TEST(RecordPaths, AreExpandedAndComparedWithoutLetterCase) {
    struct Case {
        const char* recorded;
        std::string folder;
        bool below;
        std::string expanded;  // "" when the path is refused
    };
    // The accepted results keep the recorded letter case while "/" becomes "\" and a closing
    // backslash is dropped. The folder itself counts as at or below itself, but "Downloaded
    // Program Files Old" does not, since a match must end at a backslash or at the end of the
    // path.
    const std::vector<Case> cases = {
        {"%SystemRoot%\\Downloaded Program Files\\a.inf", Downloads(), true,
         Downloads() + "\\a.inf"},
        {"C:/WINDOWS/downloaded program files/B.DLL", Downloads(), true,
         "C:\\WINDOWS\\downloaded program files\\B.DLL"},
        {"C:\\Windows\\Downloaded Program Files\\", Downloads(), true,
         "C:\\Windows\\Downloaded Program Files"},
        {"C:\\Windows\\Downloaded Program Files Old\\c.dll", Downloads(), false,
         "C:\\Windows\\Downloaded Program Files Old\\c.dll"},
        {"C:\\Windows\\Downloaded Program Files\\..\\d.dll", Downloads(), false, ""},
        {"Downloaded Program Files\\e.dll", Downloads(), false, ""},
        {"", Downloads(), false, ""},
    };
    for (const Case& one : cases) {
        std::wstring expanded = components::ExpandedPath(one.recorded);
        EXPECT_EQ(expanded, Wide(one.expanded)) << one.recorded;
        // An empty result means the path was refused, and it is ruled out before the comparison so
        // that a refused path is never below a folder.
        EXPECT_EQ(!expanded.empty() && components::IsAtOrBelow(expanded, Wide(one.folder)),
                  one.below)
            << one.recorded;
    }
}

}  // namespace
