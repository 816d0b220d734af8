// Closing the wizard while a slow removal runs: Cancel, Escape, the close
// command and the dialog manager's default command (ID 1, Enter in the log
// list) are held back while the removal goes on, the wizard staying on screen
// with a line on its status text, which until then named the module in hand
// and from then on keeps that line; once the removal is through the finish page
// shows what it came to, and Finish ends the program. The worker's thread ends
// before the page's window does, the removal is complete, and the process ends
// cleanly.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "resources/resource_ids.h"
#include "tests/support/desktop.h"
#include "tests/program/end_to_end/installed_set.h"
#include "tests/program/end_to_end/wizard_process.h"
#include "tests/program/end_to_end/wizard_steps.h"
#include "tests/support/removal_harness.h"
#include "tests/support/paths.h"

namespace {

using e2e::Page;

constexpr char kSleepMs[] = "4000";
constexpr char kHeldBack[] = "제거는 중간에 멈출 수 없습니다. 제거가 끝나면 결과를 보여 드립니다.";
constexpr char kSlowInHand[] = "HoxaKeyboard.dll의 DllUnRegisterServer 실행 중...";

// One component whose DllUnregisterServer takes its time.
const std::vector<installed_set::Component>& SlowSet() {
    static const std::vector<installed_set::Component> set = {
        {0, installed_set::Place::kZelk, "slow", "HoxaKeyboard.dll", {"Keyboard.dat"}},
    };
    return set;
}

struct CloseCase {
    const char* name;
    std::function<bool(const e2e::WizardProcess&)> close;
};

const CloseCase kCases[] = {
    {"cancel_button",
     [](const e2e::WizardProcess& w) { return desktop::Click(w.Button(IDCANCEL)); }},
    {"escape_key", [](const e2e::WizardProcess&) { return desktop::PressKey("Escape"); }},
    {"close_command",
     [](const e2e::WizardProcess& w) {
         return PostMessageW(w.Frame(), WM_SYSCOMMAND, SC_CLOSE, 0) != FALSE;
     }},
    {"default_command",
     [](const e2e::WizardProcess& w) {
         return PostMessageW(w.Frame(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0) != FALSE;
     }},
    // Enter where no button takes it: the log list has the focus.
    {"enter_key",
     [](const e2e::WizardProcess& w) {
         return desktop::Click(w.Control(Page::kRemoval, IDC_LOG_LIST)) &&
                desktop::PressKey("Return");
     }},
};

class ClosingDuringRemoval : public ::testing::TestWithParam<CloseCase> {
protected:
    void SetUp() override {
        installed_set::RemoveAll();
        witness_ = testing_support::TestFolder() + "\\e2e_closing_witness.txt";
        removal_tests::UseWitnessFile(witness_);
        SetEnvironmentVariableA("HOXA_FIXTURE_SLEEP_MS", kSleepMs);
        std::string failure;
        ASSERT_TRUE(installed_set::Install(SlowSet(), &failure)) << failure;
    }
    void TearDown() override {
        SetEnvironmentVariableA("HOXA_FIXTURE_SLEEP_MS", nullptr);
        installed_set::RemoveAll();
        DeleteFileA(witness_.c_str());
    }

    std::string witness_;
};

TEST_P(ClosingDuringRemoval, WorkerEndsBeforeThePageAndTheRemovalIsWhole) {
    const CloseCase& c = GetParam();
    e2e::WizardProcess wizard;
    ASSERT_TRUE(e2e::OpenSelectionPage(wizard));
    std::vector<DWORD> threadsBefore = desktop::ThreadsOf(wizard.ProcessId());
    ASSERT_TRUE(e2e::ClickEntryBox(wizard, 0));
    ASSERT_TRUE(desktop::Click(wizard.Button(IDC_NEXT)));

    // The worker is inside the slow module's DllUnregisterServer.
    ASSERT_TRUE(desktop::WaitFor([&] { return !removal_tests::WitnessLines(witness_).empty(); }))
        << "the removal did not start";
    HWND page = wizard.PageWindow(Page::kRemoval);
    ASSERT_NE(page, nullptr);
    std::vector<HANDLE> newThreads;
    for (DWORD id : desktop::ThreadsOf(wizard.ProcessId())) {
        if (std::find(threadsBefore.begin(), threadsBefore.end(), id) != threadsBefore.end()) {
            continue;
        }
        if (HANDLE thread = OpenThread(SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, id))
            newThreads.push_back(thread);
    }
    ASSERT_EQ(newThreads.size(), 1u) << "one worker thread, started by the removal page";
    HANDLE worker = newThreads.front();
    ASSERT_EQ(WaitForSingleObject(worker, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    // The status line names the module the removal waits for.
    HWND status = wizard.Control(Page::kRemoval, IDC_STATUS);
    EXPECT_TRUE(desktop::WaitFor([&] { return desktop::Text(status) == kSlowInHand; }, 3000))
        << "status: " << desktop::Text(status);
    desktop::Screenshot(wizard.Frame(), std::string("removal_page_during_") + c.name);

    ASSERT_TRUE(c.close(wizard));
    EXPECT_TRUE(desktop::WaitFor([&] { return desktop::Text(status) == kHeldBack; }, 3000))
        << "the page says the removal goes on; status: " << desktop::Text(status);
    EXPECT_EQ(WaitForSingleObject(worker, 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the worker still runs";
    EXPECT_TRUE(IsWindowVisible(wizard.Frame())) << "the wizard stays while the removal runs";
    EXPECT_EQ(wizard.PageOnDisplay(), Page::kRemoval);
    if (std::string(c.name) == "cancel_button") {
        desktop::Screenshot(wizard.Frame(), "removal_page_cancel_held_back");
    }

    // Once the worker is through, the wizard moves on to the finish page by
    // itself: the removal page's window and the worker's thread are both gone
    // by then, the thread first.
    ASSERT_TRUE(wizard.WaitForPage(Page::kFinish, 30000))
        << "on display: " << e2e::PageName(wizard.PageOnDisplay());
    EXPECT_EQ(WaitForSingleObject(worker, 0), static_cast<DWORD>(WAIT_OBJECT_0))
        << "the finish page came while the worker still ran";
    EXPECT_TRUE(e2e::ButtonsBecome(wizard, "back=off next=off finish=on cancel=hidden,on"));
    // The held-back close changed nothing of what the removal came to: all of it went.
    e2e::FinishPageView finish = e2e::ReadFinishPage(wizard);
    EXPECT_EQ(finish.title, e2e::kAllGoneTitle);
    EXPECT_EQ(finish.text, e2e::kAllGoneText);
    EXPECT_EQ(finish.lines, std::vector<std::string>{}) << "the outcome list is shown";
    desktop::Screenshot(wizard.Frame(), std::string("finish_page_after_") + c.name);
    ASSERT_TRUE(e2e::ClickWhenEnabled(wizard.Button(IDC_FINISH)));

    DWORD exitCode = 1234;
    ASSERT_TRUE(wizard.WaitForExit(20000, &exitCode)) << "the program did not end";
    EXPECT_EQ(exitCode, 0u) << "the program ended by a fault";
    DWORD workerExit = 0;
    GetExitCodeThread(worker, &workerExit);
    EXPECT_EQ(workerExit, 1u) << "the worker ran to its end, it was not stopped";
    CloseHandle(worker);

    installed_set::Traces traces = installed_set::TracesOf(SlowSet().front());
    EXPECT_TRUE(traces.AllGone()) << "the removal is whole: " << traces.Describe();
    EXPECT_EQ(removal_tests::WitnessLines(witness_).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Closing, ClosingDuringRemoval, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CloseCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
