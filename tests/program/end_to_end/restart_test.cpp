// Files in use go at the next restart, shown through the real program: one
// component whose folder holds two modules, one held open by another process
// without delete sharing, the other loaded as a module by a third. The wizard
// runs through to the finish page as a person runs it. Then the system's own
// record names exactly the two files and their folder, the log says what was
// scheduled and what waits, and the finish page asks for a restart. Once the
// holders have ended, a restart of the prefix (wineboot -r) takes the files and
// the folder, and the program started again finds nothing of the component.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "resources/resource_ids.h"
#include "tests/fixtures/modules/fixture_support.h"
#include "tests/program/end_to_end/installed_set.h"
#include "tests/program/end_to_end/wizard_process.h"
#include "tests/program/end_to_end/wizard_steps.h"
#include "tests/support/desktop.h"
#include "tests/support/file_holder.h"
#include "tests/support/files.h"
#include "tests/support/launched_process.h"
#include "tests/support/paths.h"
#include "tests/support/removal_harness.h"

namespace {

using e2e::Page;
using installed_set::Component;
using testing_support::FileExists;
using testing_support::FileHolder;
using testing_support::FolderExists;

// The keyboard component in the Zelk module folder, with a second module beside
// the one it registered.
const Component kInUse{
    0, installed_set::Place::kZelk, "ok", "HoxaKeyboard.dll", {"HoxaKeyboardUi.dll"}};
constexpr char kSecondModule[] = "HoxaKeyboardUi.dll";
constexpr char kScheduledLine[] = "의 삭제를 다시 시작할 때로 예약";
constexpr char kFinishedBody[] = "선택하신 Hoxa ActiveX의 제거가 완료되었습니다.";

std::string Folder() { return installed_set::ComponentFolders(kInUse).front(); }
std::string HeldOpen() { return installed_set::RegisteredModule(kInUse); }
std::string Loaded() { return Folder() + "\\" + kSecondModule; }

std::string Scheduled(const std::string& name) { return name + kScheduledLine; }

// Each path once: a file may be scheduled by each pass that reaches it.
std::set<std::string> Distinct(const std::vector<std::string>& paths) {
    return std::set<std::string>(paths.begin(), paths.end());
}

std::string Joined(const std::set<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) text += path + "\n";
    return text;
}

// The system's own wineboot, as a restart runs it: on a 64-bit system the
// 64-bit one (reached through "sysnative"), not the 32-bit copy this program's
// "system32" names, which would take the record's paths through a 32-bit
// program's redirection.
std::string SystemWineboot() {
    char windows[MAX_PATH] = {};
    UINT length = GetWindowsDirectoryA(windows, sizeof windows);
    std::string native = std::string(windows, length) + "\\sysnative\\wineboot.exe";
    return FileExists(native) ? native : removal_tests::SystemFolder() + "\\wineboot.exe";
}

// The prefix restarted as the system restarts: wineboot -r carries out the
// record's renames and deletions. Gives its exit code, or -1 when it did not end.
long RestartThePrefix() {
    testing_support::LaunchedProcess wineboot(
        testing_support::CommandLineOf(SystemWineboot(), "-r"),
        testing_support::LaunchOptions{"", nullptr, CREATE_NO_WINDOW});
    if (!wineboot.Started() || !wineboot.WaitForExit(120000)) return -1;
    return static_cast<long>(wineboot.ExitCode());
}

class RestartRun : public ::testing::Test {
protected:
    void SetUp() override {
        CleanUp();
        witness_ = testing_support::TestFolder() + "\\e2e_restart_witness.txt";
        removal_tests::UseWitnessFile(witness_);
        std::string failure;
        ASSERT_TRUE(installed_set::Install({kInUse}, &failure)) << failure;
        // A real module in place of the data file the set writes, so that it loads.
        ASSERT_TRUE(CopyFileA(module_fixtures::ModulePath(kInUse.variant).c_str(), Loaded().c_str(),
                              FALSE));
    }
    void TearDown() override {
        CleanUp();
        DeleteFileA(witness_.c_str());
    }
    // What the set installed and what was scheduled for the next restart.
    static void CleanUp() {
        installed_set::RemoveAll();
        removal_tests::RemoveTestState();
    }

    e2e::WizardProcess wizard_;
    std::string witness_;
};

TEST_F(RestartRun, FilesInUseGoAtTheNextRestartWithTheirFolder) {
    const std::string name = installed_set::DisplayName(kInUse);
    auto open = std::make_unique<FileHolder>(HeldOpen(), FileHolder::Hold::kOpen);
    auto loaded = std::make_unique<FileHolder>(Loaded(), FileHolder::Hold::kLoaded);
    ASSERT_TRUE(open->Holding() && loaded->Holding()) << "the holders did not take the files";

    ASSERT_TRUE(e2e::OpenSelectionPage(wizard_));
    ASSERT_EQ(desktop::ListItems(e2e::CheckList(wizard_)), std::vector<std::string>{name});
    ASSERT_TRUE(e2e::ClickEntryBox(wizard_, 0));
    ASSERT_TRUE(desktop::WaitFor([&] { return e2e::ButtonEnabled(wizard_, IDC_NEXT); }));
    ASSERT_TRUE(desktop::Click(wizard_.Button(IDC_NEXT)));
    ASSERT_TRUE(wizard_.WaitForPage(Page::kFinish, 60000))
        << "on display: " << e2e::PageName(wizard_.PageOnDisplay());
    EXPECT_TRUE(e2e::ButtonsBecome(wizard_, "back=off next=off finish=on cancel=hidden,on"));
    desktop::Screenshot(wizard_.Frame(), "finish_page_restart");

    // The system's record, read independently of the program.
    EXPECT_EQ(Joined(Distinct(removal_tests::PendingDeletionPaths())),
              Joined({HeldOpen(), Loaded(), Folder()}));
    EXPECT_TRUE(FileExists(HeldOpen()));
    EXPECT_TRUE(FileExists(Loaded()));

    std::vector<std::string> log = e2e::LogLines(wizard_);
    for (const std::string& line : {Scheduled(kInUse.module), Scheduled(kSecondModule),
                                    Scheduled(installed_set::Clsid(kInUse))}) {
        EXPECT_EQ(std::count(log.begin(), log.end(), line), 1) << line << "\n"
                                                               << e2e::SideBySide({}, log);
    }
    // The folder after its files: it goes once they have gone.
    auto folderLine = std::find(log.begin(), log.end(), Scheduled(installed_set::Clsid(kInUse)));
    for (const char* file : {kInUse.module.c_str(), kSecondModule}) {
        EXPECT_LT(std::find(log.begin(), log.end(), Scheduled(file)), folderLine) << file;
    }
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), name + "의 남은 항목은 다시 시작할 때 삭제: Zelk 모듈 폴더, 모듈 파일")
        << "the folder and the registered module in it wait for the restart, nothing stayed";

    // The finish page asks for the restart instead of saying all is done.
    std::string body = desktop::Text(wizard_.Control(Page::kFinish, IDC_BODY));
    EXPECT_NE(body, kFinishedBody);
    EXPECT_NE(body.find("다시 시작"), std::string::npos) << body;

    ASSERT_TRUE(e2e::ClickWhenEnabled(wizard_.Button(IDC_FINISH)));
    DWORD exitCode = 1234;
    ASSERT_TRUE(wizard_.WaitForExit(20000, &exitCode)) << "Finish did not end the program";
    EXPECT_EQ(exitCode, 0u);

    // The programs that held the files end; then the machine restarts.
    open.reset();
    loaded.reset();
    ASSERT_EQ(RestartThePrefix(), 0);
    EXPECT_FALSE(FileExists(HeldOpen()));
    EXPECT_FALSE(FileExists(Loaded()));
    EXPECT_FALSE(FolderExists(Folder()));
    EXPECT_TRUE(removal_tests::PendingDeletionPaths().empty()) << "the record is carried out";
    installed_set::Traces traces = installed_set::TracesOf(kInUse);
    EXPECT_TRUE(traces.AllGone()) << traces.Describe();

    // The program started again finds nothing of the component: nothing at all
    // is installed, so the selection page offers Finish only.
    e2e::WizardProcess again;
    ASSERT_TRUE(e2e::OpenSelectionPage(again));
    EXPECT_EQ(e2e::EntryIndex(again, name), -1);
    EXPECT_TRUE(e2e::ButtonsBecome(again, "back=off next=off finish=on cancel=hidden,on"));
    ASSERT_TRUE(desktop::Click(again.Button(IDC_FINISH)));
    EXPECT_TRUE(again.WaitForExit(20000, &exitCode));
}

}  // namespace
