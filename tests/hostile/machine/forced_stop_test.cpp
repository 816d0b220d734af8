// Scenario 4: the program ended by force in the middle of a removal. The removal
// runs in a probe process that is ended with TerminateProcess right after its
// k-th call that changes the machine (right before the next), for each k in turn;
// a file it cannot delete, held by another process, puts stops at the calls
// that schedule it and its folders for the next restart. Then a second run, as
// a user would start the program again, detects what it still can and removes
// that. After both runs nothing outside the picked components differs from the
// machine before the first run, a third detection finds none of them, and what
// is left of them (what no later run can find) is written to forced_stop_*.txt
// beside the test program, step by step.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "components/catalogue.h"
#include "components/process_flags.h"
#include "components/selection_picks.h"
#include "tests/hostile/machine/machine_prep.h"
#include "tests/hostile/machine/probe_runner.h"
#include "tests/hostile/machine/scenario.h"
#include "tests/support/file_holder.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/removal_harness.h"

namespace {

using namespace hostile;
using testing_support::FileHolder;
using testing_support::WriteFileBytes;

// A machine with a component of each kind: entry 7 in the Zelk folder, registered
// by its module there, with a companion class; entry 2 in both module folders;
// entry 8 registered only, its module outside the module folders; and beside
// them entry 1, installed and not picked, and the bystanders.
constexpr int kPickedSlots[] = {7, 2, 8};
constexpr int kUnpickedSlot = 1;

// During the first run another process holds a file of entry 2 open, as a
// browser holds a control it uses, so that the file and the two folders above
// it are scheduled for deletion at the next restart; the user closes it before
// starting the program again.
std::string HeldFile() { return ActiveXFolder(2) + "\\res\\strings.txt"; }

void PrepareMachine() {
    const std::string setup = ZelkFolder(7) + "\\setup.dll";
    ASSERT_TRUE(PlaceModule("ok", setup));
    ASSERT_TRUE(WriteFileBytes(ZelkFolder(7) + "\\data\\readme.txt", "readme"));
    ASSERT_TRUE(RegisterDirectly(setup, Clsid(7)));
    const std::string companion = removal_tests::SystemFolder() + "\\hoxa_companion_a.dll";
    ASSERT_TRUE(PlaceModule("ok", companion));
    ASSERT_TRUE(RegisterDirectly(companion, components::kCompanionClsids[0]));

    ASSERT_TRUE(PlaceModule("ok", ZelkFolder(2) + "\\upload.ocx"));
    ASSERT_TRUE(PlaceModule("false", ActiveXFolder(2) + "\\upload.ax"));
    ASSERT_TRUE(WriteFileBytes(ActiveXFolder(2) + "\\res\\strings.txt", "strings"));

    const std::string player = OutsideFolder() + "\\Player\\player.dll";
    ASSERT_TRUE(PlaceModule("ok", player));
    ASSERT_TRUE(RegisterDirectly(player, Clsid(8)));

    const std::string cert = ZelkFolder(kUnpickedSlot) + "\\cert.dll";
    ASSERT_TRUE(PlaceModule("ok", cert));
    ASSERT_TRUE(RegisterDirectly(cert, Clsid(kUnpickedSlot)));

    for (int slot : {7, 2, 8, kUnpickedSlot}) {
        ASSERT_TRUE(AddUninstallEntry(Clsid(slot), DisplayName(slot)));
        ASSERT_TRUE(AddSavedSettings(slot));
    }
    AddBystanders({7, 2, 8});
}

// The items of a listing that stand for one of the slots: by its name, or for
// what is left of it (matched as the selection page matches them).
std::vector<std::string> EntriesOf(const std::vector<std::string>& listed,
                                   const std::vector<int>& slots) {
    std::vector<std::string> entries;
    for (const std::string& item : listed) {
        std::string name = components::ComponentNameOf(item);
        for (int slot : slots) {
            if (DisplayName(slot) == name) entries.push_back(item);
        }
    }
    return entries;
}

// After the run that follows a stop, a further detection finds nothing of the
// picked components, not even a remnant entry, and nothing of them is left.
void ExpectNothingOfThePickedAfterOneMoreRun(const std::vector<std::string>& thirdListed,
                                             const std::vector<int>& picked,
                                             const std::vector<std::string>& left, int stopAfter) {
    EXPECT_EQ(Join(EntriesOf(thirdListed, picked)), "")
        << "listed after the run that followed the stop after " << stopAfter << " calls";
    EXPECT_EQ(Join(left), "") << "left after the run that followed the stop after " << stopAfter
                              << " calls";
}

struct Mode {
    const char* name;
    const char* slug;
    bool selectAll;
    std::string probeArguments;
    Picks picks;
};

Mode Picked() {
    Picks picks;
    picks.slots.assign(std::begin(kPickedSlots), std::end(kPickedSlots));
    return {"three picked", "three_picked", false, "--pick 7,2,8", picks};
}

Mode EverythingWithTheBox() {
    Picks picks;
    for (int slot = 0; slot < components::kCatalogueSlots; ++slot) picks.slots.push_back(slot);
    picks.selectAll = true;
    return {"select-all", "select_all", true, "--pick-all --select-all", picks};
}

class ForcedStop : public ::testing::Test {
protected:
    void SetUp() override {
        CleanMachine();
        witness_ = testing_support::TestFolder() + "\\forced_stop_witness.txt";
        removal_tests::UseWitnessFile(witness_);
    }
    void TearDown() override {
        CleanMachine();
        DeleteFileA(witness_.c_str());
    }

    // The calls of a whole removal of the prepared machine, as the probe counts them.
    static std::vector<std::string> WholeRunCalls(const Mode& mode) {
        CleanMachine();
        PrepareMachine();
        FileHolder holder(HeldFile());
        EXPECT_TRUE(holder.Holding());
        ProbeRun run = RunProbe(mode.probeArguments);
        holder.Release();
        EXPECT_TRUE(run.ended && run.exitCode == 0) << "exit code " << run.exitCode;
        EXPECT_EQ(run.Tagged("done").size(), 1u);
        std::vector<std::string> calls;
        for (const std::string& call : run.Tagged("call")) {
            calls.push_back(call.substr(call.find(' ') + 1));
        }
        // Each kind of call this machine's removal makes is counted. Were the
        // removal to move to other functions, the hooks on the old ones would
        // still install (the test harness imports them too), and the stops at
        // the new calls would be gone without a word.
        for (const char* function :
             {"DeleteFileW ", "RemoveDirectoryW ", "MoveFileExW ", "CreateProcessW ",
              "RegDeleteValueA ", "RegCreateKeyExA ", "SHDeleteKeyA "}) {
            EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                                    [&](const std::string& call) {
                                        return call.compare(0, std::strlen(function), function) ==
                                               0;
                                    }))
                << "no call to " << function << "was counted";
        }
        return calls;
    }

    // Ends the first run after `stopAfter` calls, runs the second run to its end
    // and checks the machine; gives what is left of the picked components.
    std::vector<std::string> StopThenRunAgain(const Mode& mode, int stopAfter,
                                              const std::vector<std::string>& calls,
                                              const MachineState& reference) {
        CleanMachine();
        removal_tests::UseWitnessFile(witness_);
        PrepareMachine();

        std::vector<std::string> firstListed = DetectLikeTheSelectionPage();
        PickLikeTheSelectionPage(firstListed, mode.picks);
        std::vector<int> picked = SelectedSlots();
        Footprint footprint = Footprint::OfPickedComponents(mode.selectAll);

        FileHolder holder(HeldFile());
        EXPECT_TRUE(holder.Holding());
        ProbeRun first = RunProbe(mode.probeArguments, stopAfter);
        holder.Release();
        EXPECT_TRUE(first.ended);
        const bool whole = stopAfter >= static_cast<int>(calls.size());
        EXPECT_EQ(first.stopped, !whole) << "after " << stopAfter << " calls";
        if (!whole) {
            std::vector<std::string> stop = first.Tagged("stop");
            EXPECT_EQ(stop.size(), 1u);
            // The whole run's list tells how each call came out; the stop, not yet.
            if (stop.size() == 1) {
                std::string expected = std::to_string(stopAfter + 1) + " " + calls[stopAfter];
                EXPECT_EQ(expected.compare(0, stop[0].size(), stop[0]), 0)
                    << stop[0] << "\n"
                    << expected << "\neach run makes the same calls in order";
            }
        }

        // The user starts the program again and picks what is still listed.
        std::vector<std::string> secondListed = DetectLikeTheSelectionPage();
        Picks again = mode.picks;
        PickLikeTheSelectionPage(secondListed, again);
        std::vector<int> stillPicked = SelectedSlots();
        if (!stillPicked.empty()) {
            footprint.Add(Footprint::OfPickedComponents(mode.selectAll));
            ProbeRun second = RunProbe(mode.probeArguments);
            EXPECT_TRUE(second.ended && second.exitCode == 0) << "exit code " << second.exitCode;
        }

        MachineState after = TakeMachineState();
        Outcome outcome;
        Check(reference, after, footprint, outcome);
        EXPECT_EQ(outcome.Lost(), "") << "after " << stopAfter << " calls";
        lost_ += outcome.violations.size();

        std::vector<std::string> thirdListed = DetectLikeTheSelectionPage();
        for (int slot : picked) {
            EXPECT_EQ(std::count(thirdListed.begin(), thirdListed.end(), DisplayName(slot)), 0)
                << DisplayName(slot) << " is still found after the second run (stopped after "
                << stopAfter << " calls)";
        }
        if (!mode.selectAll) {
            EXPECT_EQ(
                std::count(thirdListed.begin(), thirdListed.end(), DisplayName(kUnpickedSlot)), 1)
                << "the unpicked component stays installed";
        }
        std::vector<std::string> left = RemnantReasons(outcome.remnants);
        for (const std::string& reason : RemnantReasons(outcome.awaitingRestart)) {
            left.push_back(reason + " (deleted at the next restart)");
        }
        ExpectNothingOfThePickedAfterOneMoreRun(thirdListed, picked, left, stopAfter);
        return left;
    }

    void Sweep(const Mode& mode, bool everyStep) {
        std::vector<std::string> calls = WholeRunCalls(mode);
        ASSERT_GT(calls.size(), 20u);
        CleanMachine();
        removal_tests::UseWitnessFile(witness_);
        PrepareMachine();
        const MachineState reference = TakeMachineState();

        std::vector<int> stops;
        const int total = static_cast<int>(calls.size());
        if (everyStep) {
            for (int k = 0; k <= total; ++k) stops.push_back(k);
        } else {
            // Before the first call, after the first, after the last, and three
            // spread between them.
            for (int part = 0; part <= 4; ++part) stops.push_back(part * total / 4);
            stops.push_back(1);
            std::sort(stops.begin(), stops.end());
            stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
        }

        std::string report = std::string("# ") + mode.name + ": " + std::to_string(total) +
                             " calls that change the machine\r\n";
        for (int k = 0; k < total; ++k) {
            report += "call " + std::to_string(k + 1) + ": " + calls[k] + "\r\n";
        }
        int stopsWithSomethingLeft = 0;
        for (int stop : stops) {
            SCOPED_TRACE("stopped after " + std::to_string(stop) + " calls");
            std::vector<std::string> left = StopThenRunAgain(mode, stop, calls, reference);
            if (!left.empty()) ++stopsWithSomethingLeft;
            report += "stopped after call " + std::to_string(stop) + ": ";
            report += left.empty() ? std::string("nothing is left") : "left: ";
            for (std::size_t i = 0; i < left.size(); ++i) report += (i ? "; " : "") + left[i];
            report += "\r\n";
            if (HasFatalFailure()) break;
        }
        report += "stop points with something left: " + std::to_string(stopsWithSomethingLeft) +
                  " of " + std::to_string(stops.size()) + "\r\n";
        std::printf("[forced stop] %s: something left after %d of %zu stop points\n", mode.name,
                    stopsWithSomethingLeft, stops.size());
        std::string path = testing_support::TestFolder() + "\\forced_stop_" + mode.slug +
                           (everyStep ? "_every_step" : "") + ".txt";
        testing_support::WriteFileBytes(path, report);
        Tally(std::string("forced stop, ") + mode.name, static_cast<int>(stops.size()),
              static_cast<int>(std::count_if(stops.begin(), stops.end(),
                                             [&](int stop) { return stop < total; })),
              lost_);
    }

    std::string witness_;
    std::size_t lost_ = 0;
};

// The default run stops at six steps of each removal; ./scripts/test-long
// (HOXA_LONG=1) at every step.
TEST_F(ForcedStop, ARemovalOfThreeComponents) { Sweep(Picked(), LongRun()); }

TEST_F(ForcedStop, ASelectAllRemoval) { Sweep(EverythingWithTheBox(), LongRun()); }

}  // namespace
