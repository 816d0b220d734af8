// Scenario 3: the maker's modules misbehave. A DllMain that refuses to load, a
// DllUnregisterServer that fails, one that is missing, one that takes ten
// seconds, one that crashes, one that never returns and one that ends its
// process. The program calls each DllUnregisterServer in a helper process of
// its own (the program started once more for the module): a module that
// crashes, hangs or exits takes only its helper along. Those run in the removal
// probe, as the program would run them, with a short limit for the hang; the
// removal goes on past them, and a second run finds nothing left.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "components/catalogue.h"
#include "tests/fixtures/modules/fixture_support.h"
#include "tests/hostile/machine/machine_prep.h"
#include "tests/hostile/machine/probe_runner.h"
#include "tests/hostile/machine/scenario.h"
#include "tests/support/desktop.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/process.h"
#include "tests/support/removal_harness.h"

namespace {

using namespace hostile;
using testing_support::FileExists;
using testing_support::WriteFileBytes;

std::size_t Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}
std::string Deleted(const std::string& file) { return file + "의 삭제 성공"; }
std::string Unregistered(const std::string& file) { return file + "의 DllUnRegisterServer 성공"; }

class FaultyModules : public ::testing::Test {
protected:
    void SetUp() override {
        CleanMachine();
        module_fixtures::SuppressCrashDialog();
        witness_ = testing_support::TestFolder() + "\\hostile_faulty_witness.txt";
        removal_tests::UseWitnessFile(witness_);
    }
    void TearDown() override {
        CleanMachine();
        DeleteFileA(witness_.c_str());
    }

    bool WitnessMentions(const std::string& text) const {
        return testing_support::ReadFileBytes(witness_).find(text) != std::string::npos;
    }

    std::string witness_;
};

// A window of the test's thread, which the worker loop pumps: how long it takes
// to answer tells whether the user-interface thread is free.
class Responder {
public:
    Responder() {
        window_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    }
    ~Responder() { DestroyWindow(window_); }
    HWND Window() const { return window_; }

private:
    HWND window_ = nullptr;
};

TEST_F(FaultyModules, RefusedFailedMissingAndSlowUnregistrationInTheProgram) {
    ASSERT_TRUE(PlaceModule("refuse_load", ZelkFolder(0) + "\\refuse.dll"));
    ASSERT_TRUE(WriteFileBytes(ZelkFolder(0) + "\\readme.txt", "r"));
    ASSERT_TRUE(PlaceModule("fail", ZelkFolder(1) + "\\fail.dll"));
    ASSERT_TRUE(RegisterDirectly(ZelkFolder(1) + "\\fail.dll", Clsid(1)));
    ASSERT_TRUE(PlaceModule("slow", ZelkFolder(2) + "\\slow.dll"));
    ASSERT_TRUE(PlaceModule("no_unregister", ZelkFolder(5) + "\\none.dll"));
    const std::string failAlone = OutsideFolder() + "\\fail8.dll";
    ASSERT_TRUE(PlaceModule("fail", failAlone));
    ASSERT_TRUE(RegisterDirectly(failAlone, Clsid(8)));
    const std::string refuseAlone = OutsideFolder() + "\\refuse9.dll";
    ASSERT_TRUE(PlaceModule("refuse_load", refuseAlone));
    ASSERT_TRUE(RegisterDirectly(refuseAlone, Clsid(9)));
    for (int slot : {0, 1, 2, 5, 8, 9})
        ASSERT_TRUE(AddUninstallEntry(Clsid(slot), DisplayName(slot)));
    AddBystanders({1, 2, 8});
    SetEnvironmentVariableA("HOXA_FIXTURE_SLEEP_MS", "10000");

    // While the slow module sleeps, the user-interface thread answers a message.
    Responder responder;
    std::atomic<DWORD> answerMs{0xFFFFFFFF};
    std::atomic<bool> done{false};
    std::thread prober([&] {
        while (!done && !WitnessMentions("slow.dll")) Sleep(20);
        Sleep(1000);
        DWORD start = GetTickCount();
        DWORD_PTR result = 0;
        if (SendMessageTimeoutA(responder.Window(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result)) {
            answerMs = GetTickCount() - start;
        }
    });

    DWORD start = GetTickCount();
    Outcome outcome = RemoveInProcess(Picks{{0, 1, 2, 5, 8, 9}, false});
    DWORD took = GetTickCount() - start;
    done = true;
    prober.join();

    ASSERT_TRUE(outcome.worker.ended);
    const std::vector<std::string>& lines = outcome.worker.lines;
    EXPECT_EQ(outcome.Lost(), "");
    EXPECT_EQ(Join(UnexpectedRemnants(outcome.remnants, {})), "")
        << "every faulty module is deleted";
    // Refused, failed and missing unregistrations get no line, and the files go.
    for (const char* file : {"refuse.dll", "fail.dll", "none.dll"}) {
        EXPECT_EQ(Count(lines, Unregistered(file)), 0u) << file;
        EXPECT_EQ(Count(lines, Deleted(file)), 1u) << file;
    }
    EXPECT_TRUE(WitnessMentions("refused-load " + ZelkFolder(0) + "\\refuse.dll"));
    EXPECT_TRUE(WitnessMentions("refused-load " + refuseAlone));
    EXPECT_EQ(Count(lines, Unregistered("slow.dll")), 1u);
    EXPECT_GE(took, 10000u) << "the worker waits for the slow module";
    EXPECT_LT(answerMs.load(), 1000u) << "the user-interface thread stays free meanwhile";
    // The registered-only modules that fail count no step: the removal ends with
    // Next enabled and without "완료".
    EXPECT_EQ(Count(lines, Deleted(failAlone)), 1u);
    EXPECT_EQ(Count(lines, Deleted(refuseAlone)), 1u);
    EXPECT_EQ(outcome.stepsTotal, 7);
    EXPECT_EQ(outcome.worker.steps.stepsDone, 5);
    EXPECT_EQ(Count(lines, "완료"), 0u);
    EXPECT_EQ(outcome.worker.nextCalls, std::vector<bool>{true});
    std::printf("[hostile] slow module: removal took %lu ms, the interface answered in %lu ms\n",
                took, answerMs.load());
    Tally("faulty modules in the program", 6, 6, outcome.violations.size());
}

TEST_F(FaultyModules, CrashingHangingAndExitingModulesEndOnlyTheirHelpers) {
    // Entry 3's crashing and hanging modules are met in the first pass, with an
    // ordinary one beside them; entry 4's exiting one in the second; entry 8
    // (registered only, third pass) comes after them all.
    ASSERT_TRUE(PlaceModule("crash", ZelkFolder(3) + "\\crash.dll"));
    ASSERT_TRUE(PlaceModule("hang", ZelkFolder(3) + "\\hang.dll"));
    ASSERT_TRUE(PlaceModule("ok", ZelkFolder(3) + "\\beside.dll"));
    ASSERT_TRUE(PlaceModule("exit", ActiveXFolder(4) + "\\exit.ocx"));
    ASSERT_TRUE(PlaceModule("ok", ActiveXFolder(4) + "\\later.ocx"));
    const std::string player = OutsideFolder() + "\\player8.dll";
    ASSERT_TRUE(PlaceModule("ok", player));
    ASSERT_TRUE(RegisterDirectly(player, Clsid(8)));
    for (int slot : {3, 4, 8}) {
        ASSERT_TRUE(AddUninstallEntry(Clsid(slot), DisplayName(slot)));
        ASSERT_TRUE(AddSavedSettings(slot));
    }
    AddBystanders({3, 4, 8});
    const Picks picks{{3, 4, 8}, false};

    MachineState before = TakeMachineState();
    std::vector<std::string> listed = DetectLikeTheSelectionPage();
    PickLikeTheSelectionPage(listed, picks);
    ASSERT_EQ(SelectedSlots(), (std::vector<int>{3, 4, 8}));
    Footprint footprint = Footprint::OfPickedComponents(false);

    ProbeRun probe = RunProbe("--pick 3,4,8 --limit-ms 5000");
    ASSERT_TRUE(probe.ended);
    EXPECT_EQ(probe.exitCode, 0u) << "the removal lives through its modules";
    EXPECT_EQ(probe.Tagged("done").size(), 1u);
    std::vector<std::string> lines = probe.Tagged("line");
    for (const char* file : {"crash.dll", "hang.dll", "exit.ocx"}) {
        EXPECT_EQ(Count(lines, Unregistered(file)), 0u) << file;
        EXPECT_EQ(Count(lines, Deleted(file)), 1u) << file;
        EXPECT_TRUE(WitnessMentions(file)) << file << "'s DllUnregisterServer was called";
    }
    for (const char* file : {"beside.dll", "later.ocx"}) {
        EXPECT_EQ(Count(lines, Unregistered(file)), 1u) << file;
        EXPECT_EQ(Count(lines, Deleted(file)), 1u) << file;
    }
    EXPECT_EQ(Count(lines, Unregistered(player)), 1u);
    EXPECT_EQ(Count(lines, Deleted(player)), 1u);

    Outcome outcome;
    Check(before, TakeMachineState(), footprint, outcome);
    EXPECT_EQ(outcome.Lost(), "");
    EXPECT_EQ(Join(UnexpectedRemnants(outcome.remnants, {})), "")
        << "every faulty module is deleted, and what follows them is removed";
    EXPECT_TRUE(DetectLikeTheSelectionPage().empty()) << "the next run finds none of them";
    Tally("crashing, hanging and exiting modules", 3, 3, outcome.violations.size());
}

TEST_F(FaultyModules, EndedByForceWhileASlowModuleUnregisters) {
    ASSERT_TRUE(PlaceModule("slow", ZelkFolder(2) + "\\slow.dll"));
    ASSERT_TRUE(WriteFileBytes(ZelkFolder(2) + "\\readme.txt", "r"));
    ASSERT_TRUE(RegisterDirectly(ZelkFolder(2) + "\\slow.dll", Clsid(2)));
    ASSERT_TRUE(AddUninstallEntry(Clsid(2), DisplayName(2)));
    ASSERT_TRUE(AddSavedSettings(2));
    AddBystanders({2});

    MachineState before = TakeMachineState();
    std::vector<std::string> listed = DetectLikeTheSelectionPage();
    PickLikeTheSelectionPage(listed, Picks{{2}, false});
    Footprint footprint = Footprint::OfPickedComponents(false);

    // The user gives up on a removal that seems to hang and ends the program.
    SetEnvironmentVariableA("HOXA_FIXTURE_SLEEP_MS", "10000");
    DWORD sawCall = 0;
    ProbeRun first = RunProbeEndedWhen("--pick 2", [&] {
        if (sawCall == 0 && WitnessMentions("slow.dll")) sawCall = GetTickCount();
        return sawCall != 0 && GetTickCount() - sawCall > 500;
    });
    ASSERT_TRUE(first.stopped) << "ended inside DllUnregisterServer";
    // Its helper goes with it, before it could unregister the module.
    EXPECT_TRUE(desktop::WaitFor(
        [] { return testing_support::ProcessesNamed("HoxaActiveXManager.exe") == 0; }, 10000))
        << "the helper outlived the program";
    // Ended by force, it leaves its record of what was under way.
    Footprint stopped = footprint;
    stopped.Add(Footprint::OfAnUnfinishedRun());
    Outcome afterStop;
    Check(before, TakeMachineState(), stopped, afterStop);
    EXPECT_EQ(afterStop.Lost(), "");
    EXPECT_TRUE(FileExists(ZelkFolder(2) + "\\slow.dll"));

    // Started again, the removal goes through.
    SetEnvironmentVariableA("HOXA_FIXTURE_SLEEP_MS", "200");
    EXPECT_EQ(DetectLikeTheSelectionPage(), listed);
    ProbeRun second = RunProbe("--pick 2");
    ASSERT_TRUE(second.ended);
    EXPECT_EQ(second.exitCode, 0u);
    Outcome afterSecond;
    Check(before, TakeMachineState(), footprint, afterSecond);
    EXPECT_EQ(afterSecond.Lost(), "");
    EXPECT_EQ(Join(UnexpectedRemnants(afterSecond.remnants, {})), "");
    Tally("ended inside a slow unregistration", 1, 1,
          afterStop.violations.size() + afterSecond.violations.size());
}

}  // namespace
