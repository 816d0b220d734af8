// The program at the edges of a run: nothing installed, Next with nothing
// picked, a browser open when the removal is about to start, and a component
// folder the removal must leave, which the finish page then names.
#include <windows.h>

#include <gtest/gtest.h>

#include "resources/resource_ids.h"
#include "tests/fixtures/modules/fixture_support.h"
#include "tests/support/desktop.h"
#include "tests/program/end_to_end/installed_set.h"
#include "tests/program/end_to_end/wizard_process.h"
#include "tests/program/end_to_end/wizard_steps.h"
#include "tests/support/files.h"
#include "tests/support/removal_harness.h"
#include "tests/support/paths.h"

namespace {

using e2e::Page;

// MessageBoxText gives a box's text and its caption as one string joined by " | ", so each
// comparison below that appends this constant checks the title bar along with the message.
constexpr char kCaption[] = "Hoxa ActiveX 매니저";

// gtest builds a new fixture object for each test, so every test has its own wizard_ that no
// earlier one has used. SetUp installs nothing and starts nothing: a test first arranges what is
// on the machine and only then opens the wizard. The members are destroyed after TearDown has run.
class EdgeRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing here as well as in TearDown covers a run that broke off before its own cleanup.
        // NothingInstalledLeavesOnlyFinish depends on it, as leftovers would fill the list it
        // expects to be hidden.
        installed_set::RemoveAll();
        witness_ = testing_support::TestFolder() + "\\e2e_edges_witness.txt";
        // The witness file is how a test learns whether a module's unregistration ran: no lines in
        // it means that none did. It is named before any wizard starts.
        removal_tests::UseWitnessFile(witness_);
    }
    void TearDown() override {
        installed_set::RemoveAll();
        DeleteFileA(witness_.c_str());
    }

    // The assertion needs a function that returns void, and on failure it leaves this helper only:
    // the calling test is marked as failed but runs on.
    void InstallDemoSet() {
        std::string failure;
        ASSERT_TRUE(installed_set::Install(installed_set::DemoSet(), &failure)) << failure;
    }

    // Reads the state of the machine rather than anything the wizard reports. The checks are
    // EXPECTs, so one run names every component that lost something, and the shared files and
    // value are still looked at afterwards.
    void ExpectEverythingInstalled() {
        for (const installed_set::Component& component : installed_set::DemoSet()) {
            installed_set::Traces traces = installed_set::TracesOf(component);
            EXPECT_TRUE(traces.AllPresent())
                << installed_set::DisplayName(component) << ": " << traces.Describe();
        }
        installed_set::SharedTraces shared = installed_set::SharedTracesNow();
        EXPECT_TRUE(shared.zelkFile && shared.activexFile && shared.value);
    }

    HWND WaitForMessageBox() {
        HWND box = nullptr;
        // The assignment inside the condition keeps the handle from the poll that succeeded. If
        // the wait runs out, box is still null, which is why callers assert on the result before
        // using it.
        desktop::WaitFor([&] { return (box = wizard_.MessageBoxWindow()) != nullptr; });
        return box;
    }

    // The buttons of a message box that a person can see.
    static std::string VisibleButtons(HWND box) {
        std::string buttons;
        // The fixed order of IDs decides the order of the result, not the layout of the box. With
        // OK and Cancel visible the result is their two captions with one space between; a button
        // that is absent or hidden adds neither text nor space.
        for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) {
            HWND button = GetDlgItem(box, id);
            if (button == nullptr || !IsWindowVisible(button)) continue;
            buttons += (buttons.empty() ? "" : " ") + desktop::Text(button);
        }
        return buttons;
    }

    e2e::WizardProcess wizard_;
    std::string witness_;
};

TEST_F(EdgeRun, NothingInstalledLeavesOnlyFinish) {
    ASSERT_TRUE(e2e::OpenSelectionPage(wizard_));
    // Cancel is expected to be hidden yet still enabled, so the two states are checked separately.
    // Finish is the one button that is both visible and usable.
    EXPECT_TRUE(e2e::ButtonsBecome(wizard_, "back=off next=off finish=on cancel=hidden,on"));
    HWND checkList = e2e::CheckList(wizard_);
    HWND notice = wizard_.Control(Page::kSelection, IDC_NOTICE_LIST);
    HWND selectAll = wizard_.Control(Page::kSelection, IDC_SELECT_ALL);
    // The check list and the notice trade places: the first is hidden and disabled, the second is
    // shown but disabled too, so its single line can be read and not picked.
    EXPECT_FALSE(IsWindowVisible(checkList));
    EXPECT_FALSE(IsWindowEnabled(checkList));
    EXPECT_TRUE(IsWindowVisible(notice));
    EXPECT_FALSE(IsWindowEnabled(notice));
    EXPECT_FALSE(IsWindowEnabled(selectAll));
    EXPECT_EQ(desktop::ListItems(notice),
              std::vector<std::string>{"삭제 가능한 Hoxa ActiveX 및 구성요소가 없습니다."});
    EXPECT_EQ(desktop::Text(wizard_.Control(Page::kSelection, IDC_EXPLANATION)),
              "시스템에 설치된 Hoxa ActiveX 및 구성요소가 없습니다.\n\r'종료' 버튼을 누르시면 "
              "프로그램이 종료됩니다.");
    desktop::Screenshot(wizard_.Frame(), "selection_page_nothing_found");

    ASSERT_TRUE(e2e::ClickWhenEnabled(wizard_.Button(IDC_FINISH)));
    // Starts at a value other than 0 so that the check for a clean exit cannot pass on a variable
    // that was never filled in.
    DWORD exitCode = 1234;
    EXPECT_TRUE(wizard_.WaitForExit(20000, &exitCode)) << "Finish ends the program";
    EXPECT_EQ(exitCode, 0u);
}

TEST_F(EdgeRun, NextWithNothingCheckedAsksAndStays) {
    InstallDemoSet();
    ASSERT_TRUE(e2e::OpenSelectionPage(wizard_));
    ASSERT_FALSE(e2e::ButtonEnabled(wizard_, IDC_NEXT)) << "nothing checked, Next is off";
    // A person cannot click the disabled button; the command still reaches the frame.
    PostMessageW(wizard_.Frame(), WM_COMMAND, MAKEWPARAM(IDC_NEXT, BN_CLICKED),
                 reinterpret_cast<LPARAM>(wizard_.Button(IDC_NEXT)));
    HWND box = WaitForMessageBox();
    ASSERT_NE(box, nullptr) << "no message box";
    EXPECT_EQ(e2e::WizardProcess::MessageBoxText(box),
              std::string("선택된 ActiveX가 없습니다. | ") + kCaption);
    // The expected caption is read from the box's own OK button, so the check holds in whatever
    // language the system labels its buttons. A second visible button would add a space and its
    // text and break the equality.
    EXPECT_EQ(VisibleButtons(box), desktop::Text(GetDlgItem(box, IDOK))) << "OK only";
    desktop::Screenshot(nullptr, "selection_page_nothing_checked");

    ASSERT_TRUE(desktop::Click(GetDlgItem(box, IDOK)));
    // The box's handle stops being a window once the box is destroyed. Waiting for that first
    // means the page and buttons are read after the question is over.
    EXPECT_TRUE(desktop::WaitFor([&] { return !IsWindow(box); })) << "OK closes the box";
    EXPECT_EQ(wizard_.PageOnDisplay(), Page::kSelection) << "the page stays";
    EXPECT_TRUE(e2e::ButtonsBecome(wizard_, "back=on next=off finish=hidden,off cancel=on"));
    // A null window shows that the removal page does not exist at this point, which says more than
    // that it is not on display.
    EXPECT_EQ(wizard_.PageWindow(Page::kRemoval), nullptr);

    ASSERT_TRUE(desktop::Click(wizard_.Button(IDCANCEL)));
    EXPECT_TRUE(wizard_.WaitForExit(20000)) << "Cancel ends the program";
    ExpectEverythingInstalled();
}

TEST_F(EdgeRun, OpenBrowserAndCancelEndsTheRunWithNothingRemoved) {
    InstallDemoSet();
    e2e::BrowserStandIn browser;
    ASSERT_TRUE(browser.Start());
    ASSERT_TRUE(e2e::OpenSelectionPage(wizard_));
    ASSERT_TRUE(e2e::ClickEntryBox(wizard_, 0));
    ASSERT_TRUE(desktop::Click(wizard_.Button(IDC_NEXT)));

    HWND box = WaitForMessageBox();
    ASSERT_NE(box, nullptr) << "no question about the browser";
    EXPECT_EQ(e2e::WizardProcess::MessageBoxText(box),
              std::string("ActiveX를 제거하려면 브라우저를 닫아야 합니다. 계속 하시겠습니까? | ") +
                  kCaption);
    EXPECT_EQ(VisibleButtons(box), desktop::Text(GetDlgItem(box, IDOK)) + " " +
                                       desktop::Text(GetDlgItem(box, IDCANCEL)));
    // While the question is open the page behind it offers Cancel alone; Back, Next and Finish are
    // all off.
    EXPECT_TRUE(e2e::ButtonsBecome(wizard_, "back=off next=off finish=hidden,off cancel=on"));
    desktop::Screenshot(nullptr, "removal_page_browser_question");

    ASSERT_TRUE(desktop::Click(GetDlgItem(box, IDCANCEL)));
    DWORD exitCode = 1234;
    EXPECT_TRUE(wizard_.WaitForExit(20000, &exitCode)) << "Cancel to the question ends the run";
    EXPECT_EQ(exitCode, 0u);
    EXPECT_TRUE(browser.Running()) << "the browser stays open";
    // Still running is not enough: the browser must not even have been asked to close before the
    // person agreed to it.
    EXPECT_EQ(browser.CloseMessages(), 0);
    EXPECT_TRUE(removal_tests::WitnessLines(witness_).empty()) << "no module was unregistered";
    ExpectEverythingInstalled();
}

// An unattended removal under way holds the machine's removal lock: the
// wizard says so instead of removing beside it, and ends.
TEST_F(EdgeRun, AnotherRemovalUnderWayIsToldAndNothingIsRemoved) {
    InstallDemoSet();
    // TRUE makes this thread the owner at once, so the test plays the other removal. The name has
    // to match the program's lock exactly, and the Global prefix makes it one lock across all
    // sessions.
    HANDLE lock = CreateMutexA(nullptr, TRUE, "Global\\HoxaActiveXManager.Removal");
    ASSERT_NE(lock, nullptr);
    ASSERT_TRUE(e2e::OpenSelectionPage(wizard_));
    ASSERT_TRUE(e2e::ClickEntryBox(wizard_, 0));
    ASSERT_TRUE(desktop::Click(wizard_.Button(IDC_NEXT)));

    HWND box = WaitForMessageBox();
    ASSERT_NE(box, nullptr) << "no word of the other removal";
    EXPECT_EQ(e2e::WizardProcess::MessageBoxText(box),
              std::string("다른 Hoxa ActiveX 제거가 진행 중입니다. 그 제거가 끝난 뒤에 다시 "
                          "실행해 주세요. | ") +
                  kCaption);
    ASSERT_TRUE(desktop::Click(GetDlgItem(box, IDOK)));
    DWORD exitCode = 1234;
    EXPECT_TRUE(wizard_.WaitForExit(20000, &exitCode));
    // Released only after the wait for the wizard's exit; let go earlier, the lock could be taken
    // by the wizard and the removal would start. A mutex belongs to a thread, so the release comes
    // from the one that created it.
    ReleaseMutex(lock);
    CloseHandle(lock);
    EXPECT_TRUE(removal_tests::WitnessLines(witness_).empty()) << "no module was unregistered";
    ExpectEverythingInstalled();
}

TEST_F(EdgeRun, OpenBrowserAndOkClosesItAndRemoves) {
    InstallDemoSet();
    e2e::BrowserStandIn browser;
    ASSERT_TRUE(browser.Start());
    ASSERT_TRUE(e2e::OpenSelectionPage(wizard_));
    ASSERT_TRUE(e2e::ClickEntryBox(wizard_, 0));
    ASSERT_TRUE(desktop::Click(wizard_.Button(IDC_NEXT)));
    HWND box = WaitForMessageBox();
    ASSERT_NE(box, nullptr) << "no question about the browser";

    ASSERT_TRUE(desktop::Click(GetDlgItem(box, IDOK)));
    EXPECT_TRUE(desktop::WaitFor([&] { return !browser.Running(); }, 20000))
        << "the browser was not ended";
    ASSERT_TRUE(wizard_.WaitForPage(Page::kFinish, 60000))
        << "on display: " << e2e::PageName(wizard_.PageOnDisplay());
    EXPECT_EQ(FindWindowA("IEFrame", nullptr), nullptr);

    ASSERT_TRUE(e2e::ClickWhenEnabled(wizard_.Button(IDC_FINISH)));
    EXPECT_TRUE(wizard_.WaitForExit(20000));
    for (const installed_set::Component& component : installed_set::DemoSet()) {
        installed_set::Traces traces = installed_set::TracesOf(component);
        // Only the first entry was ticked, and the test counts on that being the component in slot
        // 0. That one must be gone entirely, while a component in any other slot must still have
        // all its traces.
        bool gone = component.slot == 0;
        EXPECT_TRUE(gone ? traces.AllGone() : traces.AllPresent())
            << installed_set::DisplayName(component) << ": " << traces.Describe();
    }
}

// A link inside a component folder (under Wine a Unix symbolic link in the
// prefix's drive) is someone else's: the removal takes the component's module
// and files and leaves the link, so the folder stays. The finish page says
// that this component's Zelk module folder stayed, and the link's target is
// untouched.
TEST_F(EdgeRun, AFolderKeptForALinkIsNamedOnTheFinishPage) {
    const installed_set::Component component = {
        0, installed_set::Place::kZelk, "ok", "HoxaKeyboard.dll", {"Keyboard.dat"}};
    std::string failure;
    ASSERT_TRUE(installed_set::Install({component}, &failure)) << failure;
    const std::string target = testing_support::TestFolder() + "\\e2e_edges_link_target";
    const std::string link = installed_set::ComponentFolders(component).front() + "\\Shared";
    ASSERT_TRUE(testing_support::WriteFileBytes(target + "\\theirs.txt", "theirs"));
    // The link goes inside the component's folder, so it can be made only after Install has
    // created that folder. The target is written first, so the link leads to something from the
    // start.
    ASSERT_TRUE(module_fixtures::MakeSymbolicLink(target, link)) << link;
    // The destructor runs when the test body ends, also when an ASSERT returns early, and so
    // before TearDown. The link is therefore gone before RemoveAll clears the component's folder,
    // and before its target is deleted.
    struct LinkRemoval {
        std::string link, target;
        ~LinkRemoval() {
            module_fixtures::RemoveSymbolicLink(link);
            testing_support::RemoveTree(target);
        }
    } linkRemoval{link, target};

    ASSERT_TRUE(e2e::OpenSelectionPage(wizard_));
    ASSERT_TRUE(e2e::ClickEntryBox(wizard_, 0));
    ASSERT_TRUE(desktop::Click(wizard_.Button(IDC_NEXT)));
    ASSERT_TRUE(wizard_.WaitForPage(Page::kFinish, 60000))
        << "on display: " << e2e::PageName(wizard_.PageOnDisplay());
    EXPECT_TRUE(e2e::ButtonsBecome(wizard_, "back=off next=off finish=on cancel=hidden,on"));

    e2e::FinishPageView finish = e2e::ReadFinishPage(wizard_);
    EXPECT_EQ(finish.title, "일부 항목 남음");
    EXPECT_EQ(finish.text, "선택하신 Hoxa ActiveX 중 다음 항목이 남았습니다.");
    // One line in all: the display name, a colon, and the part that stayed. The module, its data
    // file and the registry entries went, so they must not be listed.
    EXPECT_EQ(finish.lines, std::vector<std::string>{"Hoxa 키보드 보안: Zelk 모듈 폴더"});
    desktop::Screenshot(wizard_.Frame(), "finish_page_folder_kept_for_a_link");

    ASSERT_TRUE(e2e::ClickWhenEnabled(wizard_.Button(IDC_FINISH)));
    DWORD exitCode = 1234;
    EXPECT_TRUE(wizard_.WaitForExit(20000, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    // Read back without the program: the folder with the link stayed, the
    // rest of the component went, and what the link leads to is as it was.
    installed_set::Traces traces = installed_set::TracesOf(component);
    EXPECT_EQ(traces.foldersPresent, 1) << traces.Describe();
    EXPECT_EQ(traces.filesPresent, 0) << traces.Describe();
    EXPECT_FALSE(traces.classKey || traces.uninstallEntry) << traces.Describe();
    DWORD linkAttributes = GetFileAttributesA(link.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so a missing link would pass the reparse-point
    // test by itself; the comparison has to come first. The attributes are those of the link, not
    // of the folder it leads to.
    EXPECT_TRUE(linkAttributes != INVALID_FILE_ATTRIBUTES &&
                (linkAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        << "the link is still a link";
    EXPECT_EQ(testing_support::ReadFileBytes(target + "\\theirs.txt"), "theirs");
}

}  // namespace
