// What is left of components whose modules went, on the real (Wine) registry
// and file system: listed by detection as remnant entries, picked as the
// selection page picks them, removed by the worker's remnant pass one step
// each, and found no more by the next detection. The registry is witnessed by
// Wine's reg, unregistrations by the module fixtures' witness file.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "components/catalogue.h"
#include "components/removal_record.h"
#include "components/removal_steps.h"
#include "components/windows_version.h"
#include "tests/fixtures/modules/fixture_support.h"
#include "tests/support/files.h"
#include "tests/support/page_picks.h"
#include "tests/support/paths.h"
#include "tests/support/process.h"
#include "tests/support/removal_harness.h"

namespace {

using namespace removal_tests;
using testing_support::FileExists;
using testing_support::FolderExists;
using testing_support::MakeFolders;
using testing_support::RegKeyExists;
using testing_support::WriteFileBytes;

using Lines = std::vector<std::string>;

// No root here, since callers pass HKEY_LOCAL_MACHINE to SetRegString or put "HKLM\\" in front for
// RegKeyExists. The closing backslash lets a class id be appended as it is.
const std::string kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// Relative to HKEY_CURRENT_USER. A component's settings are values inside this one key, not keys
// of their own, so the checks below ask for a value by name.
const std::string kSavedKey = "Software\\AppDataLow\\Software\\Hoxa\\HoxaActiveX\\saved";
// Spelled with its root because it goes to Wine's reg. A picked slot's entry is a subkey named by
// its class id, as the queries below build it.
const std::string kRecordReg = "HKLM\\SOFTWARE\\Hoxa\\HoxaActiveX\\RemovalUnderWay";
const std::string kDone = "완료";

// A reference into the live catalogue, so remnantCount read through it is what the latest
// detection stored. It is const here: these tests change picks through the selection page's own
// path and never by hand.
const components::ComponentRecord& Slot(int slot) { return components::TheCatalogue()[slot]; }
const std::string& Clsid(int slot) { return Slot(slot).clsid; }

// The suffix is what tells a leftover from a component that is still installed, which is listed
// under its plain display name. The tests depend on the difference.
std::string RemnantEntry(int slot) { return Slot(slot).displayName + " (남은 항목)"; }
std::string Start(int slot) { return Slot(slot).displayName + "를 삭제 중입니다."; }
std::string Gone(int slot) { return Slot(slot).displayName + "의 제거 완료"; }
std::string ClassKeyReg(const std::string& clsid) {
    return "HKLM\\SOFTWARE\\Classes\\CLSID\\" + clsid;
}
// Takes no root because it is used with a root handle, unlike ClassKeyReg above, which spells HKLM
// for reg.
std::string ClassServerKey(const std::string& clsid) {
    return "SOFTWARE\\Classes\\CLSID\\" + clsid + "\\InprocServer32";
}
// The name a component saves its settings under, worked out here: spaces made
// underscores.
std::string SavedName(int slot) {
    std::string name = Slot(slot).displayName;
    // Works byte by byte: "Hoxa 툴바" becomes "Hoxa_툴바", and the bytes of the Korean letters pass
    // through unchanged, as none of them equals a space.
    for (char& c : name) {
        if (c == ' ') c = '_';
    }
    return name;
}
std::string ZelkFolder(int slot) { return ZelkModules() + "\\" + Clsid(slot); }
std::string ActiveXFolder(int slot) { return ActiveXModules() + "\\" + Clsid(slot); }

// What a run stopped by force left in the record for the slot: the record as
// the program writes it for the slot picked with this module path.
void LeaveRecordOf(int slot, const std::string& modulePath) {
    // Works on a fresh catalogue of its own. Marking the live one would leave the slot picked
    // before detection has run, and the test would no longer start like a newly started program.
    components::ComponentCatalogue catalogue = components::InitialCatalogue();
    catalogue[slot].selected = 1;
    catalogue[slot].modulePath = modulePath;
    // A failed assertion leaves only this function, so the caller runs on. The tests over the
    // cases look at HasFatalFailure after calling leave.
    ASSERT_TRUE(components::WriteRemovalRecord(catalogue));
}

// One kind of remnant, left alone on the machine for one slot.
struct RemnantCase {
    const char* name;
    int slot;
    // Returns nothing because the ASSERT macros inside need a void function. A failure in it is
    // seen by the caller only through HasFatalFailure.
    std::function<void()> leave;
    // True while any part of the remnant is left. Kinds with two parts join them with "or", so
    // false after the removal proves that both went.
    std::function<bool()> present;
    // The parts detection must count for the slot. The removal does one step for each, so the same
    // number is also the expected step total.
    int remnants;
    Lines unregistered;  // module files the removal unregisters, in order (companions go without)
};

std::vector<RemnantCase> RemnantCases() {
    // These three paths are captured by value in the lambdas below. The lambdas live on in the
    // returned vector after these locals are gone, so capturing by reference would leave them
    // dangling.
    const std::string companion = SystemFolder() + "\\hoxa_companion_a.dll";
    const std::string player = HoxaRoot() + "\\Player\\player.dll";
    const std::string toolbar = HoxaRoot() + "\\Toolbar\\toolbar.dll";
    return {
        {"a Zelk folder holding only empty folders",
         3,
         [] {
             // Nested and neighbouring empty folders still make one remnant: the component's
             // folder is counted once, whatever empty folders it holds.
             ASSERT_TRUE(MakeFolders(ZelkFolder(3) + "\\a\\b"));
             ASSERT_TRUE(MakeFolders(ZelkFolder(3) + "\\c"));
         },
         [] { return FolderExists(ZelkFolder(3)); },
         1,
         {}},
        {"an empty ActiveX folder",
         4,
         [] { ASSERT_TRUE(MakeFolders(ActiveXFolder(4))); },
         [] { return FolderExists(ActiveXFolder(4)); },
         1,
         {}},
        {"an Uninstall entry",
         5,
         [] {
             ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, kUninstall + Clsid(5), "DisplayName",
                                      Slot(5).displayName));
         },
         [] { return RegKeyExists("HKLM\\" + kUninstall + Clsid(5)); },
         1,
         {}},
        {"a class key naming a module that went",
         6,
         [] {
             // The file at this path is never created, so the class key is the only thing left.
             // That is why this kind counts one, while a registered module that still exists
             // counts two.
             ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, ClassServerKey(Clsid(6)), "",
                                      HoxaRoot() + "\\Gone\\gone.dll"));
         },
         [] { return RegKeyExists(ClassKeyReg(Clsid(6))); },
         1,
         {}},
        {"a Zelk saved file",
         9,
         [] { ASSERT_TRUE(WriteFileBytes(ZelkSaved() + "\\" + SavedName(9), "saved")); },
         [] { return FileExists(ZelkSaved() + "\\" + SavedName(9)); },
         1,
         {}},
        {"an ActiveX saved file",
         10,
         [] { ASSERT_TRUE(WriteFileBytes(ActiveXSaved() + "\\" + SavedName(10), "saved")); },
         [] { return FileExists(ActiveXSaved() + "\\" + SavedName(10)); },
         1,
         {}},
        {"the two saved values",
         11,
         [] {
             ASSERT_TRUE(components::IsVistaOrLater()) << "the values are kept before Vista";
             ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kSavedKey, SavedName(11), "1"));
             // The plain value and its "_expirecheck" companion are counted separately, which
             // gives two remnants for one component.
             ASSERT_TRUE(
                 SetRegString(HKEY_CURRENT_USER, kSavedKey, SavedName(11) + "_expirecheck", "1"));
         },
         [] {
             return RegValuePresent(HKEY_CURRENT_USER, kSavedKey, SavedName(11)) ||
                    RegValuePresent(HKEY_CURRENT_USER, kSavedKey, SavedName(11) + "_expirecheck");
         },
         2,
         {}},
        {"entry 7's companion class and its module",
         7,
         [companion] {
             // The file is tied to slot 7 only by being registered under a companion class id, not
             // under the slot's own. The class key and the file make the two remnants, and no
             // unregistration is expected for either.
             ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", companion));
             ASSERT_TRUE(
                 module_fixtures::RegisterModule(companion, components::kCompanionClsids[0]));
         },
         [companion] {
             return RegKeyExists(ClassKeyReg(components::kCompanionClsids[0])) ||
                    FileExists(companion);
         },
         2,
         {}},
        {"a recorded companion module whose class key went",
         7,
         [companion] {
             ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", companion));
             ASSERT_TRUE(
                 module_fixtures::RegisterModule(companion, components::kCompanionClsids[0]));
             // The record has to be written while the class key still names the companion. The
             // module path passed is empty, so with the key deleted first nothing would connect
             // the file with slot 7.
             LeaveRecordOf(7, "");
             module_fixtures::DeleteClassKey(components::kCompanionClsids[0]);
         },
         [companion] {
             return FileExists(companion) || RegKeyExists(kRecordReg + "\\" + Clsid(7));
         },
         2,
         {}},
        {"a recorded module whose class key went",
         8,
         [player] {
             // Copied but never registered, which is the state after an unregistration: no class
             // key, only the record naming the file. The file and the record's entry are the two
             // remnants.
             ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", player));
             LeaveRecordOf(8, player);
         },
         [player] { return FileExists(player) || RegKeyExists(kRecordReg + "\\" + Clsid(8)); },
         2,
         {player}},
        {"a registered module without a version",
         12,
         [toolbar] {
             // Here the class key still names an existing module, yet without a version the
             // component is listed as a remnant and not under its plain name. The key and the file
             // count one each.
             ASSERT_TRUE(CopyFixture("fixture_module_no_version.dll", toolbar));
             ASSERT_TRUE(module_fixtures::RegisterModule(toolbar, Clsid(12)));
         },
         [toolbar] { return FileExists(toolbar) || RegKeyExists(ClassKeyReg(Clsid(12))); },
         2,
         {toolbar}},
    };
}

// Cleans before and after each test, because the registry, the folders and the catalogue are
// shared by the whole process and its prefix. The tests also call CleanMachine between cases.
class Remnants : public ::testing::Test {
protected:
    void SetUp() override {
        // On this first call witness_ is still empty, so CleanMachine leaves the witness alone and
        // the lines below name the file for the first time.
        CleanMachine();
        witness_ = testing_support::TestFolder() + "\\remnants_witness.txt";
        UseWitnessFile(witness_);
    }
    void TearDown() override { CleanMachine(); }

    void CleanMachine() {
        RemoveTestState();
        ResetComponentState();
        DeleteFileA(witness_.c_str());
        DeleteFileA((SystemFolder() + "\\hoxa_companion_a.dll").c_str());
        // The witness was deleted just above. Naming it again lets a test that cleans between
        // cases compare only the lines of the case in hand.
        if (!witness_.empty()) UseWitnessFile(witness_);
    }

    // Picks the slots' entries as the selection page does and runs the worker
    // with the steps the removal page would count.
    static WorkerRun PickAndRemove(const Lines& listed, const std::vector<int>& slots) {
        // Picking has to come before the count: CountRemovalSteps reads the picks from the live
        // catalogue, so counting first would not see these slots as selected.
        PickLikeTheSelectionPage(listed, Picks{slots, false});
        return RunWorker(components::CountRemovalSteps(components::TheCatalogue()));
    }

    static void ExpectEveryStepDone(const WorkerRun& run, int steps) {
        ASSERT_TRUE(run.ended) << "the worker did not end";
        // The total given to the worker came from CountRemovalSteps, while the number here comes
        // from the test's own table, so the two are checked against each other.
        EXPECT_EQ(run.steps.stepsTotal, steps);
        EXPECT_EQ(run.steps.stepsDone, steps);
        EXPECT_EQ(run.steps.allStepsDone, 1);
        EXPECT_EQ(run.progressPosition, steps);
        // Exactly one: the worker logs this line for a step that reaches or passes the total, so
        // too few steps would give none and too many would give several.
        EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), kDone), 1);
        EXPECT_TRUE(run.outcome.AllGone());
    }

    std::string witness_;
};

TEST_F(Remnants, EachKindIsListedPickedRemovedAndNotFoundAgain) {
    for (const RemnantCase& c : RemnantCases()) {
        SCOPED_TRACE(c.name);
        CleanMachine();
        c.leave();
        // An assertion that failed inside leave ended only the lambda. Without this check the case
        // would go on with a remnant half made.
        if (HasFatalFailure()) return;
        // Shows that present can see the remnant at all. Otherwise the check that it is false
        // after the removal would prove nothing.
        ASSERT_TRUE(c.present());

        Lines listed = DetectLikeTheSelectionPage();
        // Compares the whole list, so a remnant that made a second slot appear would fail here
        // too.
        EXPECT_EQ(listed, Lines{RemnantEntry(c.slot)});
        EXPECT_EQ(Slot(c.slot).remnantCount, c.remnants);

        WorkerRun run = PickAndRemove(listed, {c.slot});

        // The entry was picked by its text, suffix included, and must lead back to this slot and
        // no other.
        EXPECT_EQ(SelectedSlots(), std::vector<int>{c.slot});
        ExpectEveryStepDone(run, c.remnants);
        EXPECT_EQ(run.lines.front(), Start(c.slot));
        EXPECT_EQ(run.outcomeLines, Lines{Gone(c.slot)});
        EXPECT_EQ(WitnessLines(witness_), c.unregistered);
        EXPECT_FALSE(c.present());
        EXPECT_FALSE(RegKeyExists(kRecordReg));
        EXPECT_FALSE(RegKeyExists("HKLM\\SOFTWARE\\Hoxa")) << "the record made it and takes it";
        EXPECT_EQ(DetectLikeTheSelectionPage(), Lines{});
    }
}

TEST_F(Remnants, EveryKindAtOnceGoesInOneRunAndOnlyWhatWasPicked) {
    // Must outlive the pointers kept in left, and must not grow once they are taken, since that
    // could move its elements.
    std::vector<RemnantCase> cases = RemnantCases();
    int steps = 0;
    std::vector<int> picked;
    Lines expectedEntries;
    std::vector<const RemnantCase*> left;
    for (const RemnantCase& c : cases) {
        // One kind a slot: a second would meet the first's remnants.
        if (std::find(picked.begin(), picked.end(), c.slot) != picked.end()) continue;
        c.leave();
        if (HasFatalFailure()) return;
        // Slot 7 has two kinds and only the first is used, so ten slots are left on the machine:
        // six with one remnant and four with two, 14 steps in all.
        steps += c.remnants;
        picked.push_back(c.slot);
        left.push_back(&c);
    }
    // Beside them, slot 13's Uninstall entry, listed and left unpicked.
    ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, kUninstall + Clsid(13), "DisplayName", "x"));
    Lines listed = DetectLikeTheSelectionPage();
    // The cases come in the order 3, 4, 5, 6, 9, 10, 11, 7, 8, 12, so the expected list is built
    // by counting the slots up instead of following picked.
    for (int slot = 0; slot < components::kCatalogueSlots; ++slot) {
        if (slot == 13 || std::find(picked.begin(), picked.end(), slot) != picked.end()) {
            expectedEntries.push_back(RemnantEntry(slot));
        }
    }
    EXPECT_EQ(listed, expectedEntries) << "in slot order";

    WorkerRun run = PickAndRemove(listed, picked);

    ExpectEveryStepDone(run, steps);
    for (const RemnantCase* c : left) EXPECT_FALSE(c->present()) << c->name;
    // Slot 13 was detected in the same pass but not picked, so its entry must survive and be the
    // only one the next detection lists.
    EXPECT_TRUE(RegKeyExists("HKLM\\" + kUninstall + Clsid(13)));
    EXPECT_FALSE(RegKeyExists("HKLM\\SOFTWARE\\Hoxa"));
    EXPECT_EQ(DetectLikeTheSelectionPage(), Lines{RemnantEntry(13)});
}

// The first run wrote its record and was stopped right after the module's own
// unregistration had deleted its class key: only the record still names it.
TEST_F(Remnants, AnInterruptedRunIsFoundAgainByItsRecordAndFinished) {
    const std::string player = HoxaRoot() + "\\Player\\player.dll";
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", player));
    ASSERT_TRUE(module_fixtures::RegisterModule(player, Clsid(8)));
    ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, kUninstall + Clsid(8), "DisplayName", "player"));
    Lines first = DetectLikeTheSelectionPage();
    // With its module registered and present, the component is listed under its plain name. This
    // is the state the stopped run began from.
    ASSERT_EQ(first, Lines{Slot(8).displayName});
    PickLikeTheSelectionPage(first, Picks{{8}, false});
    // Taken from the live catalogue after the pick, so the record holds the module path that
    // detection found, as the query further down confirms.
    ASSERT_TRUE(components::WriteRemovalRecord(components::TheCatalogue()));
    // Calls the module's own DllUnregisterServer, which deletes the class key but leaves the file.
    // It also writes the first of the two witness lines expected at the end.
    testing_support::CommandResult unregistered =
        testing_support::RunCommand("regsvr32.exe /u /s \"" + player + "\"");
    ASSERT_TRUE(unregistered.finished && unregistered.exitCode == 0);
    ASSERT_FALSE(RegKeyExists(ClassKeyReg(Clsid(8))));
    ASSERT_TRUE(FileExists(player));
    testing_support::CommandResult record =
        testing_support::Reg("query \"" + kRecordReg + "\\" + Clsid(8) + "\"");
    ASSERT_NE(record.output.find(player), std::string::npos) << record.output;

    Lines second = DetectLikeTheSelectionPage();
    EXPECT_EQ(second, Lines{RemnantEntry(8)});
    EXPECT_EQ(Slot(8).remnantCount, 3) << "the Uninstall entry, the module file, the entry";
    WorkerRun run = PickAndRemove(second, {8});

    ExpectEveryStepDone(run, 3);
    // The second call happens although the class key is already gone, so unregistering must bear
    // being repeated. The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(WitnessLines(witness_), (Lines{player, player}))
        << "unregistered by the stopped run and again by this one";
    EXPECT_FALSE(FileExists(player));
    EXPECT_FALSE(RegKeyExists("HKLM\\" + kUninstall + Clsid(8)));
    EXPECT_FALSE(RegKeyExists("HKLM\\SOFTWARE\\Hoxa"));
    EXPECT_EQ(DetectLikeTheSelectionPage(), Lines{});
}

// A stopped run unregistered the outside module of a component that is still
// listed by its folder: the registered-module pass takes the file the record
// names, beside the folder pass.
TEST_F(Remnants, AComponentListedByItsFolderLosesTheModuleItsRecordNames) {
    const std::string outside = HoxaRoot() + "\\Upload\\upload.ocx";
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", outside));
    // One file in the folder is enough to list the component under its plain name. A folder
    // holding only empty folders would be a remnant instead.
    ASSERT_TRUE(WriteFileBytes(ZelkFolder(2) + "\\readme.txt", "r"));
    LeaveRecordOf(2, outside);

    Lines listed = DetectLikeTheSelectionPage();
    EXPECT_EQ(listed, Lines{Slot(2).displayName});
    // The module named by the record is not counted as a remnant here. Two files go in this run,
    // yet one step is expected and done.
    EXPECT_EQ(Slot(2).remnantCount, 0);
    WorkerRun run = PickAndRemove(listed, {2});

    ExpectEveryStepDone(run, 1);
    EXPECT_EQ(WitnessLines(witness_), Lines{outside});
    EXPECT_FALSE(FileExists(outside));
    EXPECT_FALSE(FolderExists(ZelkFolder(2)));
    EXPECT_FALSE(RegKeyExists("HKLM\\SOFTWARE\\Hoxa"));
    EXPECT_EQ(DetectLikeTheSelectionPage(), Lines{});
}

}  // namespace
