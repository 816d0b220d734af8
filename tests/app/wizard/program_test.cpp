// The program as a user runs it: a process of its own, walked with real
// pointer clicks; after Finish or Cancel the process has ended and left no
// window behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "resources/resource_ids.h"
#include "tests/support/desktop.h"
#include "tests/support/launched_process.h"
#include "tests/support/paths.h"
#include "tests/support/wizard_windows.h"

namespace {

using desktop::WaitFor;
using testing_support::LaunchedProcess;
using wizard_windows::Page;
using wizard_windows::PageName;
using wizard_windows::PageOnDisplay;

bool AnyWizardWindow() { return FindWindowW(L"#32770", L"Hoxa ActiveX 매니저") != nullptr; }

TEST(Program, FinishEndsTheProcessAndLeavesNoWindow) {
    ASSERT_FALSE(AnyWizardWindow()) << "a wizard of an earlier run is still open";
    LaunchedProcess program(testing_support::CommandLineOf(testing_support::ProgramPath()));
    ASSERT_TRUE(program.Started());
    HWND frame = desktop::WaitForTopLevelWindowOfProcess(program.Id());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(WaitFor([&] { return PageOnDisplay(frame) == Page::kWelcome; }));
    EXPECT_TRUE(AnyWizardWindow());
    // Nothing of the maker's is installed here: the selection page offers
    // Finish only. Removals to the finish page are walked in tests/program/end_to_end.
    ASSERT_TRUE(desktop::Click(GetDlgItem(frame, IDC_NEXT)));
    ASSERT_TRUE(WaitFor([&] { return PageOnDisplay(frame) == Page::kSelection; }))
        << "showing " << PageName(PageOnDisplay(frame));
    HWND finish = GetDlgItem(frame, IDC_FINISH);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(finish) && IsWindowEnabled(finish); }));
    ASSERT_TRUE(desktop::Click(finish));
    ASSERT_TRUE(program.WaitForExit(10000));
    EXPECT_EQ(program.ExitCode(), 0u);
    EXPECT_FALSE(desktop::ProcessHasWindows(program.Id()));
    EXPECT_FALSE(AnyWizardWindow());
}

TEST(Program, CancelEndsTheProcessAndLeavesNoWindow) {
    LaunchedProcess program(testing_support::CommandLineOf(testing_support::ProgramPath()));
    HWND frame = desktop::WaitForTopLevelWindowOfProcess(program.Id());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(WaitFor([&] { return PageOnDisplay(frame) == Page::kWelcome; }));
    // With nothing installed the selection page hides Cancel and offers Finish
    // alone: Cancel is the welcome page's.
    HWND cancel = GetDlgItem(frame, IDCANCEL);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(cancel) && IsWindowEnabled(cancel); }));
    ASSERT_TRUE(desktop::Click(cancel));
    ASSERT_TRUE(program.WaitForExit(10000));
    EXPECT_EQ(program.ExitCode(), 0u);
    EXPECT_FALSE(desktop::ProcessHasWindows(program.Id()));
    EXPECT_FALSE(AnyWizardWindow());
}

}  // namespace
