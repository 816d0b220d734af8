// The record of the removal under way in the real (Wine) registry: looked at
// at every line the removal logs (through a report of the test's own, the
// removal running on this thread), then after the run through Wine's reg.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "components/catalogue.h"
#include "components/removal_record.h"
#include "components/removal_steps.h"
#include "components/removal_worker.h"
#include "tests/fixtures/modules/fixture_support.h"
#include "tests/support/files.h"
#include "tests/support/page_picks.h"
#include "tests/support/paths.h"
#include "tests/support/process.h"
#include "tests/support/removal_harness.h"

namespace {

using namespace removal_tests;
using testing_support::RegKeyExists;
using testing_support::RegValueExists;

using Lines = std::vector<std::string>;

const std::string kRecordKey = "SOFTWARE\\Hoxa\\HoxaActiveX\\RemovalUnderWay";
// Ends in a backslash, unlike kRecordKey, so a class id is appended to it directly.
const std::string kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Read-only on purpose of use here: the tests in this file pick through PickLikeTheSelectionPage
// or work on a catalogue of their own.
const components::ComponentRecord& Slot(int slot) { return components::TheCatalogue()[slot]; }
const std::string& Clsid(int slot) { return Slot(slot).clsid; }
std::string Start(int slot) { return Slot(slot).displayName + "를 삭제 중입니다."; }

using Values = std::map<std::string, std::string>;

// The string values of a key by name; none without the key.
Values StringValuesOf(const std::string& path) {
    // An absent key and a key without string values both give an empty map, so callers that need
    // to tell them apart also ask KeyPresent.
    Values values;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS) {
        return values;
    }
    for (DWORD index = 0;; ++index) {
        char name[256];
        // RegEnumValueA overwrites both sizes with the lengths it found, so they are set anew for
        // each value. Left at 8 after "Module 1", the name size would be too small for "Companion
        // 1".
        DWORD nameLength = sizeof name;
        char data[1024];
        DWORD dataSize = sizeof data;
        DWORD type = 0;
        // Any result other than success ends the listing, the normal one being that no values are
        // left at this index.
        if (RegEnumValueA(key, index, name, &nameLength, nullptr, &type,
                          reinterpret_cast<BYTE*>(data), &dataSize) != ERROR_SUCCESS) {
            break;
        }
        // The name comes back with its length, without the terminator, whereas the data is read up
        // to its terminating zero. Values of other types are skipped.
        if (type == REG_SZ) values[std::string(name, nameLength)] = std::string(data);
    }
    RegCloseKey(key);
    return values;
}

bool KeyPresent(const std::string& path) { return RegKeyPresent(HKEY_LOCAL_MACHINE, path); }

// What the record held when the removal logged a line: for each watched slot,
// its entry's module paths, or no entry at all.
struct Sight {
    std::string line;
    // True while the slot's key exists. It is kept apart from paths because a component without
    // modules has an entry with no values, which looks the same there as no entry.
    std::map<int, bool> entries;
    std::map<int, Values> paths;
};

class RecordWatch : public components::RemovalReport {
public:
    explicit RecordWatch(std::vector<int> slots) : slots_(std::move(slots)) {}

    // Reads the registry before returning to the removal, so each Sight shows the record as it
    // stood at that line, with later steps still to come.
    void LogLine(const std::string& text) override {
        Sight sight;
        sight.line = text;
        for (int slot : slots_) {
            std::string entry = kRecordKey + "\\" + Clsid(slot);
            sight.entries[slot] = KeyPresent(entry);
            sight.paths[slot] = StringValuesOf(entry);
        }
        sights.push_back(sight);
    }
    void ShowProgress(std::int32_t) override {}
    void ModuleInHand(const std::string&) override {}
    void StepsEnded(bool) override {}
    void Outcome(const components::RemovalOutcome&) override {}

    // The record at the first line the removal logged.
    const Sight* At(const std::string& line) const {
        // Gives the first match, or null when the line was never logged. The pointer leads into
        // sights, so it is good only while no further line is added; the test asks after the run
        // has ended.
        for (const Sight& sight : sights) {
            if (sight.line == line) return &sight;
        }
        return nullptr;
    }

    std::vector<Sight> sights;

private:
    std::vector<int> slots_;
};

class RemovalRecord : public ::testing::Test {
protected:
    void SetUp() override { CleanMachine(); }
    void TearDown() override { CleanMachine(); }

    void CleanMachine() {
        RemoveTestState();
        ResetComponentState();
        // The companion is copied into the system folder, so it is deleted by its own path.
        DeleteFileA(Companion().c_str());
        UseWitnessFile(testing_support::TestFolder() + "\\removal_record_witness.txt");
    }

    static std::string Companion() { return SystemFolder() + "\\hoxa_companion_a.dll"; }

    static void Register(const std::string& path, const std::string& clsid) {
        // The copy comes first, because registering needs the module in place.
        ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", path));
        ASSERT_TRUE(module_fixtures::RegisterModule(path, clsid));
    }
};

// Slot 2 goes with the Zelk pass, 5 with the ActiveX pass, 7 (with its
// companion) and 8 with the registered-module pass, 3 with the remnant pass.
TEST_F(RemovalRecord, WrittenBeforeTheRunAndEachEntryGoesWhenItsComponentIsDone) {
    // Slots 2 and 5 get a text file and no registered module, which is why their entries are
    // expected to hold no paths.
    ASSERT_TRUE(testing_support::WriteFileBytes(ZelkModules() + "\\" + Clsid(2) + "\\a.txt", "a"));
    ASSERT_TRUE(
        testing_support::WriteFileBytes(ActiveXModules() + "\\" + Clsid(5) + "\\b.txt", "b"));
    // The setup and player folders do not carry a class id in their names; these modules are tied
    // to slots 7 and 8 by registration.
    const std::string setup = HoxaRoot() + "\\Setup\\setup.dll";
    const std::string player = HoxaRoot() + "\\Player\\player.dll";
    Register(setup, Clsid(7));
    // Registered under a class id of its own, yet its path is expected in slot 7's entry, as
    // "Companion 1".
    Register(Companion(), components::kCompanionClsids[0]);
    Register(player, Clsid(8));
    // An uninstall entry is all that exists of slot 3: no folder and no module.
    ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, kUninstall + Clsid(3), "DisplayName", "x"));
    const std::vector<int> slots = {2, 3, 5, 7, 8};
    PickLikeTheSelectionPage(DetectLikeTheSelectionPage(), Picks{slots, false});
    // Makes sure each seeded trace was detected and picked; otherwise the later checks would be
    // about fewer components than intended.
    ASSERT_EQ(SelectedSlots(), slots);
    // The last expectation relies on this: only if the Hoxa key is absent now must it be gone
    // again afterwards.
    ASSERT_FALSE(RegKeyExists("HKLM\\SOFTWARE\\Hoxa"));

    RecordWatch watch(slots);
    components::StepCounters steps;
    // Counted after the picking, since the total depends on what is selected in the catalogue.
    steps.stepsTotal = components::CountRemovalSteps(components::TheCatalogue());
    // The run keeps pointers to steps and watch, so both are declared before the removal and
    // outlive it.
    components::RemovalRun run{&steps, &watch, removal_tests::Wide(testing_support::ProgramPath())};
    components::Removal removal(run);
    EXPECT_EQ(removal.RemoveSelectedComponents(), 1);

    const std::map<int, Values> written = {{2, {}},
                                           {3, {}},
                                           {5, {}},
                                           {7, {{"Module 1", setup}, {"Companion 1", Companion()}}},
                                           {8, {{"Module 1", player}}}};
    struct Stage {
        const char* name;
        std::string line;
        // The slots whose entries must already be gone when the line is logged; all other watched
        // slots must still have theirs.
        std::vector<int> done;
    };
    // At the start line of slot 7, for example, entries 2 and 5 are gone while 3, 7 and 8 remain
    // with their paths. Slot 8 has no stage of its own: its entry is seen present there and gone
    // by the remnant pass.
    const Stage stages[] = {
        {"before any change", Start(2), {}},
        {"the ActiveX pass", Start(5), {2}},
        {"the registered-module pass", Start(7), {2, 5}},
        {"the remnant pass", Start(3), {2, 5, 7, 8}},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.name);
        const Sight* sight = watch.At(stage.line);
        ASSERT_NE(sight, nullptr) << stage.line;
        for (int slot : slots) {
            bool done = std::find(stage.done.begin(), stage.done.end(), slot) != stage.done.end();
            EXPECT_EQ(sight->entries.at(slot), !done) << "slot " << slot;
            // Paths are compared only while the entry exists, and must still be the ones written
            // at the beginning.
            if (!done) {
                EXPECT_EQ(sight->paths.at(slot), written.at(slot)) << "slot " << slot;
            }
        }
    }
    // The first line comes before the first change: everything is still there.
    EXPECT_EQ(watch.sights.front().line, Start(2));

    EXPECT_FALSE(RegKeyExists("HKLM\\" + kRecordKey));
    EXPECT_FALSE(RegKeyExists("HKLM\\SOFTWARE\\Hoxa")) << "made by the record, gone with it";
}

// Only the keys the record itself made go with it, and only when empty.
TEST_F(RemovalRecord, TheKeysAboveItStayWhenTheyWereThereBefore) {
    struct Case {
        const char* name;
        // Prepares the registry for the case; it has to run after CleanMachine and before the
        // record is written.
        std::function<void()> before;
        bool hoxaStays;
        bool activexStays;
    };
    const Case cases[] = {
        {"nothing there", [] {}, false, false},
        {"an empty Hoxa key",
         [] {
             HKEY key = nullptr;
             ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Hoxa", 0, nullptr, 0,
                                       KEY_ALL_ACCESS, nullptr, &key, nullptr),
                       ERROR_SUCCESS);
             RegCloseKey(key);
         },
         true, false},
        {"a HoxaActiveX key with a value",
         [] {
             // Creating this key also creates the Hoxa key above it, so both count as there before
             // and both must stay.
             ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Hoxa\\HoxaActiveX",
                                      "InstallPath", "C:\\x"));
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each case clears what the one before it left.
        CleanMachine();
        c.before();
        // One uninstall entry is enough for slot 5 to be detected, so the run has something to
        // record and finish.
        ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, kUninstall + Clsid(5), "DisplayName", "x"));
        PickLikeTheSelectionPage(DetectLikeTheSelectionPage(), Picks{{5}, false});
        ASSERT_EQ(SelectedSlots(), std::vector<int>{5});

        WorkerRun run = RunWorker(components::CountRemovalSteps(components::TheCatalogue()));

        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.steps.allStepsDone, 1);
        EXPECT_FALSE(RegKeyExists("HKLM\\" + kRecordKey));
        EXPECT_EQ(RegKeyExists("HKLM\\SOFTWARE\\Hoxa\\HoxaActiveX"), c.activexStays);
        EXPECT_EQ(RegKeyExists("HKLM\\SOFTWARE\\Hoxa"), c.hoxaStays);
        if (c.activexStays) {
            EXPECT_TRUE(RegValueExists("HKLM\\SOFTWARE\\Hoxa\\HoxaActiveX", "InstallPath"));
        }
    }
}

// A second run over a stopped one's record keeps every path the first wrote,
// each once, and adds the paths it finds now.
TEST_F(RemovalRecord, AStoppedRunsEntryKeepsItsPathsAndGainsNewOnes) {
    // A local catalogue passed to WriteRemovalRecord directly: no removal runs, and the three
    // calls play successive runs over the same record.
    components::ComponentCatalogue catalogue = components::InitialCatalogue();
    catalogue[8].selected = 1;
    catalogue[8].modulePath = "C:\\Old\\player.dll";
    // Picked but without a module path, to show that an entry is written even when there is
    // nothing to put in it.
    catalogue[9].selected = 1;
    ASSERT_TRUE(components::WriteRemovalRecord(catalogue));
    catalogue[8].modulePath = "C:\\New\\player.dll";
    ASSERT_TRUE(components::WriteRemovalRecord(catalogue));
    // The first path again: it is already stored as "Module 1", so the third write must not add a
    // "Module 3".
    catalogue[8].modulePath = "C:\\Old\\player.dll";
    ASSERT_TRUE(components::WriteRemovalRecord(catalogue));

    // Compares the whole map, so an extra or renumbered value fails as well as a missing one.
    EXPECT_EQ(StringValuesOf(kRecordKey + "\\" + Clsid(8)),
              (Values{{"Module 1", "C:\\Old\\player.dll"}, {"Module 2", "C:\\New\\player.dll"}}));
    testing_support::CommandResult reg =
        testing_support::Reg("query \"HKLM\\" + kRecordKey + "\\" + Clsid(8) + "\"");
    EXPECT_NE(reg.output.find("C:\\Old\\player.dll"), std::string::npos) << reg.output;
    EXPECT_NE(reg.output.find("C:\\New\\player.dll"), std::string::npos) << reg.output;
    EXPECT_TRUE(RegKeyExists("HKLM\\" + kRecordKey + "\\" + Clsid(9))) << "an entry without paths";
    EXPECT_FALSE(RegKeyExists("HKLM\\" + kRecordKey + "\\" + Clsid(10))) << "not picked";
    // The list is compared in order: the path from the first write comes before the one added
    // later.
    EXPECT_EQ(components::RecordedPaths(Clsid(8), components::RecordedFile::kModule),
              (Lines{"C:\\Old\\player.dll", "C:\\New\\player.dll"}));

    // While an entry is left the record stays; without entries it goes.
    components::CloseRemovalRecord();
    EXPECT_TRUE(RegKeyExists("HKLM\\" + kRecordKey));
    // Both entries have to be forgotten before the next close can take the record away; slot 9's
    // counts too, although it holds no paths.
    components::ForgetRecordedComponent(Clsid(8));
    components::ForgetRecordedComponent(Clsid(9));
    EXPECT_FALSE(components::HasRecordEntry(Clsid(8)));
    components::CloseRemovalRecord();
    // The keys above the record were created by the first write, so closing the empty record
    // removes them too.
    EXPECT_FALSE(RegKeyExists("HKLM\\SOFTWARE\\Hoxa"));
}

}  // namespace
