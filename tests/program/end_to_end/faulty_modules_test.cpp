// The whole program removing components whose modules crash, never return and
// end their process in DllUnregisterServer, beside ordinary ones: each module
// is unregistered by the program started once more for it, so the wizard lives
// through them all. While the hanging module is in hand (the program's own
// limit, 30 s) the status line names it; the log gives the ordinary modules
// their success line and the faulty ones none; every component goes; the
// program ends cleanly and leaves no helper behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "resources/resource_ids.h"
#include "tests/fixtures/modules/fixture_support.h"
#include "tests/program/end_to_end/installed_set.h"
#include "tests/program/end_to_end/wizard_process.h"
#include "tests/program/end_to_end/wizard_steps.h"
#include "tests/support/desktop.h"
#include "tests/support/paths.h"
#include "tests/support/process.h"
#include "tests/support/removal_harness.h"

namespace {

using e2e::DeletedLine;
using e2e::Page;
using e2e::UnregisteredLine;
using installed_set::Component;
using installed_set::Place;

constexpr char kProgramName[] = "HoxaActiveXManager.exe";

// Names that sort the same in any letter case; the faulty modules lie between
// ordinary ones in the removal's order.
const std::vector<Component>& FaultySet() {
    static const std::vector<Component> set = {
        {0, Place::kZelk, "ok", "HoxaKeyboard.dll", {"Keyboard.dat"}},
        {1, Place::kZelk, "crash", "HoxaCert.ocx", {}},
        {3, Place::kActiveX, "hang", "HoxaDown.dll", {"Readme.txt"}},
        {17, Place::kActiveX, "exit", "HoxaUpdate.dll", {}},
        {8, Place::kRegisteredOnly, "ok", "HoxaPlayer.dll", {}},
    };
    return set;
}

std::size_t Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

class FaultyModulesInTheProgram : public ::testing::Test {
protected:
    void SetUp() override {
        installed_set::RemoveAll();
        module_fixtures::SuppressCrashDialog();
        witness_ = testing_support::TestFolder() + "\\e2e_faulty_witness.txt";
        removal_tests::UseWitnessFile(witness_);
        std::string failure;
        ASSERT_TRUE(installed_set::Install(FaultySet(), &failure)) << failure;
    }
    void TearDown() override {
        installed_set::RemoveAll();
        DeleteFileA(witness_.c_str());
    }

    bool WitnessMentions(const std::string& text) const {
        for (const std::string& line : removal_tests::WitnessLines(witness_)) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::string witness_;
};

TEST_F(FaultyModulesInTheProgram, TheWizardLivesThroughThemAndRemovesEverything) {
    e2e::WizardProcess wizard;
    ASSERT_TRUE(e2e::OpenSelectionPage(wizard));
    HWND selectAll = wizard.Control(Page::kSelection, IDC_SELECT_ALL);
    ASSERT_TRUE(desktop::Click(selectAll));
    const int entries = static_cast<int>(FaultySet().size());
    ASSERT_TRUE(desktop::WaitFor([&] {
        for (int i = 0; i < entries; ++i) {
            if (!e2e::EntryChecked(wizard, i)) return false;
        }
        return true;
    })) << "select-all checks every entry";
    ASSERT_TRUE(desktop::Click(wizard.Button(IDC_NEXT)));

    // The hanging module holds its helper until the limit; meanwhile the
    // status line names it, and the wizard answers.
    ASSERT_TRUE(desktop::WaitFor([&] { return WitnessMentions("HoxaDown.dll"); }, 60000))
        << "the removal never came to the hanging module";
    HWND status = wizard.Control(Page::kRemoval, IDC_STATUS);
    EXPECT_TRUE(desktop::WaitFor(
        [&] { return desktop::Text(status) == "HoxaDown.dll의 DllUnRegisterServer 실행 중..."; },
        10000))
        << "status: " << desktop::Text(status);
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutA(wizard.Frame(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer), 0)
        << "the wizard's window thread does not answer";
    desktop::Screenshot(wizard.Frame(), "removal_page_hung_module");

    ASSERT_TRUE(wizard.WaitForPage(Page::kFinish, 120000))
        << "on display: " << e2e::PageName(wizard.PageOnDisplay());
    std::vector<std::string> log = e2e::LogLines(wizard);
    EXPECT_EQ(Count(log, UnregisteredLine("HoxaKeyboard.dll")), 1u) << e2e::SideBySide({}, log);
    const std::string player = installed_set::RegisteredModule(FaultySet().back());
    EXPECT_EQ(Count(log, UnregisteredLine(player)), 1u);
    for (const char* file : {"HoxaCert.ocx", "HoxaDown.dll", "HoxaUpdate.dll"}) {
        EXPECT_EQ(Count(log, UnregisteredLine(file)), 0u)
            << file << ": " << e2e::SideBySide({}, log);
        EXPECT_EQ(Count(log, DeletedLine(file)), 1u) << file;
        EXPECT_TRUE(WitnessMentions(file)) << file << "'s DllUnregisterServer was called";
    }
    for (const Component& component : FaultySet()) {
        EXPECT_EQ(Count(log, e2e::GoneLine(component)), 1u)
            << installed_set::DisplayName(component);
    }

    ASSERT_TRUE(e2e::ClickWhenEnabled(wizard.Button(IDC_FINISH)));
    DWORD exitCode = 1234;
    ASSERT_TRUE(wizard.WaitForExit(20000, &exitCode)) << "Finish did not end the program";
    EXPECT_EQ(exitCode, 0u) << "the program ended by a fault";
    EXPECT_TRUE(desktop::WaitFor([] { return testing_support::ProcessesNamed(kProgramName) == 0; }))
        << "a helper outlived the program";
    for (const Component& component : FaultySet()) {
        installed_set::Traces traces = installed_set::TracesOf(component);
        EXPECT_TRUE(traces.AllGone())
            << installed_set::DisplayName(component) << " left " << traces.Describe();
    }
}

}  // namespace
