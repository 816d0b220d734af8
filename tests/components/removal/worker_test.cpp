// The removal worker on its own thread, writing into a real list box and a real
// progress bar that this thread owns and pumps, against component folders,
// module fixtures and registrations made in the prefix.
#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "components/catalogue.h"
#include "components/cleanup.h"
#include "components/process_flags.h"
#include "components/removal_steps.h"
#include "components/removal_worker.h"
#include "tests/fixtures/modules/fixture_support.h"
#include "tests/support/page_picks.h"
#include "tests/support/removal_harness.h"
#include "tests/support/file_holder.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/process.h"

namespace {

using namespace removal_tests;
using testing_support::FileExists;
using testing_support::FolderExists;
using testing_support::RegKeyExists;
using testing_support::WriteFileBytes;

using Lines = std::vector<std::string>;

// Unlike a read-only view, this lets Pick write straight into the live catalogue, which is what
// the worker's thread reads when it runs.
components::ComponentRecord& Slot(int slot) { return components::TheCatalogue()[slot]; }

std::string Start(int slot) { return Slot(slot).displayName + "를 삭제 중입니다."; }
std::string Unregistered(const std::string& file) { return file + "의 DllUnRegisterServer 성공"; }
std::string Deleted(const std::string& file) { return file + "의 삭제 성공"; }
const std::string kDone = "완료";
// Follows the name of what was scheduled: the file's own name, or for a component's folder its
// class id, since that is what the folder is called.
const std::string kScheduled = "의 삭제를 다시 시작할 때로 예약";
// The outcome lines that follow the removal's own.
std::string Gone(int slot) { return Slot(slot).displayName + "의 제거 완료"; }
std::string Stayed(int slot, const std::string& what) {
    return Slot(slot).displayName + "의 남은 항목: " + what;
}

std::string ZelkFolder(int slot) { return ZelkModules() + "\\" + Slot(slot).clsid; }
std::string ActiveXFolder(int slot) { return ActiveXModules() + "\\" + Slot(slot).clsid; }

// The folder listing decides the order of the files of one folder; the lines of
// a component whose files come in that order are compared as a sorted run.
Lines SortedRun(const Lines& lines, std::size_t from, std::size_t to) {
    Lines run(lines.begin() + static_cast<std::ptrdiff_t>(from),
              lines.begin() + static_cast<std::ptrdiff_t>(std::min(to, lines.size())));
    std::sort(run.begin(), run.end());
    return run;
}

// Takes its list by value, so the run's own lines keep their order for later checks.
Lines Sorted(Lines lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Sets up an empty prefix and witness for each test. The tests then lay out files, describe them
// to the catalogue with Pick, run the worker and compare its log, counts and leftovers.
class Worker : public ::testing::Test {
protected:
    void SetUp() override {
        RemoveTestState();
        ResetComponentState();
        witness_ = testing_support::TestFolder() + "\\removal_worker_witness.txt";
        UseWitnessFile(witness_);
    }
    void TearDown() override {
        RemoveTestState();
        ResetComponentState();
        DeleteFileA(witness_.c_str());
        // Files that the tests of the special control and of entry 7 put into the system folder,
        // outside the component folders.
        for (const char* name : {"\\HoxaPle.ocx", "\\HOXAPLE.ZPUM", "\\hoxa_companion_a.dll",
                                 "\\hoxa_companion_b.dll"}) {
            DeleteFileA((SystemFolder() + name).c_str());
        }
    }

    // Writes by hand what detection and the selection page would have stored, so that a test can
    // give the worker a state of its own making. The counts should match the files laid out in the
    // two folders.
    static void Pick(int slot, int zelkFiles, int activexFiles,
                     const std::string& modulePath = "") {
        Slot(slot).selected = 1;
        Slot(slot).zelkFileCount = zelkFiles;
        Slot(slot).activexFileCount = activexFiles;
        Slot(slot).modulePath = modulePath;
        // Only a module path with no folder files makes a component registered only. Pick(8, 0, 0,
        // module) sets it; Pick(2, 1, 0, module) does not, nor does Pick(10, 0, 0), which has no
        // module at all.
        Slot(slot).registryOnly = (zelkFiles == 0 && activexFiles == 0 && !modulePath.empty());
    }

    // Holds for any run that ends, complete or not. A failed assertion leaves only this helper,
    // and the test that called it goes on.
    static void ExpectFinishedRun(const WorkerRun& run) {
        ASSERT_TRUE(run.started);
        ASSERT_TRUE(run.ended) << "the worker did not end";
        EXPECT_EQ(run.exitCode, 1u);
        EXPECT_EQ(run.removalFinished, 1);
        ASSERT_EQ(run.nextCalls.size(), 1u) << "Next is switched once, at the end";
        // Next becomes available only when steps are missing: with allStepsDone at 1 the call
        // passes false, with 0 it passes true.
        EXPECT_EQ(run.nextCalls[0], run.steps.allStepsDone == 0);
    }

    std::string witness_;
};

TEST_F(Worker, OneRegisteredModuleInItsZelkFolder) {
    const std::string module = ZelkFolder(2) + "\\upload.ocx";
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", module));
    ASSERT_TRUE(module_fixtures::RegisterModule(module, Slot(2).clsid));
    ASSERT_TRUE(RegKeyExists("HKCR\\CLSID\\" + Slot(2).clsid + "\\InprocServer32"));
    // Both a folder count and the module path are given, so two passes meet this component. The
    // module must still be unregistered only once.
    Pick(2, 1, 0, module);

    WorkerRun run = RunWorker(1);

    ExpectFinishedRun(run);
    // The last start line comes from the registered-module pass. By then the folder pass has
    // removed the file, so nothing follows it.
    EXPECT_EQ(run.lines, (Lines{Start(2), Unregistered("upload.ocx"), Deleted("upload.ocx"), kDone,
                                Start(2)}));
    EXPECT_EQ(run.outcomeLines, Lines{Gone(2)});
    EXPECT_TRUE(run.outcome.AllGone());
    EXPECT_EQ(run.steps.stepsDone, 1);
    EXPECT_EQ(run.steps.allStepsDone, 1);
    EXPECT_EQ(run.progressPosition, 1);
    EXPECT_EQ(run.nextCalls, (std::vector<bool>{false}));
    EXPECT_EQ(WitnessLines(witness_), Lines{module}) << "unregistered once, by the folder pass";
    EXPECT_FALSE(FolderExists(ZelkFolder(2)));
    EXPECT_TRUE(FolderExists(ZelkModules()));
    EXPECT_FALSE(RegKeyExists("HKCR\\CLSID\\" + Slot(2).clsid));
}

TEST_F(Worker, AComponentInBothFoldersIsRemovedByBothPasses) {
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", ZelkFolder(5) + "\\print.dll"));
    ASSERT_TRUE(CopyFixture("fixture_module_false.dll", ActiveXFolder(5) + "\\print.ax"));
    Pick(5, 1, 1);

    WorkerRun run = RunWorker(2);

    ExpectFinishedRun(run);
    // The component gets one start line for each folder it is found in, while the done line waits
    // for the second step, as the total is two.
    EXPECT_EQ(run.lines, (Lines{Start(5), Unregistered("print.dll"), Deleted("print.dll"), Start(5),
                                Unregistered("print.ax"), Deleted("print.ax"), kDone}))
        << "S_FALSE counts as success";
    EXPECT_EQ(run.steps.allStepsDone, 1);
    EXPECT_FALSE(FolderExists(ZelkFolder(5)));
    EXPECT_FALSE(FolderExists(ActiveXFolder(5)));
}

TEST_F(Worker, FilesThatFailToUnregisterStillCountAndGo) {
    const std::string folder = ZelkFolder(6);
    // Three ways to fail, plus a file that is no module: a call that reports failure, a missing
    // export and a refused load. In the folder pass each still counts a step, which makes the
    // total of four.
    ASSERT_TRUE(CopyFixture("fixture_module_fail.dll", folder + "\\fail.dll"));
    ASSERT_TRUE(CopyFixture("fixture_module_no_unregister.dll", folder + "\\none.ocx"));
    ASSERT_TRUE(CopyFixture("fixture_module_refuse_load.dll", folder + "\\refuse.dll"));
    ASSERT_TRUE(WriteFileBytes(folder + "\\readme.txt", "not a module"));
    Pick(6, 4, 0);

    WorkerRun run = RunWorker(4);

    ExpectFinishedRun(run);
    // Six lines are the start, four deletions and the done line. This has to be an assertion,
    // since the checks below take the log apart by position.
    ASSERT_EQ(run.lines.size(), 6u);
    EXPECT_EQ(run.lines.front(), Start(6));
    EXPECT_EQ(SortedRun(run.lines, 1, 5), Sorted({Deleted("fail.dll"), Deleted("none.ocx"),
                                                  Deleted("refuse.dll"), Deleted("readme.txt")}));
    EXPECT_EQ(run.lines.back(), kDone);
    EXPECT_EQ(run.steps.allStepsDone, 1);
    // The failing module was called and the refusing one noted its load. The one without the
    // export and the text file leave no trace in the witness.
    EXPECT_EQ(Sorted(WitnessLines(witness_)),
              Sorted({folder + "\\fail.dll", "refused-load " + folder + "\\refuse.dll"}));
    EXPECT_FALSE(FolderExists(folder));
}

TEST_F(Worker, ARegisteredOnlyModuleThatFailsCountsNoStep) {
    const std::string module = HoxaRoot() + "\\elsewhere\\broken.dll";
    ASSERT_TRUE(CopyFixture("fixture_module_fail.dll", module));
    Pick(8, 0, 0, module);

    WorkerRun run = RunWorker(1);

    ExpectFinishedRun(run);
    // In the registered-module pass only a successful unregistration counts a step. The file goes
    // all the same, but with no step done the done line never comes.
    EXPECT_EQ(run.lines, (Lines{Start(8), Deleted(module)}));
    EXPECT_EQ(run.steps.stepsDone, 0);
    EXPECT_EQ(run.steps.allStepsDone, 0);
    EXPECT_EQ(run.progressPosition, 1) << "the bar is set full at the end";
    EXPECT_EQ(run.nextCalls, (std::vector<bool>{true}));
    EXPECT_FALSE(FileExists(module));
}

TEST_F(Worker, ARegisteredOnlyModuleThatUnregisters) {
    const std::string module = HoxaRoot() + "\\elsewhere\\good.dll";
    const std::string text = HoxaRoot() + "\\elsewhere\\settings.dat";
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", module));
    ASSERT_TRUE(WriteFileBytes(text, "x"));
    Pick(8, 0, 0, module);
    // A component whose recorded path is no module at all. It is picked beside the good one to
    // show that the pass deletes it but counts only the module.
    Pick(9, 0, 0, text);

    WorkerRun run = RunWorker(2);

    ExpectFinishedRun(run);
    EXPECT_EQ(run.lines,
              (Lines{Start(8), Unregistered(module), Deleted(module), Start(9), Deleted(text)}))
        << "a file without a module extension is deleted without a step";
    EXPECT_EQ(run.steps.stepsDone, 1);
    // One step of two was done, so the run counts as incomplete and Next is switched on, although
    // both files are gone and the bar stands full.
    EXPECT_EQ(run.steps.allStepsDone, 0);
    EXPECT_EQ(run.progressPosition, 2);
}

TEST_F(Worker, MoreStepsThanExpectedSayDoneEachTime) {
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", ZelkFolder(1) + "\\one.dll"));
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", ZelkFolder(1) + "\\two.dll"));
    Pick(1, 2, 0);

    // The total is given as one although two files will go, so the second step runs past it.
    WorkerRun run = RunWorker(1);

    ExpectFinishedRun(run);
    // One start line, then unregistered, deleted and done for each of the two files: 1 + 2 × 3 =
    // 7. The done lines therefore stand at 3 and 6, whichever file came first.
    ASSERT_EQ(run.lines.size(), 7u);
    EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), kDone), 2);
    EXPECT_EQ(run.lines[3], kDone);
    EXPECT_EQ(run.lines[6], kDone);
    EXPECT_EQ(run.steps.stepsDone, 2);
    EXPECT_EQ(run.progressPosition, 1) << "the bar ends at the total";
}

TEST_F(Worker, TheSpecialControlTakesItsSystemFilesAlongAndIsNeverUnregistered) {
    struct Case {
        const char* name;
        bool special;
    };
    // The two names differ only in letter case. The special treatment needs the exact spelling, so
    // the second name is handled as an ordinary module and the system files stay.
    for (const Case c : {Case{"HoxaPle.ocx", true}, Case{"hoxaple.ocx", false}}) {
        SCOPED_TRACE(c.name);
        ResetComponentState();
        UseWitnessFile(witness_);
        const std::string module = ZelkFolder(3) + "\\" + c.name;
        ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", module));
        // Plain text under the two names is enough, as these files are only ever deleted or left
        // in place.
        ASSERT_TRUE(WriteFileBytes(SystemFolder() + "\\HoxaPle.ocx", "system copy"));
        ASSERT_TRUE(WriteFileBytes(SystemFolder() + "\\HOXAPLE.ZPUM", "system data"));
        Pick(3, 1, 0);

        WorkerRun run = RunWorker(1);

        ExpectFinishedRun(run);
        if (c.special) {
            // The missing success line and the empty witness show that the module was never
            // called. The done line shows that the folder pass counted its step nevertheless.
            EXPECT_EQ(run.lines, (Lines{Start(3), Deleted(c.name), kDone}));
            EXPECT_TRUE(WitnessLines(witness_).empty());
            EXPECT_FALSE(FileExists(SystemFolder() + "\\HoxaPle.ocx"));
            EXPECT_FALSE(FileExists(SystemFolder() + "\\HOXAPLE.ZPUM"));
        } else {
            EXPECT_EQ(run.lines, (Lines{Start(3), Unregistered(c.name), Deleted(c.name), kDone}));
            EXPECT_EQ(WitnessLines(witness_), Lines{module});
            EXPECT_TRUE(FileExists(SystemFolder() + "\\HoxaPle.ocx"));
            EXPECT_TRUE(FileExists(SystemFolder() + "\\HOXAPLE.ZPUM"));
        }
        EXPECT_FALSE(FolderExists(ZelkFolder(3)));
    }
}

TEST_F(Worker, TheSpecialControlRegisteredAloneIsDeletedWithoutUnregistering) {
    const std::string module = HoxaRoot() + "\\elsewhere\\HoxaPle.ocx";
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", module));
    Pick(3, 0, 0, module);

    WorkerRun run = RunWorker(1);

    ExpectFinishedRun(run);
    // No done line here, unlike in the folder: this pass counts a step only for an unregistration
    // that succeeded, and for this control none is tried.
    EXPECT_EQ(run.lines, (Lines{Start(3), Deleted(module)}));
    EXPECT_EQ(run.steps.stepsDone, 0);
    EXPECT_TRUE(WitnessLines(witness_).empty());
    EXPECT_FALSE(FileExists(module));
}

TEST_F(Worker, NothingPickedLogsNothing) {
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", ZelkFolder(0) + "\\kb.dll"));
    Slot(0).zelkFileCount = 1;  // found, but not picked
    // Past 65,535 the bar's range needs its 32-bit form to end full.
    for (int total : {0, 3, 70000}) {
        SCOPED_TRACE(total);
        WorkerRun run = RunWorker(total);
        ExpectFinishedRun(run);
        EXPECT_TRUE(run.lines.empty());
        EXPECT_EQ(run.progressPosition, total);
        // Holds even for a total of 0: having had nothing to do is not taken as all steps done, so
        // Next is switched on in each of the three runs.
        EXPECT_EQ(run.steps.allStepsDone, 0);
    }
    EXPECT_TRUE(FileExists(ZelkFolder(0) + "\\kb.dll"));
    EXPECT_TRUE(WitnessLines(witness_).empty());
}

TEST_F(Worker, NestedFoldersReadOnlyFilesAndEmptyFolders) {
    const std::string folder = ZelkFolder(9);
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", folder + "\\capture.dll"));
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", folder + "\\sub\\locked.dll"));
    // Windows refuses to delete a read-only file, so this one gets past the deletion of single
    // files and is left for the removal of the whole folder.
    ASSERT_TRUE(
        SetFileAttributesA((folder + "\\sub\\locked.dll").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(WriteFileBytes(folder + "\\sub\\deeper\\notes.txt", "n"));
    ASSERT_TRUE(testing_support::MakeFolders(folder + "\\empty"));
    ASSERT_TRUE(testing_support::MakeFolders(ZelkFolder(10)));  // an empty component folder
    // The count takes in subfolders: capture.dll, sub\locked.dll and sub\deeper\notes.txt make
    // three, while the empty folder adds nothing.
    Pick(9, 3, 0);
    // Nothing to count, yet the component is picked. It must still get its start line and lose its
    // empty folder.
    Pick(10, 0, 0);

    WorkerRun run = RunWorker(3);

    ExpectFinishedRun(run);
    Lines expected9 = {Unregistered("capture.dll"), Deleted("capture.dll"),
                       Unregistered("locked.dll"), Deleted("notes.txt"), kDone};
    // The two components come in the order of the folder listing.
    auto start9 = std::find(run.lines.begin(), run.lines.end(), Start(9));
    auto start10 = std::find(run.lines.begin(), run.lines.end(), Start(10));
    ASSERT_NE(start9, run.lines.end());
    ASSERT_NE(start10, run.lines.end());
    EXPECT_EQ(run.lines.size(), 7u);
    // Only the start lines are taken out. Where they fall depends on which folder is listed first,
    // so the rest is compared without them and in sorted order.
    Lines rest;
    for (const std::string& line : run.lines) {
        if (line != Start(9) && line != Start(10)) rest.push_back(line);
    }
    EXPECT_EQ(Sorted(rest), Sorted(expected9))
        << "a read-only file gets no deleted line from the folder pass";
    EXPECT_FALSE(FolderExists(folder)) << "the folder tree takes read-only files along";
    EXPECT_FALSE(FolderExists(ZelkFolder(10)));
}

TEST_F(Worker, EntrySevenTakesItsCompanionClassesAlong) {
    const std::string main = ZelkFolder(7) + "\\setup.dll";
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", main));
    const std::string companionA = SystemFolder() + "\\hoxa_companion_a.dll";
    const std::string companionB = SystemFolder() + "\\hoxa_companion_b.dll";
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", companionA));
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", companionB));
    // The companions sit outside slot 7's folder and under class ids of their own. The removal can
    // find them only through these registrations.
    ASSERT_TRUE(module_fixtures::RegisterModule(companionA, components::kCompanionClsids[0]));
    ASSERT_TRUE(module_fixtures::RegisterModule(companionB, components::kCompanionClsids[1]));
    for (const char* companion : components::kCompanionClsids) {
        ASSERT_TRUE(RegKeyExists(std::string("HKCR\\CLSID\\") + companion + "\\InprocServer32"));
    }
    Pick(7, 1, 0);

    WorkerRun run = RunWorker(1);

    ExpectFinishedRun(run);
    // The two companions go without a line in the log and without a step, which is why the total
    // is one although three files are deleted.
    EXPECT_EQ(run.lines, (Lines{Start(7), Unregistered("setup.dll"), Deleted("setup.dll"), kDone}));
    EXPECT_EQ(run.outcomeLines, Lines{Gone(7)});
    EXPECT_EQ(WitnessLines(witness_), Lines{main}) << "companions are not unregistered";
    // No companion was called to unregister itself, so the removal must have deleted these class
    // keys directly.
    for (const char* companion : components::kCompanionClsids) {
        EXPECT_FALSE(RegKeyExists(std::string("HKCR\\CLSID\\") + companion)) << companion;
    }
    EXPECT_FALSE(FileExists(companionA));
    EXPECT_FALSE(FileExists(companionB));
}

TEST_F(Worker, ModulePathsThatAreNotFullAreNeitherLoadedNorDeleted) {
    const std::string folder = HoxaRoot() + "\\current";
    // Both files lie in what becomes the current folder, so a removal that used the bare names
    // would find them there and load or delete them.
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", folder + "\\relative.dll"));
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", folder + "\\companion.dll"));
    ASSERT_TRUE(
        SetRegString(HKEY_CLASSES_ROOT,
                     std::string("CLSID\\") + components::kCompanionClsids[0] + "\\InprocServer32",
                     "", "companion.dll"));
    char previous[MAX_PATH];
    GetCurrentDirectoryA(sizeof previous, previous);
    // The current folder belongs to the whole process, so it holds for the worker's thread as
    // well. Without this the bare names would point at nothing and the test would prove little.
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
    Pick(7, 0, 0, "relative.dll");

    WorkerRun run = RunWorker(1);

    // Put back before the checks, so that an assertion that returns early cannot leave the process
    // in this folder.
    SetCurrentDirectoryA(previous);
    ExpectFinishedRun(run);
    EXPECT_EQ(run.lines, Lines{Start(7)});
    // What the removal refused to touch is what stayed.
    EXPECT_EQ(run.outcomeLines, Lines{Stayed(7, "모듈 파일, 동반 모듈 파일")});
    EXPECT_FALSE(run.outcome.AllGone());
    EXPECT_EQ(run.steps.stepsDone, 0);
    EXPECT_TRUE(WitnessLines(witness_).empty());
    EXPECT_TRUE(FileExists(folder + "\\relative.dll"));
    EXPECT_TRUE(FileExists(folder + "\\companion.dll"));
    EXPECT_FALSE(RegKeyExists(std::string("HKCR\\CLSID\\") + components::kCompanionClsids[0]))
        << "the class itself still goes";
}

// A file in use, held open or loaded by another program, stays with its folder;
// both are scheduled for deletion at the next restart, which the log and the
// outcome say, and the removal goes on.
TEST_F(Worker, AFileInUseGoesAtTheNextRestartWithItsFolder) {
    using Hold = testing_support::FileHolder::Hold;
    // An open handle and a loaded module block a deletion in different ways, and the worker must
    // come to the same result for both.
    for (Hold hold : {Hold::kOpen, Hold::kLoaded}) {
        SCOPED_TRACE(hold == Hold::kOpen ? "held open" : "loaded");
        // The first round leaves a file, a folder and two pending deletions behind. The second
        // compares the pending list exactly, so it has to start without them.
        RemoveTestState();
        ResetComponentState();
        const std::string held = ZelkFolder(11) + "\\held.dll";
        ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", held));
        ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", ZelkFolder(11) + "\\free.dll"));
        // In the ActiveX folder and so in the later pass. Its removal shows that the worker went
        // on after the file in use.
        ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", ActiveXFolder(12) + "\\later.dll"));
        Pick(11, 2, 0);
        Pick(12, 0, 1);

        testing_support::FileHolder holder(held, hold);
        ASSERT_TRUE(holder.Holding()) << "the holder did not take the file";

        WorkerRun run = RunWorker(3);

        // Released only once the run is over, so the worker meets the file in use from its first
        // try to its last.
        holder.Release();

        ExpectFinishedRun(run);
        EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), Deleted("held.dll")), 0);
        EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), Deleted("free.dll")), 1);
        EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), Deleted("later.dll")), 1);
        const Lines scheduled{"held.dll" + kScheduled, Slot(11).clsid + kScheduled};
        // Looks for the two lines next to each other and in this order: the folder can be emptied
        // at the restart only if its file goes before it.
        auto first =
            std::search(run.lines.begin(), run.lines.end(), scheduled.begin(), scheduled.end());
        EXPECT_NE(first, run.lines.end()) << "the file, then its folder, are scheduled";
        EXPECT_LT(first, std::find(run.lines.begin(), run.lines.end(), Start(12)))
            << "in the component's own lines";
        EXPECT_EQ(run.lines.back(), kDone) << "the file in use counts its step all the same";
        EXPECT_EQ(run.steps.allStepsDone, 1);
        EXPECT_EQ(run.outcomeLines, (Lines{Slot(11).displayName +
                                               "의 남은 항목은 다시 시작할 때 삭제: Zelk 모듈 폴더",
                                           Gone(12)}));
        // The two checks below index into this list, so a wrong size has to end the test here.
        ASSERT_EQ(run.outcome.components.size(), 2u);
        EXPECT_TRUE(run.outcome.components[0].WaitsForRestart());
        EXPECT_TRUE(run.outcome.components[1].Gone());
        EXPECT_TRUE(run.outcome.WaitsForRestart());
        // Sorted because the order is not the point here. That free.dll is absent matters as much
        // as the two that are present: it was deleted at once.
        EXPECT_EQ(Sorted(PendingDeletionPaths()), Sorted({held, ZelkFolder(11)}))
            << "exactly the file and its folder wait for the restart";
        EXPECT_TRUE(FileExists(held));
        EXPECT_FALSE(FileExists(ZelkFolder(11) + "\\free.dll"));
        EXPECT_FALSE(FolderExists(ActiveXFolder(12)));
    }
}

// A folder that keeps something else than files in use is not scheduled: a
// restart would not empty it. What is in use still goes then.
TEST_F(Worker, AFolderWithALinkBesideAFileInUseStays) {
    const std::string held = ZelkFolder(11) + "\\held.dll";
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", held));
    ASSERT_TRUE(testing_support::MakeFolders(HoxaRoot() + "\\elsewhere"));
    // The link leads to a folder outside the component. The removal neither follows nor deletes
    // it, so the component's folder can never become empty.
    ASSERT_TRUE(
        module_fixtures::MakeSymbolicLink(HoxaRoot() + "\\elsewhere", ZelkFolder(11) + "\\linked"));
    Pick(11, 1, 0);

    testing_support::FileHolder holder(held);
    ASSERT_TRUE(holder.Holding());
    WorkerRun run = RunWorker(1);
    holder.Release();

    ExpectFinishedRun(run);
    // The file alone is scheduled. In the test before, with nothing but the file in the way, the
    // folder was scheduled along with it.
    EXPECT_EQ(PendingDeletionPaths(), Lines{held});
    EXPECT_EQ(run.outcomeLines, Lines{Stayed(11, "Zelk 모듈 폴더")})
        << "the folder stays for the link";
    EXPECT_TRUE(run.outcome.SomethingStayed());
    // False although one file does wait: the folder will still be there after the restart, so the
    // outcome may not promise that a restart finishes the job.
    EXPECT_FALSE(run.outcome.WaitsForRestart());
    // Takes the link out before TearDown clears the folders.
    module_fixtures::RemoveSymbolicLink(ZelkFolder(11) + "\\linked");
}

// Each kind of thing a component leaves, left behind on purpose, is named in
// its outcome line; a component whose every part went is gone.
TEST_F(Worker, TheOutcomeLineNamesWhatStayed) {
    const struct {
        const char* name;
        std::function<void()> leave;  // what the removal will not take
        std::string stayed;           // empty: gone
    } cases[] = {
        {"nothing left", [] {}, ""},
        {"a link inside its folder",
         [] {
             ASSERT_TRUE(testing_support::MakeFolders(HoxaRoot() + "\\elsewhere"));
             ASSERT_TRUE(module_fixtures::MakeSymbolicLink(HoxaRoot() + "\\elsewhere",
                                                           ZelkFolder(4) + "\\linked"));
         },
         "Zelk 모듈 폴더"},
        {"its saved folder a link",
         [] {
             const std::string target = HoxaRoot() + "\\saved elsewhere";
             // The target holds a file under the very name the removal looks for. It stays only if
             // the worker declines to delete through the link.
             const std::string saved = components::SavedName(Slot(4).displayName);
             ASSERT_TRUE(WriteFileBytes(target + "\\" + saved, "settings"));
             // The real folder, with the saved file made for this round, has to go first, since
             // the link takes over its name.
             module_fixtures::RemoveTreeFromUnixSide(ZelkSaved());
             ASSERT_TRUE(module_fixtures::MakeSymbolicLink(target, ZelkSaved()));
         },
         "저장 파일"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetComponentState();
        RemoveTestState();
        ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", ZelkFolder(4) + "\\own.dll"));
        ASSERT_TRUE(WriteFileBytes(ZelkSaved() + "\\" + components::SavedName(Slot(4).displayName),
                                   "settings"));
        // Runs after the ordinary files are laid out, because the last case replaces the saved
        // folder that was just filled.
        c.leave();
        Pick(4, 1, 0);

        WorkerRun run = RunWorker(1);

        ExpectFinishedRun(run);
        EXPECT_EQ(run.outcomeLines, Lines{c.stayed.empty() ? Gone(4) : Stayed(4, c.stayed)});
        EXPECT_EQ(run.outcome.AllGone(), c.stayed.empty());
        // Both calls are made in each round, whichever link it made, so that none is left for the
        // cleaning at the start of the next round.
        module_fixtures::RemoveSymbolicLink(ZelkFolder(4) + "\\linked");
        module_fixtures::RemoveSymbolicLink(ZelkSaved());
    }
}

// "Hoxa 툴바" (slot 12), registered only, and "HOXA 툴바 검색창" (slot 13), in a
// folder, are two components, though the one name begins the other in another
// letter case: both are listed, picked and removed.
TEST_F(Worker, TheToolbarAndItsSearchBoxAreBothListedAndRemoved) {
    const std::string search = ZelkFolder(13) + "\\search.dll";
    const std::string toolbar = HoxaRoot() + "\\Toolbar\\toolbar.dll";
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", search));
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", toolbar));
    ASSERT_TRUE(module_fixtures::RegisterModule(toolbar, Slot(12).clsid));

    std::vector<std::string> listed = DetectLikeTheSelectionPage();
    // The component found in a folder comes before the one known only by its registration, hence
    // 13 before 12.
    EXPECT_EQ(listed, (Lines{Slot(13).displayName, Slot(12).displayName}));
    PickLikeTheSelectionPage(listed, Picks{{12, 13}, false});
    // Counted from the real picks, after detection filled in the counts, where most tests here
    // give the total by hand.
    WorkerRun run = RunWorker(components::CountRemovalSteps(components::TheCatalogue()));

    ExpectFinishedRun(run);
    // The outcome goes in slot order, 12 before 13, whatever order the list had.
    EXPECT_EQ(run.outcomeLines, (Lines{Gone(12), Gone(13)}));
    EXPECT_FALSE(FileExists(search));
    EXPECT_FALSE(FileExists(toolbar));
    EXPECT_FALSE(RegKeyExists("HKLM\\SOFTWARE\\Classes\\CLSID\\" + Slot(12).clsid));
}

// A log longer than the list shows keeps its newest line in view, all along.
TEST_F(Worker, TheLogShowsItsNewestLine) {
    // Sixty text files give one deleted line each. With the start line, the done line and one
    // outcome line the log comes to 63.
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(WriteFileBytes(ZelkFolder(5) + "\\data" + std::to_string(i) + ".txt", "d"));
    }
    Pick(5, 60, 0);

    WorkerRun run = RunWorker(60);

    ExpectFinishedRun(run);
    // The outcome lines go into the same list box below the removal's own, so both count towards
    // its length.
    const int lines = static_cast<int>(run.lines.size() + run.outcomeLines.size());
    ASSERT_GT(run.linesInView, 0);
    // Without this the next checks would pass for a list that never had to scroll.
    ASSERT_GT(lines, run.linesInView) << "the log must be longer than the list";
    EXPECT_GT(run.topIndex, 0);
    // The last line is in view when the top line and the visible ones reach it: with 63 lines and
    // 10 in view, the top index must be at least 53.
    EXPECT_GE(run.topIndex + run.linesInView, lines) << "the last line is below the list's view";
    EXPECT_LT(run.topIndex, lines);
    EXPECT_EQ(run.newestLineHidden, 0) << "each line was in view until the next one came";
}

TEST_F(Worker, SelectAllCleansTheSavedSettingsAfterTheRemoval) {
    // This name belongs to no component and no slot is picked, so only the cleaning of the saved
    // settings as a whole can take it.
    ASSERT_TRUE(WriteFileBytes(ActiveXSaved() + "\\Someone_else", "x"));
    ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER,
                             "Software\\AppDataLow\\Software\\Hoxa\\HoxaActiveX\\saved", "v", "1"));
    // A global flag that the worker reads for itself. With a total of 0 and nothing picked, it is
    // the only thing that gives this run any work.
    components::selectAllChecked = 1;

    WorkerRun run = RunWorker(0);

    ExpectFinishedRun(run);
    EXPECT_FALSE(FileExists(ActiveXSaved() + "\\Someone_else"));
    EXPECT_FALSE(RegKeyExists("HKCU\\Software\\AppDataLow\\Software\\Hoxa\\HoxaActiveX\\saved"));
}

}  // namespace

namespace {

// %ProgramFiles% as the test process has it, put back when the case ends.
class ProgramFilesVariable {
public:
    ProgramFilesVariable() {
        char buffer[MAX_PATH] = {};
        // The call gives 0 when the variable is not defined, and had_ then makes the destructor
        // delete it again.
        had_ = GetEnvironmentVariableA("ProgramFiles", buffer, sizeof buffer) > 0;
        value_ = buffer;
    }
    ~ProgramFilesVariable() {
        // A null value deletes the variable, where an empty string would define it as empty.
        // Because this is a destructor, it also runs when an assertion leaves the block early.
        SetEnvironmentVariableA("ProgramFiles", had_ ? value_.c_str() : nullptr);
    }

private:
    bool had_ = false;
    std::string value_;
};

// The variable comes from the user's profile: whatever it says, the removal
// takes what lies under the system's program files folder and nothing under
// the folder the variable names, nor under drive C:'s "Hoxa" that its absence
// once meant.
TEST_F(Worker, TheProgramFilesVariableLeadsTheRemovalNowhereElse) {
    const std::string planted = "C:\\HoxaPlantedRoot";
    // 303 characters, more than MAX_PATH allows, for code that would read the variable into a
    // buffer of that size.
    const std::string longRoot = "C:\\" + std::string(300, 'r');
    // Not defined, too long, pointing at the decoys and defined as empty: four different answers a
    // reader of the variable could get.
    const char* values[] = {nullptr, longRoot.c_str(), planted.c_str(), ""};
    const std::string real = ZelkModules() + "\\" + Slot(13).clsid;
    const std::string realSaved = ZelkSaved() + "\\" + components::SavedName(Slot(13).displayName);
    const std::string decoys[] = {
        "C:\\Hoxa\\Zelk\\modules\\" + Slot(13).clsid + "\\search.dll",
        "C:\\Hoxa\\Zelk\\setting\\saved\\" + components::SavedName(Slot(13).displayName),
        planted + "\\Hoxa\\Zelk\\modules\\" + Slot(13).clsid + "\\search.dll",
        planted + "\\Hoxa\\Zelk\\setting\\saved\\" + components::SavedName(Slot(13).displayName),
        // Where an empty folder path would lead a listing: the current drive's root.
        "C:\\" + Slot(13).clsid + "\\decoy.dll",
    };
    for (const char* value : values) {
        SCOPED_TRACE(value == nullptr ? "undefined" : "\"" + std::string(value) + "\"");
        ResetComponentState();
        // Laid out again in each round, since the round before removed both the module and its
        // saved file.
        ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", real + "\\search.dll"));
        ASSERT_TRUE(WriteFileBytes(realSaved, "settings"));
        for (const std::string& decoy : decoys) ASSERT_TRUE(WriteFileBytes(decoy, "decoy"));
        Pick(13, 1, 0);
        char previous[MAX_PATH];
        GetCurrentDirectoryA(sizeof previous, previous);
        // From the root of C: a relative or empty folder path leads straight to the last decoy, so
        // a removal that built one would be caught.
        SetCurrentDirectoryA("C:\\");
        {
            // Built before the variable is changed, so it keeps the original value. The block ends
            // before the checks on files, which then run with the variable restored.
            ProgramFilesVariable restore;
            SetEnvironmentVariableA("ProgramFiles", value);
            WorkerRun run = RunWorker(1);
            ExpectFinishedRun(run);
            // Shows that the worker found the component under the real folder. Without it, decoys
            // left untouched might only mean that it did nothing.
            EXPECT_FALSE(run.lines.empty());
        }
        SetCurrentDirectoryA(previous);
        EXPECT_FALSE(FolderExists(real));
        EXPECT_FALSE(FileExists(realSaved));
        for (const std::string& decoy : decoys) EXPECT_TRUE(FileExists(decoy)) << decoy;
        // Between them these three trees hold all five decoys. They lie outside the component
        // folders, so the test clears them itself after each round.
        testing_support::RemoveTree("C:\\Hoxa");
        testing_support::RemoveTree(planted);
        testing_support::RemoveTree("C:\\" + Slot(13).clsid);
    }
}

}  // namespace
