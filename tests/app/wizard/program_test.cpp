// The program as a user runs it: a process of its own, walked with real
// pointer clicks; after Finish or Cancel the process has ended and left no
// window behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "resources/resource_ids.h"
#include "tests/support/paths.h"
#include "tests/app/wizard/gui_driver.h"
#include "tests/app/wizard/program_run.h"

namespace {

using gui_driver::PageOnDisplay;
using gui_driver::WaitFor;

std::string ProgramPath() { return testing_support::TestFolder() + "\\..\\HoxaActiveXManager.exe"; }

bool AnyWizardWindow() { return FindWindowW(L"#32770", L"Hoxa ActiveX 매니저") != nullptr; }

TEST(Program, FinishEndsTheProcessAndLeavesNoWindow) {
    ASSERT_FALSE(AnyWizardWindow()) << "a wizard of an earlier run is still open";
    gui_driver::ProgramRun program(ProgramPath());
    ASSERT_TRUE(program.Started());
    HWND frame = program.Window();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(WaitFor([&] { return PageOnDisplay(frame) == "welcome"; }));
    EXPECT_TRUE(AnyWizardWindow());
    // Nothing of the maker's is installed here: the selection page offers
    // Finish only. Removals to the finish page are walked in tests/program/end_to_end.
    ASSERT_TRUE(gui_driver::Click(GetDlgItem(frame, IDC_NEXT)));
    ASSERT_TRUE(WaitFor([&] { return PageOnDisplay(frame) == "selection"; }))
        << "showing " << PageOnDisplay(frame);
    HWND finish = GetDlgItem(frame, IDC_FINISH);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(finish) && IsWindowEnabled(finish); }));
    ASSERT_TRUE(gui_driver::Click(finish));
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(program.ExitCode(), 0u);
    EXPECT_FALSE(gui_driver::ProcessHasWindows(program.ProcessId()));
    EXPECT_FALSE(AnyWizardWindow());
}

TEST(Program, CancelEndsTheProcessAndLeavesNoWindow) {
    gui_driver::ProgramRun program(ProgramPath());
    HWND frame = program.Window();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(WaitFor([&] { return PageOnDisplay(frame) == "welcome"; }));
    ASSERT_TRUE(gui_driver::Click(GetDlgItem(frame, IDC_NEXT)));
    ASSERT_TRUE(WaitFor([&] { return PageOnDisplay(frame) == "selection"; }));
    ASSERT_TRUE(gui_driver::Click(GetDlgItem(frame, IDCANCEL)));
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(program.ExitCode(), 0u);
    EXPECT_FALSE(gui_driver::ProcessHasWindows(program.ProcessId()));
    EXPECT_FALSE(AnyWizardWindow());
}

}  // namespace
