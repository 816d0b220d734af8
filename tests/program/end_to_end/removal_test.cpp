// The whole program on a machine with the demo set installed, driven as a
// person drives it: real clicks on the check boxes and buttons and the space
// bar, through to the finish page. Afterwards the machine holds exactly what
// was not picked, read back with Wine's reg tool and the file system, and the
// removal page's log says what was done, line by line.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>

#include "resources/resource_ids.h"
#include "tests/support/desktop.h"
#include "tests/program/end_to_end/installed_set.h"
#include "tests/program/end_to_end/wizard_process.h"
#include "tests/program/end_to_end/wizard_steps.h"
#include "tests/support/removal_harness.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"

namespace {

using e2e::DeletedLine;
using e2e::DemoComponent;
using e2e::GoneLine;
using e2e::kDoneLine;
using e2e::Page;
using e2e::StartLine;
using e2e::UnregisteredLine;
using installed_set::Component;

// The check list's order: the Zelk module folder's components in listing
// order (by class identifier), then those only in the ActiveX module folder,
// then the registered-only one.
const std::vector<int> kListedSlots = {0, 12, 3, 17, 1, 8};

// The order of the slots is kept, so comparing the result with the check list tests the order of
// its entries as well as their names: {0, 12} gives slot 0's name first, then slot 12's.
std::vector<std::string> NamesOfSlots(const std::vector<int>& slots) {
    std::vector<std::string> names;
    for (int slot : slots) names.push_back(installed_set::DisplayName(DemoComponent(slot)));
    return names;
}

// Each test starts from the freshly installed demo set and two snapshots of it, drives the wizard
// to its end, and then has ExpectOnlyPickedGone compare the machine with those snapshots. Numbers
// in the tests are of two kinds: slots name components, while positions count entries in the check
// list. kListedSlots turns a position into a slot.
class RemovalRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Leftovers of an earlier run go first, since they would otherwise end up in the snapshots
        // below.
        installed_set::RemoveAll();
        witness_ = testing_support::TestFolder() + "\\e2e_removal_witness.txt";
        // Set before a test starts the program, which inherits the environment of this process.
        removal_tests::UseWitnessFile(witness_);
        std::string failure;
        ASSERT_TRUE(installed_set::Install(installed_set::DemoSet(), &failure)) << failure;
        // The baseline is taken after the installation and before the program runs, so any later
        // difference comes from the run itself.
        files_ = removal_tests::SnapshotTree(installed_set::HoxaRoot());
        uninstall_ = removal_tests::SnapshotRegistry(HKEY_LOCAL_MACHINE, kUninstallKey);
    }

    // Runs after a failed ASSERT too, in a test or in SetUp, so a broken run does not leave its
    // components to the next test.
    void TearDown() override {
        installed_set::RemoveAll();
        DeleteFileA(witness_.c_str());
    }

    // Clicks Next on the selection page and waits for the finish page; on the
    // way, a screenshot of the removal page once its worker is through.
    void RunRemovalToFinish(std::size_t logLines, const std::string& shotName) {
        ASSERT_TRUE(desktop::Click(wizard_.Button(IDC_NEXT)));
        // The removal page leaves by itself, so a quick removal can be past it before the wait
        // sees it. Already being on the finish page therefore counts as well.
        ASSERT_TRUE(wizard_.WaitForPage(Page::kRemoval, 10000) ||
                    wizard_.PageOnDisplay() == Page::kFinish);
        // The line count only tells when to take the shot. A number above what the log ever
        // reaches costs the full wait and the picture, but fails nothing here; the tests check the
        // log themselves.
        ShootRemovalPageWhenDone(logLines, shotName);
        ASSERT_TRUE(wizard_.WaitForPage(Page::kFinish, 60000))
            << "on display: " << e2e::PageName(wizard_.PageOnDisplay());
        EXPECT_TRUE(e2e::ButtonsBecome(wizard_, "back=off next=off finish=on cancel=hidden,on"));
    }

    // The removal page moves on by itself within half a second of the worker's
    // end: the program's window thread is held for the moment of the shot.
    void ShootRemovalPageWhenDone(std::size_t logLines, const std::string& name) {
        // Two signs together mean the worker is through: the log has at least the given number of
        // lines and the bar stands at its upper bound, for instance 18 lines and 6 of 6 in the
        // first test.
        bool done = desktop::WaitFor(
            [&] {
                return e2e::LogLines(wizard_).size() >= logLines &&
                       e2e::ProgressPosition(wizard_) == e2e::ProgressUpperBound(wizard_);
            },
            60000);
        // A page that has already moved on means no picture, not a failure.
        if (!done || wizard_.PageOnDisplay() != Page::kRemoval) return;
        // The thread that created the frame window is the one that has to be held.
        DWORD uiThread = GetWindowThreadProcessId(wizard_.Frame(), nullptr);
        HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, uiThread);
        if (thread == nullptr) return;
        // A suspended thread paints nothing, so whatever the shot is to show must be painted
        // before the suspension.
        Sleep(50);
        SuspendThread(thread);
        // Asked again because the page may have changed between the check above and the
        // suspension. From here on the window thread cannot change it.
        if (IsWindowVisible(wizard_.PageWindow(Page::kRemoval))) {
            desktop::Screenshot(wizard_.Frame(), name);
        }
        // Every path after SuspendThread has to come through here. A return in between would leave
        // the program's window frozen, and the wait for the finish page would run out.
        ResumeThread(thread);
        CloseHandle(thread);
    }

    // Ends the program and its windows with it, so log lines and progress values have to be read
    // before this call.
    void FinishAndExit() {
        ASSERT_TRUE(e2e::ClickWhenEnabled(wizard_.Button(IDC_FINISH)));
        // A start value other than 0, so an exit code that was never filled in cannot pass for
        // success.
        DWORD exitCode = 1234;
        ASSERT_TRUE(wizard_.WaitForExit(20000, &exitCode)) << "Finish did not end the program";
        EXPECT_EQ(exitCode, 0u);
    }

    // Every component of the set is either wholly gone (picked) or wholly as
    // installed; no other file under the Hoxa folder and no other Uninstall
    // entry has changed.
    void ExpectOnlyPickedGone(const std::vector<int>& pickedSlots, bool sharedCleaned) {
        // Takes slots, not list positions. sharedCleaned says whether the run should also have
        // taken the shared settings, which only a standing select-all choice does.
        std::map<std::string, std::string> filesAfter =
            removal_tests::SnapshotTree(installed_set::HoxaRoot());
        std::map<std::string, std::string> uninstallAfter =
            removal_tests::SnapshotRegistry(HKEY_LOCAL_MACHINE, kUninstallKey);
        for (const Component& component : installed_set::DemoSet()) {
            bool picked = std::find(pickedSlots.begin(), pickedSlots.end(), component.slot) !=
                          pickedSlots.end();
            installed_set::Traces traces = installed_set::TracesOf(component);
            if (picked) {
                EXPECT_TRUE(traces.AllGone()) << installed_set::DisplayName(component)
                                              << " was picked but left " << traces.Describe();
            } else {
                EXPECT_TRUE(traces.AllPresent()) << installed_set::DisplayName(component)
                                                 << " was not picked but has " << traces.Describe();
            }
        }
        // Compared in both directions: this loop finds files that were changed or are missing, the
        // next one files that are new.
        for (const auto& [path, content] : files_) {
            if (BelongsToPicked(path, pickedSlots, sharedCleaned)) continue;
            auto after = filesAfter.find(path);
            EXPECT_TRUE(after != filesAfter.end() && after->second == content)
                << path << " was changed or removed";
        }
        // A picked component's file that is still there passes this loop, because it was in the
        // first snapshot. Such leftovers are the business of the AllGone check above.
        for (const auto& [path, content] : filesAfter) {
            EXPECT_TRUE(files_.count(path)) << path << " appeared";
        }
        for (const auto& [key, content] : uninstall_) {
            bool ofPicked = false;
            for (int slot : pickedSlots) {
                // An Uninstall entry counts as a component's own when the class identifier appears
                // anywhere in its key.
                ofPicked = ofPicked ||
                           key.find(installed_set::Clsid(DemoComponent(slot))) != std::string::npos;
            }
            if (ofPicked) continue;
            auto after = uninstallAfter.find(key);
            EXPECT_TRUE(after != uninstallAfter.end() && after->second == content)
                << key << " was changed or removed";
        }
        installed_set::SharedTraces shared = installed_set::SharedTracesNow();
        EXPECT_TRUE(shared.zelkFile) << "the Zelk folder's shared file is never the removal's";
        // The shared file in the ActiveX saved folder and the shared registry value go together or
        // stay together.
        EXPECT_EQ(shared.activexFile, !sharedCleaned);
        EXPECT_EQ(shared.value, !sharedCleaned);
        // The foreign folder's module has to survive every choice, select-all included.
        EXPECT_TRUE(testing_support::FileExists(installed_set::ForeignFolder() + "\\Other.dll"));
    }

    // A path below the Hoxa folder that the removal takes away: the picked
    // components' folders, modules and saved files, and with the shared
    // cleanup every file of the ActiveX saved folder.
    static bool BelongsToPicked(const std::string& path, const std::vector<int>& pickedSlots,
                                bool sharedCleaned) {
        // Snapshot paths are relative to the Hoxa folder, so full paths are cut to the same form.
        // The cut goes by length alone and makes sense only for paths below that folder: with a
        // root of "C:\A\", five characters, "C:\A\B\f.dat" becomes "B\f.dat".
        const std::string root = installed_set::HoxaRoot() + "\\";
        auto relative = [&](const std::string& full) { return full.substr(root.size()); };
        // rfind with position 0 tries the start of the string only, which makes it a prefix test.
        // The backslash at the end keeps a folder whose name merely begins the same from matching.
        if (sharedCleaned && path.rfind(relative(installed_set::ActiveXSaved()) + "\\", 0) == 0) {
            return true;
        }
        for (int slot : pickedSlots) {
            const Component& component = DemoComponent(slot);
            // A component may have more than one folder: slot 3 has a copy in each module folder.
            for (const std::string& folder : installed_set::ComponentFolders(component)) {
                if (path.rfind(relative(folder), 0) == 0) return true;
            }
            std::string saved = installed_set::SavedName(component);
            // Whole paths are compared here, because the saved folders also hold the files of
            // components that were not picked.
            if (path == relative(installed_set::RegisteredModule(component)) ||
                path == relative(installed_set::ZelkSaved() + "\\" + saved) ||
                path == relative(installed_set::ActiveXSaved() + "\\" + saved)) {
                return true;
            }
        }
        return false;
    }

    static constexpr char kUninstallKey[] =
        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

    e2e::WizardProcess wizard_;
    std::string witness_;
    // Path below the Hoxa folder to file content, as installed.
    std::map<std::string, std::string> files_;
    // Registry key to its content, as installed.
    std::map<std::string, std::string> uninstall_;
};

TEST_F(RemovalRun, PickedByHandAreRemovedAndNothingElse) {
    ASSERT_TRUE(e2e::OpenSelectionPage(wizard_));
    HWND list = e2e::CheckList(wizard_);
    // The clicks below go by position, so a wrong order has to end the test here. Position 0 is
    // slot 0, position 4 is slot 1 and position 5 is slot 8.
    ASSERT_EQ(desktop::ListItems(list), NamesOfSlots(kListedSlots));
    EXPECT_TRUE(e2e::ButtonsBecome(wizard_, "back=on next=off finish=hidden,off cancel=on"));

    // Two boxes clicked, one entry picked with the space bar after a click on its text.
    ASSERT_TRUE(e2e::ClickEntryBox(wizard_, 0));
    // The button belongs to another process, which handles the click in its own time, hence a wait
    // and not a single look.
    EXPECT_TRUE(desktop::WaitFor([&] { return e2e::ButtonEnabled(wizard_, IDC_NEXT); }))
        << "one checked entry enables Next";
    ASSERT_TRUE(e2e::ClickEntryBox(wizard_, 4));
    // This click puts the caret on entry 5, where the space bar then acts.
    ASSERT_TRUE(e2e::ClickEntryText(wizard_, 5));
    EXPECT_FALSE(e2e::EntryChecked(wizard_, 5)) << "a click on the text does not check";
    ASSERT_TRUE(desktop::PressKey("space"));
    ASSERT_TRUE(desktop::WaitFor([&] { return e2e::EntryChecked(wizard_, 5); }))
        << "the space bar checks the entry with the caret";
    for (int index : {1, 2, 3}) EXPECT_FALSE(e2e::EntryChecked(wizard_, index)) << index;
    EXPECT_FALSE(e2e::BoxChecked(wizard_.Control(Page::kSelection, IDC_SELECT_ALL)));
    desktop::Screenshot(wizard_.Frame(), "selection_page");

    RunRemovalToFinish(18, "removal_page_after");
    desktop::Screenshot(wizard_.Frame(), "finish_page");

    const Component& keyboard = DemoComponent(0);
    const Component& certificate = DemoComponent(1);
    const Component& player = DemoComponent(8);
    const std::string playerModule = installed_set::RegisteredModule(player);
    // The folder pass writes the first nine lines. The registered modules' pass then starts all
    // three components, but only the player still has a module to unregister and delete; the other
    // two were dealt with in their folders.
    std::vector<std::string> expected = {
        StartLine(keyboard),
        UnregisteredLine("HoxaKeyboard.dll"),
        DeletedLine("HoxaKeyboard.dll"),
        DeletedLine("Keyboard.dat"),
        DeletedLine("Ko.res"),
        StartLine(certificate),
        DeletedLine("HoxaCert.cfg"),
        UnregisteredLine("HoxaCert.ocx"),
        DeletedLine("HoxaCert.ocx"),
        // The registered modules' pass comes to every picked component again.
        StartLine(keyboard),
        StartLine(certificate),
        StartLine(player),
        UnregisteredLine(playerModule),
        kDoneLine,
        DeletedLine(playerModule),
        // Each picked component checked afterwards, in the catalogue's order.
        GoneLine(keyboard),
        GoneLine(certificate),
        GoneLine(player),
    };
    std::vector<std::string> log = e2e::LogLines(wizard_);
    EXPECT_EQ(log, expected) << e2e::SideBySide(expected, log);
    EXPECT_EQ(e2e::ProgressUpperBound(wizard_), 6) << "3 + 2 files and 1 registered module";
    EXPECT_EQ(e2e::ProgressPosition(wizard_), 6);

    FinishAndExit();
    // Slots again: the positions clicked were 0, 4 and 5.
    ExpectOnlyPickedGone({0, 1, 8}, false);
}

TEST_F(RemovalRun, SelectAllRemovesEverythingAndTheSharedSettings) {
    ASSERT_TRUE(e2e::OpenSelectionPage(wizard_));
    HWND selectAll = wizard_.Control(Page::kSelection, IDC_SELECT_ALL);
    ASSERT_TRUE(desktop::Click(selectAll));
    ASSERT_TRUE(desktop::WaitFor([&] {
        for (int i = 0; i < static_cast<int>(kListedSlots.size()); ++i) {
            if (!e2e::EntryChecked(wizard_, i)) return false;
        }
        return true;
    })) << "select-all checks every entry";
    EXPECT_TRUE(e2e::ButtonEnabled(wizard_, IDC_NEXT));

    RunRemovalToFinish(38, "removal_page_after_select_all");

    const Component& toolbar = DemoComponent(12);
    const Component& download = DemoComponent(3);
    const Component& update = DemoComponent(17);
    const Component& certificate = DemoComponent(1);
    const Component& keyboard = DemoComponent(0);
    const Component& player = DemoComponent(8);
    const std::string playerModule = installed_set::RegisteredModule(player);
    // The folder pass follows the check list through the first module folder (slots 0, 12, 3, 17),
    // then the second (slot 1 and the copy of slot 3). The registered modules' pass goes by slot,
    // 0, 1, 3, 8, 12, 17, so the player's lines fall before the starts of toolbar and update. The
    // outcome lines keep that same order.
    std::vector<std::string> expected = {
        StartLine(keyboard),
        UnregisteredLine("HoxaKeyboard.dll"),
        DeletedLine("HoxaKeyboard.dll"),
        DeletedLine("Keyboard.dat"),
        DeletedLine("Ko.res"),
        // No DllUnregisterServer to call: deleted all the same.
        StartLine(toolbar),
        DeletedLine("HoxaToolbar.dll"),
        StartLine(download),
        UnregisteredLine("HoxaDown.dll"),
        DeletedLine("HoxaDown.dll"),
        DeletedLine("Readme.txt"),
        StartLine(update),
        UnregisteredLine("HoxaUpdate.dll"),
        DeletedLine("HoxaUpdate.dll"),
        DeletedLine("Update.ini"),
        StartLine(certificate),
        DeletedLine("HoxaCert.cfg"),
        UnregisteredLine("HoxaCert.ocx"),
        DeletedLine("HoxaCert.ocx"),
        // The copy in the second module folder.
        StartLine(download),
        UnregisteredLine("HoxaDown.dll"),
        DeletedLine("HoxaDown.dll"),
        DeletedLine("Readme.txt"),
        StartLine(keyboard),
        StartLine(certificate),
        StartLine(download),
        StartLine(player),
        UnregisteredLine(playerModule),
        kDoneLine,
        DeletedLine(playerModule),
        StartLine(toolbar),
        StartLine(update),
        GoneLine(keyboard),
        GoneLine(certificate),
        GoneLine(download),
        GoneLine(player),
        GoneLine(toolbar),
        GoneLine(update),
    };
    std::vector<std::string> log = e2e::LogLines(wizard_);
    EXPECT_EQ(log, expected) << e2e::SideBySide(expected, log);
    // Files by folder in log order, 3 + 1 + 2 + 2 + 2 + 2 = 12, and 1 registered module.
    EXPECT_EQ(e2e::ProgressUpperBound(wizard_), 13);

    FinishAndExit();
    ExpectOnlyPickedGone(kListedSlots, true);
}

TEST_F(RemovalRun, SelectAllThenOneUncheckedKeepsTheSharedSettings) {
    ASSERT_TRUE(e2e::OpenSelectionPage(wizard_));
    HWND selectAll = wizard_.Control(Page::kSelection, IDC_SELECT_ALL);
    ASSERT_TRUE(desktop::Click(selectAll));
    // A click on a box toggles it, so the ticks of select-all must have landed before the next
    // click is to uncheck one.
    ASSERT_TRUE(desktop::WaitFor([&] { return e2e::EntryChecked(wizard_, 5); }));
    ASSERT_TRUE(e2e::ClickEntryBox(wizard_, 1)) << "unchecking the toolbar";
    EXPECT_TRUE(desktop::WaitFor([&] { return !e2e::BoxChecked(selectAll); }))
        << "one entry unchecked unticks select-all";

    // The full removal logs 38 lines. The toolbar accounts for four of them, two starts, one
    // deletion and one outcome, which leaves 34.
    RunRemovalToFinish(34, "removal_page_after_one_kept");
    std::vector<std::string> log = e2e::LogLines(wizard_);
    EXPECT_EQ(std::count(log.begin(), log.end(), StartLine(DemoComponent(12))), 0);
    // One less than the 13 of the full removal, for the toolbar's single file.
    EXPECT_EQ(e2e::ProgressUpperBound(wizard_), 12);
    EXPECT_EQ(log.size(), 34u) << e2e::SideBySide({}, log);
    EXPECT_EQ(std::count(log.begin(), log.end(), GoneLine(DemoComponent(12))), 0)
        << "the component kept has no outcome line";

    FinishAndExit();
    // Unchecking one entry also withdraws the select-all choice, so the shared settings stay.
    ExpectOnlyPickedGone({0, 3, 17, 1, 8}, false);
}

TEST_F(RemovalRun, BackAndNextAgainKeepThePicksAndSelectAll) {
    ASSERT_TRUE(e2e::OpenSelectionPage(wizard_));
    HWND selectAll = wizard_.Control(Page::kSelection, IDC_SELECT_ALL);
    ASSERT_TRUE(desktop::Click(selectAll));
    ASSERT_TRUE(desktop::WaitFor([&] { return e2e::EntryChecked(wizard_, 5); }));

    ASSERT_TRUE(desktop::Click(wizard_.Button(IDC_BACK)));
    ASSERT_TRUE(wizard_.WaitForPage(Page::kWelcome));
    EXPECT_TRUE(e2e::ButtonsBecome(wizard_, "back=off next=on finish=hidden,off cancel=on"));
    ASSERT_TRUE(e2e::GoToSelectionPage(wizard_));

    // No second detection: the same entries, still all checked; the box is
    // unchecked again, but the select-all choice stands.
    EXPECT_EQ(desktop::ListItems(e2e::CheckList(wizard_)), NamesOfSlots(kListedSlots));
    for (int i = 0; i < static_cast<int>(kListedSlots.size()); ++i) {
        EXPECT_TRUE(e2e::EntryChecked(wizard_, i)) << i;
    }
    EXPECT_FALSE(e2e::BoxChecked(selectAll));
    EXPECT_TRUE(e2e::ButtonsBecome(wizard_, "back=on next=on finish=hidden,off cancel=on"));

    // The six outcome lines are left out of this count: 38 - 6 = 32. The shot may therefore come
    // before they are written.
    RunRemovalToFinish(32, "removal_page_after_back_and_next");
    FinishAndExit();
    // The box was shown unticked when Next was clicked, yet the shared settings go: the earlier
    // choice decides, not the look of the box.
    ExpectOnlyPickedGone(kListedSlots, true);
}

TEST_F(RemovalRun, EveryEntryCheckedByHandKeepsTheSharedSettings) {
    ASSERT_TRUE(e2e::OpenSelectionPage(wizard_));
    HWND selectAll = wizard_.Control(Page::kSelection, IDC_SELECT_ALL);
    const int entries = static_cast<int>(kListedSlots.size());
    // Select-all on and off again leaves nothing checked and Next off.
    ASSERT_TRUE(desktop::Click(selectAll));
    ASSERT_TRUE(desktop::WaitFor([&] { return e2e::EntryChecked(wizard_, entries - 1); }));
    ASSERT_TRUE(desktop::Click(selectAll));
    ASSERT_TRUE(desktop::WaitFor([&] { return !e2e::EntryChecked(wizard_, entries - 1); }));
    for (int i = 0; i < entries; ++i) EXPECT_FALSE(e2e::EntryChecked(wizard_, i)) << i;
    EXPECT_TRUE(desktop::WaitFor([&] { return !e2e::ButtonEnabled(wizard_, IDC_NEXT); }));

    // Every entry checked one by one ticks the box, but is no select-all.
    for (int i = 0; i < entries; ++i) {
        // Looked at before each click, while at least one entry is still unchecked. Only the sixth
        // click may tick the box.
        EXPECT_FALSE(e2e::BoxChecked(selectAll)) << "before entry " << i;
        ASSERT_TRUE(e2e::ClickEntryBox(wizard_, i));
    }
    EXPECT_TRUE(desktop::WaitFor([&] { return e2e::BoxChecked(selectAll); }))
        << "all entries checked tick the box";

    RunRemovalToFinish(32, "removal_page_after_all_by_hand");
    FinishAndExit();
    // The same slots as after select-all, but with the shared settings kept. A box ticked by its
    // entries does not count as a click on it.
    ExpectOnlyPickedGone(kListedSlots, false);
}

}  // namespace
