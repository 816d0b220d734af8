// A whole removal with the keyboard alone, on a machine with the demo set
// installed and a browser open: Enter on the buttons, Tab through the
// selection page, the space bar on the select-all box and on the entries,
// the arrow keys moving the caret, Enter in the check list as Next, and Enter
// on the question about the browser. The pointer only clicks a page's text,
// which does nothing in the program, where a window manager would make the
// wizard the window that takes the keys: at the start, and on the finish page
// after the browser that the removal brought to the front has gone.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/program/end_to_end/installed_set.h"
#include "tests/program/end_to_end/wizard_process.h"
#include "tests/program/end_to_end/wizard_steps.h"
#include "tests/support/desktop.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/removal_harness.h"

namespace {

using e2e::Page;

// The window with the keyboard focus in the wizard's window thread.
HWND FocusOf(const e2e::WizardProcess& wizard) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    DWORD thread = GetWindowThreadProcessId(wizard.Frame(), nullptr);
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

int CaretOf(HWND list) { return static_cast<int>(SendMessageW(list, LB_GETCARETINDEX, 0, 0)); }

class KeyboardRun : public ::testing::Test {
protected:
    void SetUp() override {
        installed_set::RemoveAll();
        witness_ = testing_support::TestFolder() + "\\e2e_keyboard_witness.txt";
        removal_tests::UseWitnessFile(witness_);
        std::string failure;
        ASSERT_TRUE(installed_set::Install(installed_set::DemoSet(), &failure)) << failure;
    }
    void TearDown() override {
        installed_set::RemoveAll();
        DeleteFileA(witness_.c_str());
    }

    // Presses the key and waits for the focus to reach the window.
    ::testing::AssertionResult KeyMovesFocusTo(const std::string& key, HWND expected,
                                               const char* name) {
        if (!desktop::PressKey(key)) return ::testing::AssertionFailure() << "xdotool failed";
        if (desktop::WaitFor([&] { return FocusOf(wizard_) == expected; })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << key << " did not take the focus to " << name << "; it is on "
               << desktop::ClassName(FocusOf(wizard_)) << " \"" << desktop::Text(FocusOf(wizard_))
               << "\"";
    }

    e2e::WizardProcess wizard_;
    std::string witness_;
};

TEST_F(KeyboardRun, RemovesEverythingWithTheKeyboardAlone) {
    e2e::BrowserStandIn browser;
    ASSERT_TRUE(browser.Start());
    ASSERT_TRUE(wizard_.Start());
    ASSERT_TRUE(wizard_.WaitForPage(Page::kWelcome));
    ASSERT_TRUE(desktop::WaitFor([&] { return FocusOf(wizard_) == wizard_.Button(IDC_NEXT); }))
        << "the welcome page starts on Next";
    ASSERT_TRUE(desktop::Click(wizard_.Control(Page::kWelcome, IDC_BODY)));
    EXPECT_EQ(FocusOf(wizard_), wizard_.Button(IDC_NEXT)) << "a click on the text moves nothing";
    ASSERT_TRUE(desktop::PressKey("Return"));
    ASSERT_TRUE(wizard_.WaitForPage(Page::kSelection))
        << "Enter on Next; running: " << wizard_.Running();
    ASSERT_TRUE(e2e::ButtonsBecome(wizard_, "back=on next=off finish=hidden,off cancel=on"));

    HWND selectAll = wizard_.Control(Page::kSelection, IDC_SELECT_ALL);
    HWND list = e2e::CheckList(wizard_);
    const int entries = static_cast<int>(desktop::ListItems(list).size());
    ASSERT_GT(entries, 2);
    auto allChecked = [&] {
        for (int index = 0; index < entries; ++index) {
            if (!e2e::EntryChecked(wizard_, index)) return false;
        }
        return true;
    };
    EXPECT_TRUE(desktop::WaitFor([&] { return FocusOf(wizard_) == selectAll; }))
        << "the selection page starts where the user picks";

    // Enter with nothing picked does nothing: the space bar after it is still
    // the selection page's, and once it has checked every entry the wizard
    // is where it was.
    ASSERT_TRUE(desktop::PressKey("Return"));
    ASSERT_TRUE(desktop::PressKey("space"));
    ASSERT_TRUE(desktop::WaitFor(allChecked)) << "the space bar on select-all checks every entry";
    EXPECT_TRUE(wizard_.Running());
    EXPECT_EQ(wizard_.PageOnDisplay(), Page::kSelection);
    EXPECT_EQ(wizard_.MessageBoxWindow(), nullptr);
    EXPECT_TRUE(e2e::ButtonsBecome(wizard_, "back=on next=on finish=hidden,off cancel=on"));

    // Tab goes round the page's controls, then the frame's buttons, and back.
    ASSERT_TRUE(KeyMovesFocusTo("Tab", list, "the check list"));
    EXPECT_EQ(CaretOf(list), 0) << "the caret starts on the first entry";
    desktop::Screenshot(wizard_.Frame(), "keyboard_caret_on_the_first_entry");
    ASSERT_TRUE(KeyMovesFocusTo("Tab", wizard_.Button(IDC_BACK), "Back"));
    ASSERT_TRUE(KeyMovesFocusTo("Tab", wizard_.Button(IDC_NEXT), "Next"));
    ASSERT_TRUE(KeyMovesFocusTo("Tab", wizard_.Button(IDCANCEL), "Cancel"));
    ASSERT_TRUE(KeyMovesFocusTo("Tab", selectAll, "the select-all box"));
    ASSERT_TRUE(KeyMovesFocusTo("shift+Tab", wizard_.Button(IDCANCEL), "Cancel, backwards"));
    ASSERT_TRUE(KeyMovesFocusTo("shift+Tab", wizard_.Button(IDC_NEXT), "Next, backwards"));
    ASSERT_TRUE(KeyMovesFocusTo("shift+Tab", wizard_.Button(IDC_BACK), "Back, backwards"));
    ASSERT_TRUE(KeyMovesFocusTo("shift+Tab", list, "the check list, backwards"));

    // The space bar toggles the entry with the caret, and the arrows move it.
    ASSERT_TRUE(desktop::PressKey("space"));
    ASSERT_TRUE(desktop::WaitFor([&] { return !e2e::EntryChecked(wizard_, 0); }));
    ASSERT_TRUE(desktop::PressKey("Down"));
    ASSERT_TRUE(desktop::WaitFor([&] { return CaretOf(list) == 1; })) << "Down moves the caret";
    ASSERT_TRUE(desktop::PressKey("space"));
    ASSERT_TRUE(desktop::WaitFor([&] { return !e2e::EntryChecked(wizard_, 1); }));
    for (int index = 2; index < entries; ++index) {
        EXPECT_TRUE(e2e::EntryChecked(wizard_, index)) << "entry " << index << " was not toggled";
    }
    EXPECT_FALSE(e2e::BoxChecked(selectAll)) << "two entries unchecked, select-all is off";
    desktop::Screenshot(wizard_.Frame(), "keyboard_caret_on_the_second_entry");

    // Back to the box, and every entry once more.
    ASSERT_TRUE(KeyMovesFocusTo("shift+Tab", selectAll, "the select-all box"));
    ASSERT_TRUE(desktop::PressKey("space"));
    ASSERT_TRUE(desktop::WaitFor(allChecked));
    ASSERT_TRUE(KeyMovesFocusTo("Tab", list, "the check list"));

    // Enter in the check list is Next: the question about the open browser.
    ASSERT_TRUE(desktop::PressKey("Return"));
    HWND box = nullptr;
    ASSERT_TRUE(desktop::WaitFor([&] { return (box = wizard_.MessageBoxWindow()) != nullptr; }))
        << "Enter in the check list did not go on; on display: "
        << e2e::PageName(wizard_.PageOnDisplay());
    ASSERT_TRUE(desktop::PressKey("Return")) << "OK, the question's first button";
    EXPECT_TRUE(desktop::WaitFor([&] { return !browser.Running(); }, 20000))
        << "the browser was not ended";
    ASSERT_TRUE(wizard_.WaitForPage(Page::kFinish, 60000))
        << "on display: " << e2e::PageName(wizard_.PageOnDisplay());
    ASSERT_TRUE(e2e::ButtonsBecome(wizard_, "back=off next=off finish=on cancel=hidden,on"));
    // The removal brought the browser to the front to close it; once it has
    // gone, Windows makes the wizard active again. Here no window manager
    // does, and a click on the page's text stands in for it.
    ASSERT_TRUE(desktop::Click(wizard_.Control(Page::kFinish, IDC_BODY)));
    ASSERT_TRUE(desktop::WaitFor([&] { return FocusOf(wizard_) == wizard_.Button(IDC_FINISH); }))
        << "the finish page's keyboard is on Finish, not on "
        << desktop::ClassName(FocusOf(wizard_)) << " \"" << desktop::Text(FocusOf(wizard_)) << "\"";
    ASSERT_TRUE(desktop::PressKey("Return"));
    DWORD exitCode = 1234;
    ASSERT_TRUE(wizard_.WaitForExit(20000, &exitCode)) << "Enter on Finish did not end the program";
    EXPECT_EQ(exitCode, 0u);

    for (const installed_set::Component& component : installed_set::DemoSet()) {
        installed_set::Traces traces = installed_set::TracesOf(component);
        EXPECT_TRUE(traces.AllGone())
            << installed_set::DisplayName(component) << ": " << traces.Describe();
    }
    installed_set::SharedTraces shared = installed_set::SharedTracesNow();
    EXPECT_FALSE(shared.activexFile || shared.value) << "select-all takes the shared settings";
}

}  // namespace
