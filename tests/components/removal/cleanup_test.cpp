// Registry and saved-settings cleanup against the real (Wine) registry and file
// system, each registry result read in-process and by Wine's own reg tool.
#include <windows.h>
#include <sddl.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "components/catalogue.h"
#include "components/cleanup.h"
#include "components/user_hives.h"
#include "tests/support/removal_harness.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/process.h"

namespace {

using namespace removal_tests;
using testing_support::FileExists;
using testing_support::FolderExists;
using testing_support::RegKeyExists;
using testing_support::RegValueExists;
using testing_support::WriteFileBytes;

// Sets up registry keys and files as an installed component leaves them, runs one cleanup
// function, and checks both what went and what stayed. The Cleanup fixture clears the test state
// around each test, and most tests put a neighbour beside the target that must survive.
// SnapshotRegistry compares whole trees before and after, while the RegKeyExists and
// RegValueExists helpers give a second reading of the same keys. Behaviour that depends on the
// Windows version runs in a separate probe process, started through ReportedVersion.
const char kUninstall[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char kUninstallReg[] = "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const char kSavedKey[] = "Software\\AppDataLow\\Software\\Hoxa\\HoxaActiveX\\saved";
const char kSavedKeyReg[] = "HKCU\\Software\\AppDataLow\\Software\\Hoxa\\HoxaActiveX\\saved";
// A class and an installed program of someone else, beside the maker's.
const char kStrangerClsid[] = "{0D15EA5E-0000-4000-8000-00000000C1A5}";

// The index is passed on unchecked, so a caller has to stay within the catalogue. Different
// numbers serve as different components where a test needs a neighbour.
const components::ComponentRecord& Slot(int slot) { return components::TheCatalogue()[slot]; }

class Cleanup : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the test as well as after it, since a run that was cut short never
        // reached its TearDown.
        RemoveTestState();
        ResetComponentState();
    }
    void TearDown() override {
        RemoveTestState();
        // The stranger's keys are deleted here by name, so a test that registers them needs no
        // cleanup of its own, even when it fails halfway.
        SHDeleteKeyA(HKEY_CLASSES_ROOT, (std::string("CLSID\\") + kStrangerClsid).c_str());
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kUninstall) + "\\" + kStrangerClsid).c_str());
    }

    // Builds a class with a subkey two levels down, values beside the default one, and a sibling
    // subkey, so that deleting it takes a recursive delete. An empty value name writes the default
    // value, which is where the module path goes. A failed assertion leaves only this helper, not
    // the test that called it.
    static void RegisterClass(const std::string& clsid, const std::string& modulePath) {
        std::string server = "CLSID\\" + clsid + "\\InprocServer32";
        ASSERT_TRUE(SetRegString(HKEY_CLASSES_ROOT, server, "", modulePath));
        ASSERT_TRUE(SetRegString(HKEY_CLASSES_ROOT, server, "ThreadingModel", "Apartment"));
        ASSERT_TRUE(SetRegString(HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\ProgID", "", "Hoxa.X"));
        ASSERT_TRUE(SetRegString(HKEY_CLASSES_ROOT, "CLSID\\" + clsid, "", "a control"));
    }
};

TEST_F(Cleanup, DeleteClsidKeyRemovesTheClassAndGivesItsModulePath) {
    const std::string clsid = Slot(3).clsid;
    RegisterClass(clsid, "C:\\Program Files\\Hoxa\\x\\control.ocx");
    RegisterClass(kStrangerClsid, "C:\\Windows\\stranger.dll");
    // Taken after both classes are registered and before the deletion, so any difference later is
    // the work of the call under test.
    auto strangerBefore =
        SnapshotRegistry(HKEY_CLASSES_ROOT, std::string("CLSID\\") + kStrangerClsid);

    // The path has to be read before the key is deleted, because afterwards the registry no longer
    // holds it.
    EXPECT_EQ(components::DeleteClsidKey(clsid), "C:\\Program Files\\Hoxa\\x\\control.ocx");

    EXPECT_FALSE(RegKeyPresent(HKEY_CLASSES_ROOT, "CLSID\\" + clsid));
    EXPECT_FALSE(RegKeyExists("HKCR\\CLSID\\" + clsid));
    EXPECT_EQ(SnapshotRegistry(HKEY_CLASSES_ROOT, std::string("CLSID\\") + kStrangerClsid),
              strangerBefore);
    EXPECT_TRUE(RegValueExists(std::string("HKCR\\CLSID\\") + kStrangerClsid + "\\InprocServer32",
                               "ThreadingModel"));
}

// The machine's class, which detection reads and COM uses for an elevated
// caller, goes, and so does the user's own copy that HKEY_CLASSES_ROOT would
// show in its place; another class in the user's classes stays.
TEST_F(Cleanup, DeleteClsidKeyTakesTheMachinesClassAndTheUsersCopy) {
    const std::string clsid = Slot(5).clsid;
    const std::string machine = "SOFTWARE\\Classes\\CLSID\\" + clsid;
    const std::string user = "Software\\Classes\\CLSID\\" + clsid;
    const std::string stranger = std::string("Software\\Classes\\CLSID\\") + kStrangerClsid;
    ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, machine + "\\InprocServer32", "",
                             "C:\\Program Files\\Hoxa\\machine.ocx"));
    ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, user + "\\InprocServer32", "",
                             "C:\\Users\\Public\\user.ocx"));
    ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, stranger + "\\InprocServer32", "",
                             "C:\\Users\\Public\\stranger.ocx"));
    ASSERT_TRUE(RegKeyExists("HKLM\\" + machine));
    ASSERT_TRUE(RegKeyExists("HKCU\\" + user)) << "Wine keeps the user's classes apart";

    EXPECT_EQ(components::DeleteClsidKey(clsid), "C:\\Program Files\\Hoxa\\machine.ocx")
        << "the path comes from the machine's registration only";

    EXPECT_FALSE(RegKeyExists("HKLM\\" + machine));
    EXPECT_FALSE(RegKeyExists("HKCU\\" + user));
    EXPECT_FALSE(RegKeyPresent(HKEY_CLASSES_ROOT, "CLSID\\" + clsid));
    EXPECT_TRUE(RegValueExists("HKCU\\" + stranger + "\\InprocServer32", ""));
    SHDeleteKeyA(HKEY_CURRENT_USER, stranger.c_str());
}

TEST_F(Cleanup, DeleteClsidKeyOfAClassWithoutModuleOrNotRegistered) {
    struct Case {
        const char* name;
        bool withKey;
        std::string moduleValue;  // empty: no InprocServer32 key
    };
    // In all three cases the returned path is empty, yet a key that exists must still go. The last
    // path is 3 + 253 = 256 bytes long, too long to be returned; the class is deleted all the
    // same.
    const Case cases[] = {
        {"not registered", false, ""},
        {"class key without InprocServer32", true, ""},
        {"module path of 256 bytes", true, "C:\\" + std::string(253, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string clsid = Slot(4).clsid;
        if (c.withKey) {
            ASSERT_TRUE(SetRegString(HKEY_CLASSES_ROOT, "CLSID\\" + clsid, "", "a control"));
            // An empty moduleValue skips this write, which leaves a class key with no
            // InprocServer32 below it.
            if (!c.moduleValue.empty()) {
                ASSERT_TRUE(SetRegString(HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\InprocServer32",
                                         "", c.moduleValue));
            }
        }
        auto classesBefore = SnapshotRegistry(HKEY_CLASSES_ROOT, "CLSID");

        EXPECT_EQ(components::DeleteClsidKey(clsid), "");

        auto classesAfter = SnapshotRegistry(HKEY_CLASSES_ROOT, "CLSID");
        // Takes the class itself out of the earlier snapshot, so that the rest must match the
        // later one exactly. rfind with position 0 tests whether the path begins with the class
        // key, and erase returns the next entry, which keeps the iterator valid. For the class
        // that was never registered nothing is taken out, and the whole tree must be unchanged.
        for (auto it = classesBefore.begin(); it != classesBefore.end();) {
            it = it->first.rfind("CLSID\\" + clsid, 0) == 0 ? classesBefore.erase(it) : ++it;
        }
        EXPECT_EQ(classesAfter, classesBefore) << "only the class itself may go";
        EXPECT_FALSE(RegKeyExists("HKCR\\CLSID\\" + clsid));
    }
}

TEST_F(Cleanup, AnEmptyNameNeverReachesTheWholeTree) {
    // Joined to its parent path, an empty name would give the parent itself, and a recursive
    // delete would then take each class or uninstall entry on the machine. The stranger's entries
    // ensure that both trees hold something to lose.
    RegisterClass(kStrangerClsid, "C:\\Windows\\stranger.dll");
    ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, std::string(kUninstall) + "\\" + kStrangerClsid,
                             "DisplayName", "Someone else's program"));
    auto classesBefore = SnapshotRegistry(HKEY_CLASSES_ROOT, "CLSID");
    auto uninstallBefore = SnapshotRegistry(HKEY_LOCAL_MACHINE, kUninstall);
    // Guards against an empty comparison: if the snapshot had failed to read the tree, before and
    // after would agree whatever happened.
    ASSERT_GT(classesBefore.size(), 10u);

    EXPECT_EQ(components::DeleteClsidKey(""), "");
    components::DeleteUninstallEntry("");
    HKEY list = nullptr;
    // Opened with full access, so a refusal below comes from the name and not from missing rights.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstall, 0, KEY_ALL_ACCESS, &list),
              ERROR_SUCCESS);
    EXPECT_FALSE(components::DeleteKeyTree(list, ""));
    // Null and empty are separate cases: both are refused, and the null one must be caught before
    // anything reads the string.
    EXPECT_FALSE(components::DeleteKeyTree(list, nullptr));
    RegCloseKey(list);

    EXPECT_EQ(SnapshotRegistry(HKEY_CLASSES_ROOT, "CLSID"), classesBefore);
    EXPECT_EQ(SnapshotRegistry(HKEY_LOCAL_MACHINE, kUninstall), uninstallBefore);
    EXPECT_TRUE(RegValueExists(std::string(kUninstallReg) + kStrangerClsid, "DisplayName"));
}

TEST_F(Cleanup, DeleteUninstallEntryRemovesTheWholeEntryAndNothingBeside) {
    const std::string clsid = Slot(0).clsid;
    const std::string entry = std::string(kUninstall) + "\\" + clsid;
    for (const char* value :
         {"DisplayName", "InstallLocation", "UninstallString", "Comments", "Publisher",
          "URLInfoAbout", "Helplink", "DisplayIcon", "EstimatedSize"}) {
        ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, entry, value, std::string("v-") + value));
    }
    // RegDeleteKeyA refuses a key that has subkeys, so this extra one shows that the entry is
    // deleted as a tree.
    ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, entry + "\\Extra", "x", "y"));
    const std::string stranger = std::string(kUninstall) + "\\" + kStrangerClsid;
    ASSERT_TRUE(
        SetRegString(HKEY_LOCAL_MACHINE, stranger, "DisplayName", "Someone else's program"));
    ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, stranger, "Publisher", "Someone"));
    auto uninstallBefore = SnapshotRegistry(HKEY_LOCAL_MACHINE, kUninstall);
    ASSERT_TRUE(RegKeyExists(kUninstallReg + clsid));

    components::DeleteUninstallEntry(clsid);

    EXPECT_FALSE(RegKeyPresent(HKEY_LOCAL_MACHINE, entry));
    EXPECT_FALSE(RegKeyExists(kUninstallReg + clsid));
    auto uninstallAfter = SnapshotRegistry(HKEY_LOCAL_MACHINE, kUninstall);
    // Removes the entry and whatever lies under its path from the earlier snapshot; what remains
    // has to equal the later snapshot. A deletion that reached a neighbouring program would show
    // up as a difference.
    for (auto it = uninstallBefore.begin(); it != uninstallBefore.end();) {
        it = it->first.rfind(entry, 0) == 0 ? uninstallBefore.erase(it) : ++it;
    }
    EXPECT_EQ(uninstallAfter, uninstallBefore);
    EXPECT_TRUE(RegValueExists(std::string(kUninstallReg) + kStrangerClsid, "Publisher"));
}

TEST_F(Cleanup, DeleteKeyTreeReportsWhetherTheSubkeyWentAway) {
    const std::string parent = "Software\\HoxaRemovalTest";
    // The subkey named in the call has no values of its own, only two further levels, so success
    // depends on going all the way down.
    ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, parent + "\\tree\\a\\b", "v", "1"));
    ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, parent + "\\kept", "v", "2"));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, parent.c_str(), 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    EXPECT_TRUE(components::DeleteKeyTree(key, "tree"));
    // The same call on a name that no longer exists returns false, so the result tells a real
    // deletion from having nothing to do.
    EXPECT_FALSE(components::DeleteKeyTree(key, "tree")) << "already gone";
    RegCloseKey(key);
    EXPECT_FALSE(RegKeyExists("HKCU\\" + parent + "\\tree"));
    EXPECT_TRUE(RegValueExists("HKCU\\" + parent + "\\kept", "v"));
    // The parent key belongs to this test alone and still holds the "kept" subkey, so it is
    // deleted with everything below it.
    SHDeleteKeyA(HKEY_CURRENT_USER, parent.c_str());
}

TEST_F(Cleanup, SavedFilesGoUnderTheNameWithUnderscores) {
    const std::string name = Slot(0).displayName;  // "Hoxa 키보드 보안": two spaces
    // Each space becomes an underscore and the other characters stay: two spaces in, two
    // underscores out. The files and registry values below are looked up under this form of the
    // name.
    EXPECT_EQ(components::SavedName(name), "Hoxa_키보드_보안");
    const std::string saved = components::SavedName(name);
    // Each folder gets three files: the target, one under the spaced name, and one of another
    // component. The last two must outlive both calls.
    for (const std::string& folder : {ZelkSaved(), ActiveXSaved()}) {
        ASSERT_TRUE(WriteFileBytes(folder + "\\" + saved, "settings"));
        ASSERT_TRUE(WriteFileBytes(folder + "\\" + name, "the spaced name is not the saved name"));
        ASSERT_TRUE(WriteFileBytes(folder + "\\" + components::SavedName(Slot(1).displayName),
                                   "another component"));
    }

    // The two calls are made and checked one after the other, so a call that cleaned both folders
    // would be caught by the check in between.
    components::DeleteZelkSavedFile(name);
    EXPECT_FALSE(FileExists(ZelkSaved() + "\\" + saved));
    EXPECT_TRUE(FileExists(ActiveXSaved() + "\\" + saved))
        << "the Zelk call leaves the ActiveX file";
    components::DeleteActiveXSavedFile(name);
    EXPECT_FALSE(FileExists(ActiveXSaved() + "\\" + saved));

    for (const std::string& folder : {ZelkSaved(), ActiveXSaved()}) {
        EXPECT_TRUE(FileExists(folder + "\\" + name));
        EXPECT_TRUE(FileExists(folder + "\\" + components::SavedName(Slot(1).displayName)));
    }
}

TEST_F(Cleanup, DeleteSavedValuesRemovesBothValuesOfTheNameOnly) {
    const std::string name = Slot(0).displayName;
    const std::string saved = components::SavedName(name);
    // Near misses on purpose: the target's name with another suffix, the name with its spaces, and
    // another component's pair of values. Deleting by prefix, or deleting whatever ends in
    // "_expirecheck", would take one of them.
    const std::string kept[] = {saved + "_other", name, components::SavedName(Slot(1).displayName),
                                components::SavedName(Slot(1).displayName) + "_expirecheck"};
    ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kSavedKey, saved, "1"));
    ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kSavedKey, saved + "_expirecheck", "2"));
    for (const std::string& value : kept)
        ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kSavedKey, value, "k"));

    components::DeleteSavedValues(name);

    EXPECT_FALSE(RegValuePresent(HKEY_CURRENT_USER, kSavedKey, saved));
    EXPECT_FALSE(RegValuePresent(HKEY_CURRENT_USER, kSavedKey, saved + "_expirecheck"));
    EXPECT_FALSE(RegValueExists(kSavedKeyReg, saved));
    EXPECT_FALSE(RegValueExists(kSavedKeyReg, saved + "_expirecheck"));
    for (const std::string& value : kept) {
        EXPECT_TRUE(RegValuePresent(HKEY_CURRENT_USER, kSavedKey, value)) << value;
        EXPECT_TRUE(RegValueExists(kSavedKeyReg, value)) << value;
    }
}

TEST_F(Cleanup, DeleteSavedValuesCreatesTheMissingSavedKey) {
    // The test means something only if the key is absent at the start, so it stops here otherwise.
    ASSERT_FALSE(RegKeyExists(kSavedKeyReg));
    components::DeleteSavedValues(Slot(2).displayName);
    EXPECT_TRUE(RegKeyPresent(HKEY_CURRENT_USER, kSavedKey));
    EXPECT_TRUE(RegKeyExists(kSavedKeyReg));
    auto saved = SnapshotRegistry(HKEY_CURRENT_USER, kSavedKey);
    // The snapshot has an entry for the key itself, so a size of 1 means that it has neither
    // values nor subkeys.
    EXPECT_EQ(saved.size(), 1u) << "the key is left empty";
}

// The hive of the user who runs this test, as HKEY_USERS shows it to another
// account's process.
std::string OwnUserSid() {
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    BYTE buffer[256];
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
    CloseHandle(token);
    char* text = nullptr;
    ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text);
    std::string sid = text != nullptr ? text : "";
    LocalFree(text);
    return sid;
}

// As the system account clears a user's saved values: from that user's hive,
// only the picked component's, and with nothing created where none were.
TEST_F(Cleanup, AUsersSavedValuesGoFromTheirOwnHive) {
    const std::string name = components::SavedName(Slot(2).displayName);
    const std::string other = components::SavedName(Slot(6).displayName);
    HKEY user = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_USERS, OwnUserSid().c_str(), 0, KEY_READ | KEY_WRITE, &user),
              ERROR_SUCCESS);

    components::DeleteSavedValuesOfUser(user, Slot(2).displayName);
    EXPECT_FALSE(RegKeyExists(kSavedKeyReg)) << "no key is made in another user's hive";

    for (const std::string& value : {name, name + "_expirecheck", other}) {
        ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kSavedKey, value, "1"));
    }
    components::DeleteSavedValuesOfUser(user, Slot(2).displayName);
    EXPECT_FALSE(RegValueExists(kSavedKeyReg, name));
    EXPECT_FALSE(RegValueExists(kSavedKeyReg, name + "_expirecheck"));
    EXPECT_TRUE(RegValueExists(kSavedKeyReg, other));

    components::DeleteSavedValuesKeyOfUser(user);
    EXPECT_FALSE(RegKeyExists(kSavedKeyReg));
    RegCloseKey(user);
}

// The hives a system-account run reaches, and the profiles it cannot.
TEST_F(Cleanup, ProfilesWithoutALoadedHiveAreNamed) {
    const char kProfiles[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
    const std::string absent = std::string(kProfiles) + "\\S-1-5-21-11-22-33-1001";
    const std::string nameless = std::string(kProfiles) + "\\S-1-5-21-11-22-33-1002";
    ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, absent, "ProfileImagePath", "C:\\users\\absent"));
    ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, nameless, "Flags", "0"));

    components::UserHives hives = components::FindUserHives();
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, absent.c_str());
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, nameless.c_str());

    EXPECT_NE(std::find(hives.loaded.begin(), hives.loaded.end(), OwnUserSid()),
              hives.loaded.end());
    for (const std::string& sid : hives.loaded) {
        EXPECT_EQ(sid.rfind("S-1-5-21-", 0), 0u) << sid;
        EXPECT_EQ(sid.find("_Classes"), std::string::npos) << sid;
    }
    EXPECT_NE(std::find(hives.notLoaded.begin(), hives.notLoaded.end(), "C:\\users\\absent"),
              hives.notLoaded.end());
    EXPECT_NE(std::find(hives.notLoaded.begin(), hives.notLoaded.end(), "S-1-5-21-11-22-33-1002"),
              hives.notLoaded.end());
    EXPECT_FALSE(components::RunsAsSystemAccount());
}

TEST_F(Cleanup, CleanSavedSettingsEmptiesTheActiveXFolderAndDeletesTheKey) {
    ASSERT_TRUE(
        WriteFileBytes(ActiveXSaved() + "\\" + components::SavedName(Slot(0).displayName), "a"));
    // Belongs to no component and is still deleted: the folder is emptied of its files whatever
    // their names.
    ASSERT_TRUE(WriteFileBytes(ActiveXSaved() + "\\unrelated.txt", "b"));
    // A file one level down must survive, which shows that the emptying does not descend into
    // subfolders.
    ASSERT_TRUE(WriteFileBytes(ActiveXSaved() + "\\nested\\inner.txt", "c"));
    ASSERT_TRUE(
        WriteFileBytes(ZelkSaved() + "\\" + components::SavedName(Slot(0).displayName), "d"));
    ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kSavedKey, "Hoxa_x", "1"));
    // A subkey below the saved key means that a delete which does not recurse would fail and leave
    // the key behind.
    ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, std::string(kSavedKey) + "\\sub", "y", "2"));
    // A value in the parent key, to show that the deletion stops at "saved" and does not climb a
    // level.
    ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, "Software\\AppDataLow\\Software\\Hoxa\\HoxaActiveX",
                             "beside", "3"));

    components::CleanSavedSettings();

    EXPECT_FALSE(FileExists(ActiveXSaved() + "\\" + components::SavedName(Slot(0).displayName)));
    EXPECT_FALSE(FileExists(ActiveXSaved() + "\\unrelated.txt"));
    // The files go but the folder stays, unlike the registry key, which is deleted altogether.
    EXPECT_TRUE(FolderExists(ActiveXSaved()));
    EXPECT_EQ(testing_support::ReadFileBytes(ActiveXSaved() + "\\nested\\inner.txt"), "c");
    EXPECT_EQ(testing_support::ReadFileBytes(ZelkSaved() + "\\" +
                                             components::SavedName(Slot(0).displayName)),
              "d");
    EXPECT_FALSE(RegKeyPresent(HKEY_CURRENT_USER, kSavedKey));
    EXPECT_FALSE(RegKeyExists(kSavedKeyReg));
    EXPECT_TRUE(
        RegValueExists("HKCU\\Software\\AppDataLow\\Software\\Hoxa\\HoxaActiveX", "beside"));
}

TEST_F(Cleanup, DeleteFileIfNamedTakesOnlyAFullPath) {
    const std::string folder = HoxaRoot() + "\\cwd";
    ASSERT_TRUE(WriteFileBytes(folder + "\\bare.dll", "x"));
    ASSERT_TRUE(WriteFileBytes(folder + "\\full.dll", "x"));
    char previous[MAX_PATH];
    GetCurrentDirectoryA(sizeof previous, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));

    EXPECT_FALSE(components::DeleteFileIfNamed(L""));
    EXPECT_FALSE(components::DeleteFileIfNamed(L"bare.dll"));
    EXPECT_FALSE(components::DeleteFileIfNamed(L".\\bare.dll"));
    EXPECT_FALSE(components::DeleteFileIfNamed(Wide(folder + "\\missing.dll")));
    EXPECT_TRUE(components::DeleteFileIfNamed(Wide(folder + "\\full.dll")));

    SetCurrentDirectoryA(previous);
    EXPECT_TRUE(FileExists(folder + "\\bare.dll"));
    EXPECT_FALSE(FileExists(folder + "\\full.dll"));
}

// The Windows version is read when a process starts, so each version runs the
// operations in a probe of its own, for which Wine is told what to report.
class ReportedVersion : public Cleanup {
protected:
    // Wine reads settings under this key for the program of that name alone, so the reported
    // version changes for the probe and not for the test process.
    static constexpr const char* kAppDefaults = "Software\\Wine\\AppDefaults\\components_probe.exe";

    void TearDown() override {
        SHDeleteKeyA(HKEY_CURRENT_USER, kAppDefaults);
        // An override replaces the base method, so without this call the registry and files of
        // each test would be left behind.
        Cleanup::TearDown();
    }
    static testing_support::CommandResult Probe(const std::string& version,
                                                const std::string& arguments) {
        // Written before the probe starts, because a process that is already running would keep
        // the version it began with.
        SetRegString(HKEY_CURRENT_USER, kAppDefaults, "Version", version);
        // The program path is quoted since it may contain spaces; the arguments follow outside the
        // quotes.
        return testing_support::RunCommand(
            "\"" + testing_support::FixturePath("probe\\components_probe.exe") + "\" " + arguments);
    }
};

TEST_F(ReportedVersion, VersionTests) {
    struct Case {
        const char* version;
        const char* expected;
    };
    // The win95 flag is set for Windows 95 alone, not for 98, and the vista flag for Vista and
    // each later version listed. XP therefore has neither.
    const Case cases[] = {{"win95", "vista 0 win95 1\r\n"}, {"win98", "vista 0 win95 0\r\n"},
                          {"winxp", "vista 0 win95 0\r\n"}, {"vista", "vista 1 win95 0\r\n"},
                          {"win7", "vista 1 win95 0\r\n"},  {"win10", "vista 1 win95 0\r\n"}};
    for (const Case& c : cases) {
        testing_support::CommandResult r = Probe(c.version, "version");
        // Output and exit code mean something only for a command that ran to its end, so this
        // comes first and is fatal.
        ASSERT_TRUE(r.finished) << c.version;
        EXPECT_EQ(r.exitCode, 0u) << c.version;
        EXPECT_EQ(r.output, c.expected) << c.version;
    }
}

TEST_F(ReportedVersion, WindowsXpNeverTouchesTheSavedValuesOrKey) {
    const std::string saved = components::SavedName(Slot(0).displayName);
    ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kSavedKey, saved, "1"));
    ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kSavedKey, saved + "_expirecheck", "2"));
    ASSERT_TRUE(WriteFileBytes(ActiveXSaved() + "\\" + saved, "settings"));
    // Starts at AppDataLow, well above the saved key, so a change to the keys in between would
    // show as well.
    auto before = SnapshotRegistry(HKEY_CURRENT_USER, "Software\\AppDataLow");

    // The exit code is checked because a probe that failed to run would also leave the registry as
    // it was, and the comparison below would then prove nothing.
    ASSERT_EQ(Probe("winxp", "saved-values 0").exitCode, 0u);
    ASSERT_EQ(Probe("winxp", "clean-saved-settings").exitCode, 0u);

    EXPECT_EQ(SnapshotRegistry(HKEY_CURRENT_USER, "Software\\AppDataLow"), before);
    EXPECT_TRUE(RegValueExists(kSavedKeyReg, saved));
    EXPECT_TRUE(RegValueExists(kSavedKeyReg, saved + "_expirecheck"));
    EXPECT_FALSE(FileExists(ActiveXSaved() + "\\" + saved)) << "the files go on every version";

    // Without the key, Windows XP does not create it either; Windows 7 does.
    SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\AppDataLow\\Software\\Hoxa");
    ASSERT_EQ(Probe("winxp", "saved-values 0").exitCode, 0u);
    EXPECT_FALSE(RegKeyExists(kSavedKeyReg));
    // The same command with only the reported version changed. That the key now appears shows that
    // its absence after the XP run was due to the version and not to an idle probe.
    ASSERT_EQ(Probe("win7", "saved-values 0").exitCode, 0u);
    EXPECT_TRUE(RegKeyExists(kSavedKeyReg));
}

}  // namespace
