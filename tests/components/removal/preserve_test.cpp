// A removal takes the picked components and nothing else: a prefix seeded with
// unpicked components, other vendors' folders, classes, installed programs and
// saved values keeps all of them, byte for byte, and links inside or in place of
// component folders never lead the removal outside.
#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "components/catalogue.h"
#include "components/cleanup.h"
#include "components/process_flags.h"
#include "tests/fixtures/modules/fixture_support.h"
#include "tests/support/removal_harness.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/process.h"

namespace {

using namespace removal_tests;
using testing_support::RegKeyExists;
using testing_support::RegValueExists;
using testing_support::WriteFileBytes;

using Snapshot = std::map<std::string, std::string>;

const char kUninstall[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// Lies under Software\AppDataLow, the branch that MachineState::lowSettings snapshots, so a change
// to any value in this key shows up in the comparison.
const char kSavedKey[] = "Software\\AppDataLow\\Software\\Hoxa\\HoxaActiveX\\saved";
// Stands for somebody else's control: its class, uninstall entry and module folder are seeded in
// the first test and must all survive.
const char kStrangerClsid[] = "{0D15EA5E-0000-4000-8000-00000000C1A5}";

// Returns a reference into the shared catalogue, so setting selected or a file count through it
// changes the records the removal works from, not a copy.
components::ComponentRecord& Slot(int slot) { return components::TheCatalogue()[slot]; }
std::string Clsid(int slot) { return Slot(slot).clsid; }
std::string Saved(int slot) { return components::SavedName(Slot(slot).displayName); }
std::string Start(int slot) { return Slot(slot).displayName + "를 삭제 중입니다."; }

// Takes out the entry named by prefix and what hangs below it, by folder or key ("\") and by
// registry value ("|"). The separator is part of the match: erasing "CLSID\{A}" also drops
// "CLSID\{A}\InprocServer32", but leaves "CLSID\{A}2" alone.
void Erase(Snapshot& snapshot, const std::string& prefix) {
    for (auto it = snapshot.begin(); it != snapshot.end();) {
        bool under = it->first == prefix || it->first.rfind(prefix + "\\", 0) == 0 ||
                     it->first.rfind(prefix + "|", 0) == 0;
        // Erasing invalidates the iterator, so the walk continues from the one erase returns and
        // steps forward itself only when the entry is kept.
        it = under ? snapshot.erase(it) : ++it;
    }
}

// The entries in which two snapshots differ, one a line; empty when they agree.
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
    // The first loop walks only the expected keys, so an entry that the run added can be found
    // only by this second pass.
    for (const auto& [key, value] : actual) {
        if (expected.count(key) == 0) text += "unexpected: " + key + "\n";
    }
    return text;
}

// The prefix's state that a removal may touch: everything under Program
// Files\Hoxa, the classes, the installed programs and the low-integrity settings.
struct MachineState {
    Snapshot files;
    Snapshot classes;
    Snapshot uninstall;
    Snapshot lowSettings;

    // The braces fill the members in declaration order, so the four snapshots must stay in the
    // order files, classes, uninstall, lowSettings. File keys are relative to HoxaRoot(), while
    // registry keys start with the path passed in; the Erase calls have to use the same forms.
    static MachineState Take() {
        return {SnapshotTree(HoxaRoot()), SnapshotRegistry(HKEY_CLASSES_ROOT, "CLSID"),
                SnapshotRegistry(HKEY_LOCAL_MACHINE, kUninstall),
                SnapshotRegistry(HKEY_CURRENT_USER, "Software\\AppDataLow")};
    }
};

class Preserve : public ::testing::Test {
protected:
    void SetUp() override {
        // The cleanup runs here as well as in TearDown, so state left behind by a run that was cut
        // short does not end up in the snapshots.
        RemoveTestState();
        ResetComponentState();
        witness_ = testing_support::TestFolder() + "\\removal_preserve_witness.txt";
        UseWitnessFile(witness_);
    }
    void TearDown() override {
        RemoveTestState();
        ResetComponentState();
        DeleteFileA(witness_.c_str());
        // The registry outlives the test, so the stranger's keys are deleted with their subkeys.
        // The results are ignored because only the first test creates them.
        SHDeleteKeyA(HKEY_CLASSES_ROOT, (std::string("CLSID\\") + kStrangerClsid).c_str());
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kUninstall) + "\\" + kStrangerClsid).c_str());
    }

    // A failed ASSERT in these void helpers leaves the helper only; the calling test is marked
    // failed but carries on with its next line.
    static void SeedClass(const std::string& clsid, const std::string& module) {
        ASSERT_TRUE(SetRegString(HKEY_CLASSES_ROOT, "CLSID\\" + clsid, "", "control"));
        ASSERT_TRUE(
            SetRegString(HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\InprocServer32", "", module));
        ASSERT_TRUE(SetRegString(HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\InprocServer32",
                                 "ThreadingModel", "Apartment"));
    }
    static void SeedUninstall(const std::string& clsid) {
        const std::string entry = std::string(kUninstall) + "\\" + clsid;
        for (const char* value : {"DisplayName", "UninstallString", "Publisher", "EstimatedSize"}) {
            // The data is the class id followed by the value name, so each seeded value differs
            // from the others and one that is altered or mixed up is reported as changed.
            ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, entry, value, clsid + value));
        }
    }
    // A saved setting has four traces: two registry values and one file in each of the two saved
    // folders. The loop that builds the expected state for slots 0, 3 and 4 erases these same
    // four, so a trace added here needs its Erase there.
    static void SeedSaved(int slot) {
        ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kSavedKey, Saved(slot), "on"));
        ASSERT_TRUE(
            SetRegString(HKEY_CURRENT_USER, kSavedKey, Saved(slot) + "_expirecheck", "20240101"));
        ASSERT_TRUE(WriteFileBytes(ZelkSaved() + "\\" + Saved(slot), "zelk settings"));
        ASSERT_TRUE(WriteFileBytes(ActiveXSaved() + "\\" + Saved(slot), "activex settings"));
    }
    static void ExpectLink(const std::string& path) {
        DWORD attributes = GetFileAttributesA(path.c_str());
        // Has to come before the mask test: INVALID_FILE_ATTRIBUTES has all bits set, so a missing
        // path would otherwise pass as a folder link.
        ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << path;
        // A link to a folder carries both bits. A plain folder lacks the reparse bit and a link to
        // a file lacks the directory bit, so both fail here.
        EXPECT_EQ(attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY),
                  static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))
            << path << " is listed as a link";
    }

    std::string witness_;
};

TEST_F(Preserve, ARemovalKeepsEverythingThatWasNotPicked) {
    // Outside the module folders but still under HoxaRoot(), so the file snapshot covers the link
    // targets and any loss there is reported.
    const std::string outside = HoxaRoot() + "\\outside";
    // Picked: slot 0 in the Zelk folder, registered by its own module.
    const std::string kb = ZelkModules() + "\\" + Clsid(0);
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", kb + "\\kb.dll"));
    // Together with kb.dll this makes the two files behind zelkFileCount = 2, one of them in a
    // subfolder that must go as well.
    ASSERT_TRUE(WriteFileBytes(kb + "\\sub\\layout.txt", "layout"));
    ASSERT_TRUE(module_fixtures::RegisterModule(kb + "\\kb.dll", Clsid(0)));
    // Picked: slot 3 in the ActiveX folder, with a link to a folder outside it.
    // (Wine shows a link to a file as a plain file, and deleting it deletes its
    // target: the bench can make links to folders only.)
    const std::string dl = ActiveXModules() + "\\" + Clsid(3);
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", dl + "\\dl.dll"));
    // Neither this file nor note.txt belongs to slot 3: they are reachable through its folder only
    // by way of the link, and its file count leaves them out.
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", outside + "\\target\\keep.dll"));
    ASSERT_TRUE(WriteFileBytes(outside + "\\target\\note.txt", "note"));
    ASSERT_TRUE(module_fixtures::MakeSymbolicLink(outside + "\\target", dl + "\\linked"));
    ExpectLink(dl + "\\linked");
    SeedClass(Clsid(3), dl + "\\dl.dll");
    // Picked: slot 4, whose component folder is itself a link.
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", outside + "\\folder_target\\sign.dll"));
    ASSERT_TRUE(testing_support::MakeFolders(ZelkModules()));
    ASSERT_TRUE(module_fixtures::MakeSymbolicLink(outside + "\\folder_target",
                                                  ZelkModules() + "\\" + Clsid(4)));
    ExpectLink(ZelkModules() + "\\" + Clsid(4));
    // The registered module path leads straight to the link's target, so the removal could reach
    // the outside file through the registry as well as through the folder.
    SeedClass(Clsid(4), outside + "\\folder_target\\sign.dll");
    // Picked: slot 2, found only under a folder whose name differs in letter case.
    std::string lowered = Clsid(2);
    CharLowerBuffA(lowered.data(), static_cast<DWORD>(lowered.size()));
    // Guards the case itself: an id without capital letters would come out of the lowering
    // unchanged, and the folder would then match exactly.
    ASSERT_NE(lowered, Clsid(2));
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", ZelkModules() + "\\" + lowered + "\\up.dll"));
    SeedClass(Clsid(2), ZelkModules() + "\\" + lowered + "\\up.dll");
    // Not picked: slots 1 and 6, and others' folders, classes and programs.
    const std::string cert = ZelkModules() + "\\" + Clsid(1);
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", cert + "\\cert.dll"));
    ASSERT_TRUE(module_fixtures::RegisterModule(cert + "\\cert.dll", Clsid(1)));
    ASSERT_TRUE(
        CopyFixture("fixture_module_ok.dll", ActiveXModules() + "\\" + Clsid(6) + "\\im.ocx"));
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", ZelkModules() + "\\Other Vendor\\tool.dll"));
    // A folder named in the form of a class id, so looking like a component's folder must not be
    // enough to get it removed.
    ASSERT_TRUE(WriteFileBytes(ZelkModules() + "\\" + kStrangerClsid + "\\x.dll", "stranger"));
    ASSERT_TRUE(WriteFileBytes(ZelkModules() + "\\readme.txt", "readme"));
    ASSERT_TRUE(WriteFileBytes(ActiveXModules() + "\\notes\\n.txt", "n"));
    ASSERT_TRUE(WriteFileBytes(HoxaRoot() + "\\Zelk\\setting\\other.cfg", "cfg"));
    ASSERT_TRUE(
        SetFileAttributesA((ZelkModules() + "\\readme.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    SeedClass(kStrangerClsid, "C:\\Windows\\stranger.dll");
    // Slots 1 and 2 get the same entries as the slots to be removed. What separates them is that
    // slot 1 is not picked and slot 2's folder is spelled in another letter case.
    for (int slot : {0, 1, 2, 3, 4}) SeedUninstall(Clsid(slot));
    SeedUninstall(kStrangerClsid);
    for (int slot : {0, 1, 2, 3, 4}) SeedSaved(slot);
    ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kSavedKey, "Hoxa_other_setting", "kept"));
    ASSERT_TRUE(WriteFileBytes(ZelkSaved() + "\\Someone_else", "kept"));

    // Slot 2 is picked too, yet everything seeded for it is expected to stay.
    for (int slot : {0, 2, 3, 4}) Slot(slot).selected = 1;
    Slot(0).zelkFileCount = 2;
    Slot(3).activexFileCount = 1;
    // Slots 1 and 6 have files counted but are not picked, so a count alone must neither start a
    // removal nor add steps.
    Slot(1).zelkFileCount = 1;
    Slot(6).activexFileCount = 1;

    MachineState before = MachineState::Take();
    ASSERT_EQ(before.files.count("HoxaActiveX\\modules\\" + Clsid(3) + "\\linked"), 1u);
    // "L" is the whole entry of a link. If the link were absent, operator[] would insert an empty
    // string and the comparison would fail.
    ASSERT_EQ(before.files["Zelk\\modules\\" + Clsid(4)], "L");

    // Three steps: two files of slot 0 plus one of slot 3. Slots 2 and 4 add none, and counting
    // what lies behind the links would give more than three.
    WorkerRun run = RunWorker(3);

    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.steps.allStepsDone, 1)
        << "one step per file, links are no files of the component";
    EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), Start(4)), 1)
        << "the linked component is still cleared from the registry";
    // No start line at all for slot 2, although it is picked and a file lies under the lowered
    // folder name.
    EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), Start(2)), 0);
    for (const std::string& line : WitnessLines(witness_)) {
        // rfind with position 0 matches only at the start of the line, so this fails for a witness
        // line that begins with a path in the outside folder.
        EXPECT_EQ(line.rfind(outside, 0), std::string::npos) << "nothing outside was unregistered";
    }

    MachineState after = MachineState::Take();
    // The expected state is the earlier snapshot minus the entries erased below. Whatever is not
    // named there must be found unchanged, so a new kind of leftover or loss fails without a check
    // of its own.
    MachineState expected = before;
    Erase(expected.files, "Zelk\\modules\\" + Clsid(0));
    // Only the module is taken out for slot 3: its folder and the link in it stay. Slot 4's folder
    // link is not erased from the expected files either.
    Erase(expected.files, "HoxaActiveX\\modules\\" + Clsid(3) + "\\dl.dll");
    for (int slot : {0, 3, 4}) {
        Erase(expected.files, "Zelk\\setting\\saved\\" + Saved(slot));
        Erase(expected.files, "HoxaActiveX\\setting\\saved\\" + Saved(slot));
        Erase(expected.classes, "CLSID\\" + Clsid(slot));
        Erase(expected.uninstall, std::string(kUninstall) + "\\" + Clsid(slot));
        Erase(expected.lowSettings, std::string(kSavedKey) + "|" + Saved(slot));
        // Needs its own call, because "_expirecheck" follows the name directly, without the
        // separator that Erase looks for.
        Erase(expected.lowSettings, std::string(kSavedKey) + "|" + Saved(slot) + "_expirecheck");
    }
    // Comparing the text with "" rather than testing for equality makes a failure print the
    // entries that differ.
    EXPECT_EQ(Differences(after.files, expected.files), "");
    EXPECT_EQ(Differences(after.classes, expected.classes), "");
    EXPECT_EQ(Differences(after.uninstall, expected.uninstall), "");
    EXPECT_EQ(Differences(after.lowSettings, expected.lowSettings), "");

    // The same, as Wine's own registry tool sees it.
    for (int slot : {0, 3, 4}) {
        EXPECT_FALSE(RegKeyExists("HKCR\\CLSID\\" + Clsid(slot))) << slot;
        EXPECT_FALSE(RegKeyExists(std::string("HKLM\\") + kUninstall + "\\" + Clsid(slot))) << slot;
        EXPECT_FALSE(RegValueExists(std::string("HKCU\\") + kSavedKey, Saved(slot))) << slot;
        EXPECT_FALSE(
            RegValueExists(std::string("HKCU\\") + kSavedKey, Saved(slot) + "_expirecheck"));
    }
    for (const std::string& clsid : {Clsid(1), Clsid(2), std::string(kStrangerClsid)}) {
        // The empty name asks for the default value of InprocServer32, where SeedClass puts the
        // module path.
        EXPECT_TRUE(RegValueExists("HKCR\\CLSID\\" + clsid + "\\InprocServer32", "")) << clsid;
        EXPECT_TRUE(RegValueExists(std::string("HKLM\\") + kUninstall + "\\" + clsid, "Publisher"))
            << clsid;
    }
    for (int slot : {1, 2}) {
        EXPECT_TRUE(RegValueExists(std::string("HKCU\\") + kSavedKey, Saved(slot))) << slot;
    }
    EXPECT_TRUE(RegValueExists(std::string("HKCU\\") + kSavedKey, "Hoxa_other_setting"));
}

TEST_F(Preserve, AModuleFolderThatIsALinkIsNotWalked) {
    const std::string target = HoxaRoot() + "\\outside\\modules_target";
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", target + "\\" + Clsid(5) + "\\print.dll"));
    // Only the parent is created, since the name of the modules folder itself must be free for the
    // link.
    ASSERT_TRUE(testing_support::MakeFolders(HoxaRoot() + "\\HoxaActiveX"));
    ASSERT_TRUE(module_fixtures::MakeSymbolicLink(target, ActiveXModules()));
    ExpectLink(ActiveXModules());
    Slot(5).selected = 1;
    // The pick and the count give the run a component to look for, and the link is the only way to
    // its file. No registry entry is seeded for it, so an empty log shows that the link was not
    // followed.
    Slot(5).activexFileCount = 1;
    Snapshot before = SnapshotTree(HoxaRoot());

    WorkerRun run = RunWorker(1);

    ASSERT_TRUE(run.ended);
    EXPECT_TRUE(run.lines.empty());
    EXPECT_TRUE(WitnessLines(witness_).empty());
    EXPECT_EQ(Differences(SnapshotTree(HoxaRoot()), before), "");
    // Compares the module behind the link with the fixture it was copied from, independently of
    // how the snapshot describes files.
    EXPECT_EQ(
        testing_support::ReadFileBytes(target + "\\" + Clsid(5) + "\\print.dll"),
        testing_support::ReadFileBytes(testing_support::FixturePath("fixture_module_ok.dll")));
}

TEST_F(Preserve, TheFolderTreeNeverRemovesALinkOrWhatItPointsTo) {
    // An empty target is what RemoveDirectoryA on a link would delete under Wine.
    const std::string target = HoxaRoot() + "\\outside\\empty_target";
    const std::string tree = HoxaRoot() + "\\tree";
    ASSERT_TRUE(testing_support::MakeFolders(target));
    ASSERT_TRUE(WriteFileBytes(tree + "\\a\\file.txt", "x"));
    ASSERT_TRUE(module_fixtures::MakeSymbolicLink(target, tree + "\\a\\link"));
    ASSERT_TRUE(module_fixtures::MakeSymbolicLink(target, HoxaRoot() + "\\tree_link"));

    // Covers the link as the folder to delete; the next call covers a link deep inside a real
    // tree, given with a trailing backslash.
    components::DeleteFolderTree(Wide(HoxaRoot() + "\\tree_link"));
    components::DeleteFolderTree(Wide(tree + "\\"));

    EXPECT_TRUE(testing_support::FolderExists(target));
    ExpectLink(HoxaRoot() + "\\tree_link");
    // The link survives and so does the folder "a" that holds it, while the plain file beside it
    // is still deleted.
    ExpectLink(tree + "\\a\\link");
    EXPECT_FALSE(testing_support::FileExists(tree + "\\a\\file.txt"));
}

}  // namespace
