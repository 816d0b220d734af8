// The witness of the hostile-machine suite checked on its own: a machine state
// taken twice around a run that changes nothing is the same, and one taken around
// each kind of change tells that change apart; the footprint names the entries
// that the program's own calls reach.
#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "components/catalogue.h"
#include "components/cleanup.h"
#include "tests/fixtures/modules/fixture_support.h"
#include "tests/hostile/machine/footprint.h"
#include "tests/hostile/machine/machine_state.h"
#include "tests/hostile/machine/scenario.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/process.h"
#include "tests/support/removal_harness.h"

namespace {

using namespace hostile;
using removal_tests::SetRegString;

// Relative to HKEY_LOCAL_MACHINE. Its last part is spelled out again in CleanUp and in the paths
// used under HKEY_CURRENT_USER, so a new name has to be changed in all of them or the tests leave
// keys behind.
const char kScratchKey[] = "SOFTWARE\\HoxaHostileScratch";

// Gives one line per change and an empty string for none. Comparing the result with "" therefore
// prints the full list of differences when a test fails.
std::string Changes(const std::vector<Change>& changes) {
    std::string text;
    for (const Change& change : changes) text += Describe(change) + "\n";
    return text;
}

std::vector<Change> Only(const std::vector<Change>& changes, Change::Kind kind) {
    std::vector<Change> out;
    for (const Change& change : changes) {
        if (change.kind == kind) out.push_back(change);
    }
    return out;
}

// Equal length plus a matching start amounts to equality with ASCII case ignored, so "SOFTWARE"
// and "Software" in a key's path are the same. Without the length check a search for "...|v" would
// also be met by "...|value".
bool Has(const std::vector<Change>& changes, Change::Kind kind, const std::string& entry) {
    return std::any_of(changes.begin(), changes.end(), [&](const Change& change) {
        return change.kind == kind && change.entry.size() == entry.size() &&
               EntryStartsWith(change.entry, entry);
    });
}

// The view travels in the access mask: KEY_WOW64_32KEY or KEY_WOW64_64KEY picks one, and 0 takes
// the calling process's default. An existing key is opened with its values kept. Returns nullptr
// on failure; otherwise the caller closes the key.
HKEY CreateKey(HKEY root, const char* path, REGSAM view) {
    HKEY key = nullptr;
    RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key, nullptr);
    return key;
}

// Returns void because the ASSERT macros of GoogleTest need that. A failed ASSERT leaves this
// helper, not the test that called it.
void SetDword(HKEY root, const char* path, REGSAM view, const char* name, DWORD value) {
    HKEY key = CreateKey(root, path, view);
    ASSERT_NE(key, nullptr);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

class MachineStateTest : public ::testing::Test {
protected:
    // Cleans before the test as well as after it, because a run that was broken off never reaches
    // TearDown and its leftovers would already be in the first state.
    void SetUp() override { CleanUp(); }
    void TearDown() override { CleanUp(); }
    static void CleanUp() {
        // HKLM\SOFTWARE is kept separately for each view, and SHDeleteKeyA has no parameter to
        // choose one. The choice is made by the handle of the parent key, so the parent is opened
        // once per view.
        for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
            HKEY software = nullptr;
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_ALL_ACCESS | view,
                              &software) == ERROR_SUCCESS) {
                SHDeleteKeyA(software, "HoxaHostileScratch");
                RegCloseKey(software);
            }
        }
        // One call is enough here, since both views show the same HKCU\Software.
        SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\HoxaHostileScratch");
        removal_tests::RemoveTestState();
        // EveryKindOfChangeIsSeen leaves a symbolic link, a path longer than MAX_PATH and a name
        // outside the code page in this folder, which plain ANSI file calls cannot all name. The
        // check comes first because most tests may end without the folder ever having been made.
        if (testing_support::FolderExists(Scratch())) {
            EXPECT_TRUE(module_fixtures::RemoveTreeFromUnixSide(Scratch()));
        }
    }
    // Has to lie on drive C:, the only drive that a machine state covers.
    static std::string Scratch() { return removal_tests::ProgramFiles() + "\\HoxaHostileScratch"; }
};

TEST_F(MachineStateTest, NothingChangesWhileProgramsRunThatChangeNothing) {
    MachineState before = TakeMachineState();
    // Two empty states would also compare equal. These lower bounds keep the test from passing
    // when the walk read little or nothing.
    ASSERT_GT(before.entries.size(), 10000u) << "the whole registry and drive C: are read";
    ASSERT_GT(before.bytesHashed, 100000000u);
    // What the suite's own runs start besides the code under test: Wine's tools,
    // a console program, a program with a window, and a process that crashes.
    module_fixtures::SuppressCrashDialog();
    // Set in this process so that the programs started below inherit it. The variable is cleared
    // and the file deleted before the second state is taken, because a witness file left on drive
    // C: would show up as an added entry.
    SetEnvironmentVariableA("HOXA_FIXTURE_WITNESS",
                            (testing_support::TestFolder() + "\\state_test_witness.txt").c_str());
    testing_support::RunCommand("reg.exe query HKLM\\Software /reg:32");
    testing_support::RunCommand("cmd.exe /c echo quiet");
    testing_support::RunCommand(
        "\"" + testing_support::FixturePath("browser_iexplore\\iexplore.exe") + "\"", 1500);
    testing_support::RunCommand(
        "regsvr32.exe /u /s \"" + module_fixtures::ModulePath("crash") + "\"", 30000);
    SetEnvironmentVariableA("HOXA_FIXTURE_WITNESS", nullptr);
    DeleteFileA((testing_support::TestFolder() + "\\state_test_witness.txt").c_str());
    MachineState after = TakeMachineState();
    EXPECT_EQ(Changes(Compare(before, after)), "");
}

TEST_F(MachineStateTest, EveryKindOfChangeIsSeen) {
    const std::string folder = Scratch();
    // CleanUp has just removed the scratch folder and no line here makes it again, so these calls
    // depend on WriteFileBytes creating missing folders, "target" included.
    ASSERT_TRUE(testing_support::WriteFileBytes(folder + "\\same_size.bin", "abcdefgh"));
    ASSERT_TRUE(testing_support::WriteFileBytes(folder + "\\attributes.txt", "a"));
    ASSERT_TRUE(testing_support::WriteFileBytes(folder + "\\goes.txt", "g"));
    ASSERT_TRUE(testing_support::WriteFileBytes(folder + "\\target\\inside.txt", "t"));
    ASSERT_TRUE(module_fixtures::MakeSymbolicLink(folder + "\\target", folder + "\\link"));
    // Both views start with the same value, so that a later write to one of them shows whether the
    // walk keeps the two apart.
    SetDword(HKEY_LOCAL_MACHINE, kScratchKey, KEY_WOW64_32KEY, "v", 1);
    SetDword(HKEY_LOCAL_MACHINE, kScratchKey, KEY_WOW64_64KEY, "v", 1);
    ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, "Software\\HoxaHostileScratch", "s", "text"));

    MachineState before = TakeMachineState();
    EXPECT_EQ(before.entries.count(FileEntry(folder + "\\link\\inside.txt")), 0u)
        << "a link is not followed";
    // Proves that the file is there and that its entry is spelled as the walk spells it. Without
    // this, the check on the link above could pass merely because the name was wrong.
    EXPECT_EQ(before.entries.count(FileEntry(folder + "\\target\\inside.txt")), 1u);

    // The length stays at 8 bytes and only the last one differs, so size alone cannot tell the two
    // apart; the hash of the contents has to.
    ASSERT_TRUE(testing_support::WriteFileBytes(folder + "\\same_size.bin", "abcdefgX"));
    // The reverse case: the contents stay as they were and only the attributes differ.
    ASSERT_TRUE(SetFileAttributesA((folder + "\\attributes.txt").c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(DeleteFileA((folder + "\\goes.txt").c_str()));
    // A name outside code page 949 at a path longer than MAX_PATH.
    std::wstring deep = L"\\\\?\\" + std::wstring(folder.begin(), folder.end());
    // Each call makes one level, so the parents have to come first. Ten names add 9 characters
    // each and twenty add 10, which is 290; with the 4 of the prefix and the 19 of
    // "\HoxaHostileScratch" the path has at least 313, above the 300 asserted below.
    for (int i = 0; i < 30; ++i) {
        deep += L"\\folder_" + std::to_wstring(i);
        CreateDirectoryW(deep.c_str(), nullptr);
    }
    ASSERT_GT(deep.size(), 300u);
    HANDLE file = CreateFileW((deep + L"\\\u0e01\u00e9.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The file was opened with share mode 0, so it must be closed before the next state is taken,
    // or the walk could not open it to hash it.
    CloseHandle(file);
    // The views now part ways: "v" goes from 1 to 2 in the 32-bit view only, and "w" appears in
    // the 64-bit view only. A walk that mixed up the views would fail one of the four checks on
    // them below.
    SetDword(HKEY_LOCAL_MACHINE, kScratchKey, KEY_WOW64_32KEY, "v", 2);
    SetDword(HKEY_LOCAL_MACHINE, kScratchKey, KEY_WOW64_64KEY, "w", 3);
    HKEY user = CreateKey(HKEY_CURRENT_USER, "Software\\HoxaHostileScratch", 0);
    ASSERT_NE(user, nullptr);
    // Same bytes, another type.
    RegSetValueExA(user, "s", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>("text"), 5);
    RegCloseKey(user);

    MachineState after = TakeMachineState();
    std::vector<Change> changes = Compare(before, after);
    const std::string scratch32 = RegistryEntry(32, std::string("HKLM\\") + kScratchKey);
    const std::string scratch64 = RegistryEntry(64, std::string("HKLM\\") + kScratchKey);
    // The entries hold the user's keys under HKU and the SID, so a name that began with HKCU would
    // match nothing.
    const std::string user32 =
        RegistryEntry(32, CurrentUserRoot() + "\\Software\\HoxaHostileScratch");
    const std::string user64 =
        RegistryEntry(64, CurrentUserRoot() + "\\Software\\HoxaHostileScratch");
    EXPECT_TRUE(Has(changes, Change::kChanged, FileEntry(folder + "\\same_size.bin")));
    EXPECT_TRUE(Has(changes, Change::kChanged, FileEntry(folder + "\\attributes.txt")));
    EXPECT_TRUE(Has(changes, Change::kRemoved, FileEntry(folder + "\\goes.txt")));
    EXPECT_TRUE(Has(changes, Change::kChanged, scratch32 + "|v")) << "the 32-bit view";
    EXPECT_FALSE(Has(changes, Change::kChanged, scratch64 + "|v")) << "the 64-bit view kept its";
    EXPECT_TRUE(Has(changes, Change::kAdded, scratch64 + "|w"));
    EXPECT_FALSE(Has(changes, Change::kAdded, scratch32 + "|w"));
    EXPECT_TRUE(Has(changes, Change::kChanged, user32 + "|s")) << "HKCU\\Software is shared";
    EXPECT_TRUE(Has(changes, Change::kChanged, user64 + "|s"));
    // The long path is searched for by the end of its name, which is U+0E01 (E0 B8 81 in UTF-8),
    // U+00E9 (C3 A9) and ".txt". A walk through the code page would have replaced or lost the
    // first character.
    std::vector<Change> added = Only(changes, Change::kAdded);
    EXPECT_TRUE(std::any_of(added.begin(), added.end(),
                            [](const Change& change) {
                                return change.entry.find("\xE0\xB8\x81\xC3\xA9.txt") !=
                                       std::string::npos;
                            }))
        << "the long path and the name outside the code page are read\n"
        << Changes(added);
}

// The keys the removal clears, made by the calls the program and the maker's
// installers use, are found where the footprint names them, in the views it says.
TEST_F(MachineStateTest, TheFootprintNamesWhatTheProgramsCallsReach) {
    // Taken by reference, so that the selection and the module path land in the shared catalogue
    // itself. ResetComponentState at the end undoes this for the tests that follow.
    components::ComponentRecord& record = components::TheCatalogue()[7];
    record.selected = 1;
    record.modulePath = removal_tests::ZelkModules() + "\\" + record.clsid + "\\main.dll";
    MachineState before = TakeMachineState();
    ASSERT_TRUE(SetRegString(HKEY_CLASSES_ROOT, "CLSID\\" + record.clsid + "\\InprocServer32", "",
                             record.modulePath));
    ASSERT_TRUE(module_fixtures::InstallModule(
        "ok", removal_tests::SystemFolder() + "\\hoxa_companion_a.dll",
        components::kCompanionClsids[0]));
    ASSERT_TRUE(
        SetRegString(HKEY_LOCAL_MACHINE,
                     "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + record.clsid,
                     "DisplayName", "x"));
    ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kSavedValuesKey,
                             components::SavedName(record.displayName), "on"));
    ASSERT_TRUE(testing_support::WriteFileBytes(record.modulePath, "m"));
    ASSERT_TRUE(testing_support::WriteFileBytes(
        removal_tests::ZelkSaved() + "\\" + components::SavedName(record.displayName), "s"));
    MachineState after = TakeMachineState();
    Footprint footprint = Footprint::OfPickedComponents(false);

    std::vector<Change> added = Only(Compare(before, after), Change::kAdded);
    ASSERT_FALSE(added.empty());
    auto covered = [&](const std::string& entry) {
        return std::any_of(footprint.Allowances().begin(), footprint.Allowances().end(),
                           [&](const Allowance& allowance) { return allowance.Covers(entry); });
    };
    std::vector<std::string> uncovered;
    for (const Change& change : added) {
        if (covered(change.entry)) continue;
        // The folders and keys above what was made belong to no component.
        bool above = std::any_of(added.begin(), added.end(), [&](const Change& other) {
            return other.entry.size() > change.entry.size() &&
                   EntryIsAtOrBelow(other.entry, change.entry) && covered(other.entry);
        });
        // The installer's record of the companion module, which the removal
        // deletes without loading it.
        bool record = change.entry.find("HoxaFixtureModules") != std::string::npos;
        if (!above && !record) uncovered.push_back(Describe(change));
    }
    EXPECT_EQ(Join(uncovered), "");
    // The key was written through HKEY_CLASSES_ROOT, which is a merged view and not a place of its
    // own. The entry names where the write really lands, in the machine's classes of the 32-bit
    // view.
    const std::string classKey =
        RegistryEntry(32, "HKLM\\Software\\Classes\\CLSID\\" + record.clsid);
    EXPECT_TRUE(Has(added, Change::kAdded, classKey)) << Changes(added);
    EXPECT_FALSE(Has(added, Change::kAdded,
                     RegistryEntry(64, "HKLM\\Software\\Classes\\CLSID\\" + record.clsid)))
        << "a 32-bit program's classes are not the 64-bit view's";
    EXPECT_TRUE(Has(added, Change::kAdded,
                    FileEntry(removal_tests::SystemFolder() + "\\hoxa_companion_a.dll")));
    // The companion's class key, its record and its file lie outside the scratch key and folder,
    // so they are undone here by name.
    module_fixtures::DeleteClassKey(components::kCompanionClsids[0]);
    module_fixtures::DeleteRegistrationRecords();
    DeleteFileA((removal_tests::SystemFolder() + "\\hoxa_companion_a.dll").c_str());
    removal_tests::ResetComponentState();
}

// The system's record of what it does at its next start may gain deletions of
// what a picked component's file allowances cover, and nothing else: each case
// writes the record as the removal does (MoveFileExA with
// MOVEFILE_DELAY_UNTIL_REBOOT) and compares two real states.
TEST_F(MachineStateTest, TheRestartRecordMayGainOnlyDeletionsOfThePickedComponents) {
    components::ComponentRecord& record = components::TheCatalogue()[3];
    record.selected = 1;
    const std::string folder = removal_tests::ZelkModules() + "\\" + record.clsid;
    const std::string file = folder + "\\held.dll";
    const std::string renamed = folder + "\\renamed.dll";
    const std::string outside = Scratch() + "\\other.txt";
    const std::string value =
        std::string("HKLM\\") + kSessionManagerKey + "|" + kPendingRenamesValue;
    // Both views show the one value, so each change of it is listed twice. It counts as added only
    // when no record existed in the first state.
    const std::vector<std::string> valueAdded = {"added: " + RegistryEntry(32, value),
                                                 "added: " + RegistryEntry(64, value)};
    const std::vector<std::string> valueRemoved = {"removed: " + RegistryEntry(32, value),
                                                   "removed: " + RegistryEntry(64, value)};
    auto plus = [](std::vector<std::string> lines, const std::vector<std::string>& more) {
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    };
    struct Scheduled {
        std::string path;
        std::string newName;  // empty: deleted
    };
    struct Case {
        const char* what;
        std::vector<Scheduled> before;  // another program's, before the run
        std::vector<Scheduled> run;
        bool runClearsTheRecord;
        std::vector<std::string> lost;
    };
    // The expected lines are compared as joined text, so their order matters: the pair first, then
    // the value in the 32-bit and the 64-bit view. The value's own change is expected only beside
    // a pair that is not allowed; when every pair is allowed, nothing is reported. A rename is
    // reported even though both of its names lie in the picked folder. A file is scheduled before
    // its folder because the system deletes a folder at the restart only if it is empty by then.
    const Case cases[] = {
        {"the picked folder's file and the folder", {}, {{file, ""}, {folder, ""}}, false, {}},
        {"scheduled beside another program's pair",
         {{outside, ""}},
         {{file, ""}, {folder, ""}},
         false,
         {}},
        {"a file outside the picked folders",
         {},
         {{file, ""}, {outside, ""}},
         false,
         plus({"added: " + std::string(kRestartDeletePrefix) + FileEntry(outside)}, valueAdded)},
        {"a picked file renamed to a name",
         {},
         {{file, renamed}},
         false,
         plus({"added: " + std::string(kRestartRenamePrefix) + FileEntry(file) + " to " + renamed},
              valueAdded)},
        {"another program's pair taken from the record",
         {{outside, ""}},
         {},
         true,
         plus({"removed: " + std::string(kRestartDeletePrefix) + FileEntry(outside)},
              valueRemoved)},
    };
    auto schedule = [](const std::vector<Scheduled>& pairs) {
        for (const Scheduled& pair : pairs) {
            // A null new name is what asks for deletion. The call only writes the record and
            // leaves the file where it is, so the two states differ in the record and not in the
            // files.
            ASSERT_TRUE(MoveFileExA(pair.path.c_str(),
                                    pair.newName.empty() ? nullptr : pair.newName.c_str(),
                                    MOVEFILE_DELAY_UNTIL_REBOOT))
                << pair.path << " " << GetLastError();
        }
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // No record from the case before may survive to this point, or the value would show as
        // changed where the case expects it as added.
        removal_tests::RemoveTestState();
        ASSERT_TRUE(testing_support::WriteFileBytes(file, "held"));
        ASSERT_TRUE(testing_support::WriteFileBytes(outside, "other"));
        // Scheduled ahead of the first state, so that these pairs count as already there and only
        // their loss is a difference.
        schedule(test.before);
        MachineState before = TakeMachineState();
        Footprint footprint = Footprint::OfPickedComponents(false);
        schedule(test.run);
        if (test.runClearsTheRecord) {
            HKEY key = nullptr;
            ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_SET_VALUE, &key),
                      ERROR_SUCCESS);
            // Drops the whole value and every pair in it. In the last case that yields one removed
            // pair and the value removed from both views.
            RegDeleteValueA(key, kPendingRenamesValue);
            RegCloseKey(key);
        }
        MachineState after = TakeMachineState();
        std::vector<std::string> lost;
        for (const Change& change : footprint.Violations(Compare(before, after))) {
            lost.push_back(Describe(change));
        }
        EXPECT_EQ(Join(lost), Join(test.lost)) << Changes(Compare(before, after));
        // Only the cases without violations schedule both the picked file and its folder for
        // deletion, so only there can each remnant be expected to go at the restart.
        if (test.lost.empty()) {
            // The picked component's entries still there are left for the restart.
            for (const Footprint::Remnant& remnant : footprint.Remnants(before, after)) {
                EXPECT_TRUE(remnant.atRestart) << remnant.entry;
            }
        }
    }
    removal_tests::ResetComponentState();
}

}  // namespace
