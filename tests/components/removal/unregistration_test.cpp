// DllUnregisterServer in a helper process: the built program started with its
// private argument for each module. A module that crashes, never returns or
// ends its process takes only its helper along; the removal goes on, deletes
// its file and says nothing of a success for it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "components/catalogue.h"
#include "components/module_unregistration.h"
#include "components/removal_worker.h"
#include "tests/fixtures/modules/fixture_support.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/process.h"
#include "tests/support/removal_harness.h"

namespace {

using namespace removal_tests;
using testing_support::FileExists;
using testing_support::FolderExists;
using testing_support::RegKeyExists;

using Lines = std::vector<std::string>;

// Short enough for a hang to end soon, generous for a module that answers.
constexpr DWORD kTestLimitMs = 5000;

constexpr char kHelperName[] = "HoxaActiveXManager.exe";

components::ComponentRecord& Slot(int slot) { return components::TheCatalogue()[slot]; }
std::string Start(int slot) { return Slot(slot).displayName + "를 삭제 중입니다."; }
std::string Unregistered(const std::string& file) { return file + "의 DllUnRegisterServer 성공"; }
std::string Deleted(const std::string& file) { return file + "의 삭제 성공"; }
std::string InHand(const std::string& file) { return file + "의 DllUnRegisterServer 실행 중..."; }
std::string ZelkFolder(int slot) { return ZelkModules() + "\\" + Slot(slot).clsid; }
std::string ActiveXFolder(int slot) { return ActiveXModules() + "\\" + Slot(slot).clsid; }

// Classes of the modules' own, apart from the catalogue's: only the module's
// own DllUnregisterServer removes them.
std::string OwnClass(int n) {
    char text[64];
    std::snprintf(text, sizeof text, "{7E57C1A5-0000-4000-8000-%012d}", n);
    return text;
}

std::size_t Count(const Lines& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

Lines Sorted(Lines lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Helpers still running: none may outlive its module's unregistration.
int HelpersRunning() { return testing_support::ProcessesNamed(kHelperName); }

class Unregistration : public ::testing::Test {
protected:
    void SetUp() override {
        RemoveTestState();
        ResetComponentState();
        module_fixtures::SuppressCrashDialog();
        witness_ = testing_support::TestFolder() + "\\removal_unregistration_witness.txt";
        UseWitnessFile(witness_);
        ASSERT_TRUE(FileExists(testing_support::ProgramPath())) << "the built program is missing";
        ASSERT_EQ(HelpersRunning(), 0) << "a helper of an earlier run still runs";
    }
    void TearDown() override {
        for (int n = 1; n <= 16; ++n) module_fixtures::DeleteClassKey(OwnClass(n));
        RemoveTestState();
        ResetComponentState();
        DeleteFileA(witness_.c_str());
    }

    static void Pick(int slot, int zelkFiles, int activexFiles,
                     const std::string& modulePath = "") {
        Slot(slot).selected = 1;
        Slot(slot).zelkFileCount = zelkFiles;
        Slot(slot).activexFileCount = activexFiles;
        Slot(slot).modulePath = modulePath;
        Slot(slot).registryOnly = (zelkFiles == 0 && activexFiles == 0 && !modulePath.empty());
    }

    // Copies the variant to path and registers the copy under its own class.
    static void Place(const std::string& variant, const std::string& path, int ownClass) {
        ASSERT_TRUE(CopyFixture("fixture_module_" + variant + ".dll", path)) << path;
        ASSERT_TRUE(module_fixtures::RegisterModule(path, OwnClass(ownClass))) << path;
        ASSERT_TRUE(RegKeyExists("HKCR\\CLSID\\" + OwnClass(ownClass))) << path;
    }

    std::string witness_;
};

// Each way a module's DllUnregisterServer can come out, called through the
// helper alone: only a success code counts, every module's own registrations
// are kept or cleared as its call decided, the helper is gone by the time the
// call is over, and the module file can be deleted at once.
TEST_F(Unregistration, EachWayAModuleCanAnswer) {
    const struct {
        const char* variant;
        bool succeeds;
        bool called;          // its DllUnregisterServer ran (the witness line)
        bool clearsItsClass;  // it removed its own registration
    } cases[] = {
        {"ok", true, true, true},
        {"false", true, true, true},
        {"fail", false, true, false},
        {"no_unregister", false, false, false},
        {"refuse_load", false, false, false},
        {"crash", false, true, false},
        {"hang", false, true, false},
        {"exit", false, true, false},
    };
    int ownClass = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        ++ownClass;
        UseWitnessFile(witness_);
        const std::string module = HoxaRoot() + "\\alone\\" + c.variant + ".dll";
        Place(c.variant, module, ownClass);

        bool succeeded = components::UnregisterModule(Wide(module), BuiltProgram(), kTestLimitMs);

        EXPECT_EQ(succeeded, c.succeeds);
        EXPECT_EQ(Count(WitnessLines(witness_), module), c.called ? 1u : 0u)
            << "the module's DllUnregisterServer runs once, in the helper";
        EXPECT_EQ(RegKeyExists("HKCR\\CLSID\\" + OwnClass(ownClass)), !c.clearsItsClass);
        EXPECT_EQ(HelpersRunning(), 0) << "the helper outlived the call";
        EXPECT_TRUE(DeleteFileA(module.c_str())) << "the module is still loaded somewhere";
    }
}

// Without a helper, or with one the system cannot start, or for a path that is
// not a full path, nothing is unregistered and the module is not loaded here
// either.
TEST_F(Unregistration, NoHelperNoUnregistration) {
    const std::string module = HoxaRoot() + "\\alone\\ok.dll";
    Place("ok", module, 1);
    const struct {
        const char* name;
        std::wstring module;
        std::wstring helper;
    } cases[] = {
        {"empty helper path", Wide(module), L""},
        {"missing helper", Wide(module), Wide(HoxaRoot() + "\\no such program.exe")},
        {"relative module path", L"alone\\ok.dll", BuiltProgram()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(components::UnregisterModule(c.module, c.helper, kTestLimitMs));
    }
    EXPECT_TRUE(WitnessLines(witness_).empty());
    EXPECT_TRUE(RegKeyExists("HKCR\\CLSID\\" + OwnClass(1)));
    EXPECT_EQ(GetModuleHandleA(module.c_str()), nullptr);
}

// A removal with faulty modules before and after ordinary ones, in one
// component and across components, in both folder passes and the registered
// module pass: it ends, every file goes, the components after the faulty ones
// are removed, and only the ordinary modules get their success line; each of
// them cleared its own class in its helper.
TEST_F(Unregistration, FaultyModulesAmongOrdinaryOnesDoNotStopTheRemoval) {
    // Entry 1: an ordinary module on either side of a crashing one.
    Place("ok", ZelkFolder(1) + "\\a_first.dll", 1);
    Place("crash", ZelkFolder(1) + "\\crash.dll", 2);
    Place("false", ZelkFolder(1) + "\\z_last.dll", 3);
    // Entry 2: one that never answers, then entry 4 with one that ends its
    // process beside an ordinary one, in the second pass.
    Place("hang", ZelkFolder(2) + "\\hang.dll", 4);
    Place("exit", ActiveXFolder(4) + "\\exit.ocx", 5);
    Place("ok", ActiveXFolder(4) + "\\after.ocx", 6);
    // Entry 8: registered only, after them all.
    const std::string player = HoxaRoot() + "\\elsewhere\\player.dll";
    Place("ok", player, 7);
    Pick(1, 3, 0);
    Pick(2, 1, 0);
    Pick(4, 0, 2);
    Pick(8, 0, 0, player);

    WorkerOptions options;
    options.unregistrationLimitMs = kTestLimitMs;
    WorkerRun run = RunWorker(7, options);

    ASSERT_TRUE(run.ended) << "the removal did not end";
    EXPECT_EQ(run.removalFinished, 1);
    const Lines& lines = run.lines;
    for (const char* file : {"a_first.dll", "z_last.dll", "after.ocx"}) {
        EXPECT_EQ(Count(lines, Unregistered(file)), 1u) << file;
    }
    EXPECT_EQ(Count(lines, Unregistered(player)), 1u);
    for (const char* file : {"crash.dll", "hang.dll", "exit.ocx"}) {
        EXPECT_EQ(Count(lines, Unregistered(file)), 0u) << file << " did not unregister";
    }
    for (const char* file :
         {"a_first.dll", "crash.dll", "z_last.dll", "hang.dll", "exit.ocx", "after.ocx"}) {
        EXPECT_EQ(Count(lines, Deleted(file)), 1u) << file;
    }
    EXPECT_EQ(Count(lines, Deleted(player)), 1u);
    for (int slot : {1, 2, 4, 8}) EXPECT_EQ(Count(lines, Start(slot)), 1u) << slot;
    EXPECT_EQ(run.steps.stepsDone, 7) << "each folder file and the registered module count";
    EXPECT_EQ(run.outcomeLines.size(), 4u);
    EXPECT_TRUE(run.outcome.AllGone()) << testing::PrintToString(run.outcomeLines);

    for (const std::string& folder : {ZelkFolder(1), ZelkFolder(2), ActiveXFolder(4)}) {
        EXPECT_FALSE(FolderExists(folder)) << folder;
    }
    EXPECT_FALSE(FileExists(player));
    // Every module's call came, the faulty ones' too, each once.
    EXPECT_EQ(Sorted(WitnessLines(witness_)),
              Sorted({ZelkFolder(1) + "\\a_first.dll", ZelkFolder(1) + "\\crash.dll",
                      ZelkFolder(1) + "\\z_last.dll", ZelkFolder(2) + "\\hang.dll",
                      ActiveXFolder(4) + "\\exit.ocx", ActiveXFolder(4) + "\\after.ocx", player}));
    for (int n : {1, 3, 6, 7}) {
        EXPECT_FALSE(RegKeyExists("HKCR\\CLSID\\" + OwnClass(n))) << "cleared by its module " << n;
    }
    for (int n : {2, 4, 5}) {
        EXPECT_TRUE(RegKeyExists("HKCR\\CLSID\\" + OwnClass(n)))
            << "kept by the faulty module " << n;
    }
    EXPECT_EQ(HelpersRunning(), 0);

    // While the hanging module was in hand the status line named it, and it
    // says what it said before once the removal is through.
    EXPECT_EQ(Count(run.statusTexts, InHand("hang.dll")), 1u)
        << testing::PrintToString(run.statusTexts);
    EXPECT_EQ(run.statusTexts.front(), kIdleStatus);
    EXPECT_EQ(run.statusAtEnd, kIdleStatus);
}

// The removal takes the helper's path from its caller and never loads a module
// into its own process without one: with an empty path every module fails to
// unregister, and is deleted all the same.
TEST_F(Unregistration, WithoutAHelperPathTheRemovalUnregistersNothing) {
    Place("ok", ZelkFolder(3) + "\\own.dll", 1);
    Pick(3, 1, 0);

    WorkerOptions options;
    options.unregistrationHelper.clear();
    WorkerRun run = RunWorker(1, options);

    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.lines, (Lines{Start(3), Deleted("own.dll"), "완료"}));
    EXPECT_TRUE(WitnessLines(witness_).empty());
    EXPECT_TRUE(RegKeyExists("HKCR\\CLSID\\" + OwnClass(1)));
    EXPECT_FALSE(FolderExists(ZelkFolder(3)));
}

}  // namespace
