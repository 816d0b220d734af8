// The page sequence of the wizard frame, driven on recorded window operations:
// the walk through the four pages, the failure rules and the edge cases.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "app/finish_page.h"
#include "app/welcome_page.h"
#include "app/wizard_frame.h"
#include "resources/resource_ids.h"
#include "tests/app/sequence/recording_windows.h"

namespace {

using app::WizardFrame;
using wizard_test::RecordingWindows;
using wizard_test::ScriptedPage;

// Must equal the initial value of RecordingWindows::result: a result that still has it means that
// EndRun was not called.
constexpr int kRunning = -100;

// Writes the four buttons as one line, so that a single comparison covers them all. Visibility and
// enabling are independent: a hidden button that is enabled reads "hidden,on", one that is
// disabled "hidden,off". The recorder's constructor entered all four IDs, so the lookup by index
// adds nothing to the map.
std::string Buttons(RecordingWindows& windows) {
    auto state = [&](const char* name, int id) {
        const auto& button = windows.buttons[id];
        std::string text = std::string(name) + "=";
        if (!button.visible) text += "hidden,";
        return text + (button.enabled ? "on" : "off");
    };
    return state("back", WizardFrame::kBackButton) + " " + state("next", WizardFrame::kNextButton) +
           " " + state("finish", WizardFrame::kFinishButton) + " " + state("cancel", IDCANCEL);
}

std::string Shown(const WizardFrame& frame) {
    const app::WizardPage* page = frame.CurrentPage();
    return page != nullptr ? std::to_string(page->TemplateId()) : "none";
}

// The wizard's four pages in their order. The welcome and finish pages are the
// program's own; the selection and removal pages are scripted to do through
// the hooks what the real ones do.
struct FourPages {
    // The callbacks capture this and read componentsFound and entryChecked when they run, not when
    // they are set. A test can therefore change both flags after construction, but a FourPages
    // object must stay where it was built.
    FourPages() {
        selection.onShown = [this](WizardFrame& frame) {
            if (componentsFound) {
                frame.EnableBack(true);
                frame.EnableNext(entryChecked);
            } else {
                // With nothing to select the wizard ends on this page: Finish takes the place of
                // Cancel and there is no way back or on. Cancel is hidden but not disabled, hence
                // "cancel=hidden,on" in the walks.
                frame.ShowButton(WizardFrame::kFinishButton, true);
                frame.EnableFinish(true);
                frame.ShowButton(IDCANCEL, false);
                frame.EnableBack(false);
                frame.EnableNext(false);
            }
        };
        // Going back does not make the frame turn Next on again. The selection page may have
        // turned it off, so it turns it on before it leaves.
        selection.onBack = [](WizardFrame& frame) { frame.EnableNext(true); };
        selection.onNext = [this](WizardFrame& frame) {
            // 0 means the next page in the list and -1 means stay. ScriptedPage::NextTarget runs
            // this callback first and returns nextAnswer afterwards, so the value set here counts
            // for the same click.
            selection.nextAnswer = entryChecked ? 0 : -1;
            if (!entryChecked) frame.ShowMessageBox(selection, "none", "caption", MB_OK);
        };
        removal.onShown = [](WizardFrame& frame) {
            frame.EnableBack(false);
            frame.EnableNext(false);
        };
        removal.onLeave = [](WizardFrame& frame) { frame.EnableNext(false); };

        // The order of these calls is the order of the pages. The template IDs do not follow it:
        // the walks go through 137, 138, 141 and 139.
        frame.AddPage(welcome, IDD_WELCOME);
        frame.AddPage(selection, IDD_SELECTION);
        frame.AddPage(removal, IDD_REMOVAL);
        frame.AddPage(finish, IDD_FINISH);
    }

    // Calls the frame's handlers directly, so an action takes effect even while its button is
    // disabled or hidden. The walks use this, for example for Next on the selection page with
    // nothing checked. An unknown action fails the test but returns only from this function, so
    // the caller goes on.
    void Do(const std::string& action) {
        if (action == "start") {
            frame.StartWizard();
        } else if (action == "next") {
            frame.OnNext();
        } else if (action == "back") {
            frame.OnBack();
        } else if (action == "finish") {
            frame.OnFinish();
        } else if (action == "cancel") {
            frame.OnCancel();
        } else if (action == "check an entry") {
            // The flag outlives the page on display. Some walks check an entry while the welcome
            // page is still shown; the selection page then finds the flag set and turns Next on as
            // it appears.
            entryChecked = true;
            frame.EnableNext(true);
        } else if (action == "worker done") {
            // The end of the removal moves the wizard on through the same handler as a click,
            // although the removal page has turned Next off.
            frame.OnNext();
        } else {
            FAIL() << "unknown action " << action;
        }
    }

    std::vector<std::string> log;
    RecordingWindows windows{log};
    WizardFrame frame{IDD_WIZARD, windows};
    app::WelcomePage welcome;
    ScriptedPage selection{IDD_SELECTION, log};
    ScriptedPage removal{IDD_REMOVAL, log};
    components::RemovalOutcome outcome;
    app::FinishPage finish{outcome};
    bool componentsFound = true;
    bool entryChecked = false;
};

class FourPageWizard : public ::testing::Test, public FourPages {};

// One action and the state expected after it. The state carries over from step to step, so a row
// can only be understood together with the rows before it.
struct Step {
    const char* action;
    const char* page;     // on display afterwards
    const char* buttons;  // afterwards
    int result;           // of the modal run, kRunning while it goes on
};

struct Walk {
    const char* name;
    bool componentsFound;
    std::vector<Step> steps;
};

constexpr char kWelcomeButtons[] = "back=off next=on finish=hidden,off cancel=on";

// In the first walk Back on the first page and Next with nothing checked change nothing. Once an
// entry is checked, going back and on again keeps Next enabled, because entryChecked persists.
// Ending the run changes the result but neither the page nor the buttons, since the recorded
// EndRun closes nothing.
const std::vector<Walk> kWalks = {
    {"components found, on to the end",
     true,
     {
         {"start", "137", kWelcomeButtons, kRunning},
         {"back", "137", kWelcomeButtons, kRunning},
         {"next", "138", "back=on next=off finish=hidden,off cancel=on", kRunning},
         {"next", "138", "back=on next=off finish=hidden,off cancel=on", kRunning},
         {"back", "137", kWelcomeButtons, kRunning},
         {"next", "138", "back=on next=off finish=hidden,off cancel=on", kRunning},
         {"check an entry", "138", "back=on next=on finish=hidden,off cancel=on", kRunning},
         {"back", "137", kWelcomeButtons, kRunning},
         {"next", "138", "back=on next=on finish=hidden,off cancel=on", kRunning},
         {"next", "141", "back=off next=off finish=hidden,off cancel=on", kRunning},
         {"worker done", "139", "back=off next=off finish=on cancel=hidden,on", kRunning},
         {"next", "139", "back=off next=off finish=on cancel=hidden,on", kRunning},
         {"finish", "139", "back=off next=off finish=on cancel=hidden,on",
          WizardFrame::kFinishResult},
     }},
    {"nothing found",
     false,
     {
         {"start", "137", kWelcomeButtons, kRunning},
         {"next", "138", "back=off next=off finish=on cancel=hidden,on", kRunning},
         {"finish", "138", "back=off next=off finish=on cancel=hidden,on",
          WizardFrame::kFinishResult},
     }},
    {"cancel on the welcome page",
     true,
     {
         {"start", "137", kWelcomeButtons, kRunning},
         {"cancel", "137", kWelcomeButtons, IDCANCEL},
     }},
    {"cancel on the selection page",
     true,
     {
         {"start", "137", kWelcomeButtons, kRunning},
         {"next", "138", "back=on next=off finish=hidden,off cancel=on", kRunning},
         {"cancel", "138", "back=on next=off finish=hidden,off cancel=on", IDCANCEL},
     }},
    {"cancel on the removal page",
     true,
     {
         {"start", "137", kWelcomeButtons, kRunning},
         {"check an entry", "137", kWelcomeButtons, kRunning},
         {"next", "138", "back=on next=on finish=hidden,off cancel=on", kRunning},
         {"next", "141", "back=off next=off finish=hidden,off cancel=on", kRunning},
         {"cancel", "141", "back=off next=off finish=hidden,off cancel=on", IDCANCEL},
     }},
    {"cancel command on the finish page",
     true,
     {
         {"start", "137", kWelcomeButtons, kRunning},
         {"check an entry", "137", kWelcomeButtons, kRunning},
         {"next", "138", "back=on next=on finish=hidden,off cancel=on", kRunning},
         {"next", "141", "back=off next=off finish=hidden,off cancel=on", kRunning},
         {"worker done", "139", "back=off next=off finish=on cancel=hidden,on", kRunning},
         {"cancel", "139", "back=off next=off finish=on cancel=hidden,on", IDCANCEL},
     }},
};

// Plays each walk on its own FourPages object and leaves the one inherited by the fixture unused,
// as state from one walk would spoil the next. The checks do not stop at a failure, and the trace
// names the walk and the step, counted from 1.
TEST_F(FourPageWizard, WalksThePagesAsTheSequenceTableSays) {
    for (const Walk& walk : kWalks) {
        // A fresh wizard for every walk.
        FourPages wizard;
        wizard.componentsFound = walk.componentsFound;
        for (std::size_t i = 0; i < walk.steps.size(); ++i) {
            const Step& step = walk.steps[i];
            SCOPED_TRACE(std::string(walk.name) + ", step " + std::to_string(i + 1) + " (" +
                         step.action + ")");
            wizard.Do(step.action);
            EXPECT_EQ(Shown(wizard.frame), step.page);
            EXPECT_EQ(Buttons(wizard.windows), step.buttons);
            EXPECT_EQ(wizard.windows.result, step.result);
        }
    }
}

// The first Next leads to the selection page, the second one is answered with -1 after the
// message. The frame then looks for no target, so the removal page does not even get a window.
TEST_F(FourPageWizard, NextWithNothingCheckedShowsTheMessageAndStays) {
    Do("start");
    Do("next");
    Do("next");
    EXPECT_EQ(windows.messageBoxes, 1);
    EXPECT_EQ(Shown(frame), "138");
    EXPECT_FALSE(removal.IsCreated());
}

TEST_F(FourPageWizard, CancelAsksEveryCreatedPageInListOrder) {
    Do("start");
    Do("check an entry");
    Do("next");
    Do("next");
    log.clear();
    Do("cancel");
    // The welcome page is created as well but writes no log lines, being the program's own class.
    // The finish page has no window yet and is not asked. The 2 is IDCANCEL, the result of a
    // cancelled run.
    EXPECT_EQ(log, (std::vector<std::string>{"138 CanCancel", "141 CanCancel", "end 2"}));
}

TEST_F(FourPageWizard, PagesGetTheirWindowOnceAndKeepIt) {
    Do("start");
    Do("next");
    Do("back");
    Do("next");
    int creations = 0;
    // rfind with position 0 matches only at the start of the line, and the comparison adds 1 or 0.
    // Three activations after all four actions still give two creations: the welcome page and the
    // selection page.
    for (const std::string& line : log) creations += line.rfind("create ", 0) == 0;
    EXPECT_EQ(creations, 2);
    EXPECT_TRUE(welcome.IsCreated());
    EXPECT_TRUE(selection.IsCreated());
    EXPECT_FALSE(welcome.IsShown());
    EXPECT_EQ(welcome.OwnerFrame(), &frame);
    // AddPage alone does not give a page its owner frame, so hooks that use OwnerFrame() rely on
    // the page having been activated.
    EXPECT_EQ(removal.OwnerFrame(), nullptr);
}

// Three scripted pages with template IDs 1, 2 and 3.
struct ThreePageSetup {
    // The IDs given here replace the 100, 200 and 300 the pages are constructed with. The two sets
    // differ so that a test can tell which one the frame uses.
    ThreePageSetup() {
        frame.AddPage(a, 1);
        frame.AddPage(b, 2);
        frame.AddPage(c, 3);
    }

    std::vector<std::string> log;
    RecordingWindows windows{log};
    WizardFrame frame{IDD_WIZARD, windows};
    ScriptedPage a{100, log};
    ScriptedPage b{200, log};
    ScriptedPage c{300, log};
};

class ThreePages : public ::testing::Test, public ThreePageSetup {};

// Looking up 100 finds nothing because AddPage has overwritten it with 1. The neighbours before
// the head and after the tail are null, which is how the ends of the list are recognised.
TEST_F(ThreePages, AddPageSetsTheTemplateId) {
    EXPECT_EQ(a.TemplateId(), 1);
    EXPECT_EQ(frame.FindPageById(2), &b);
    EXPECT_EQ(frame.FindPageById(100), nullptr);
    EXPECT_EQ(frame.HeadPage(), &a);
    EXPECT_EQ(frame.TailPage(), &c);
    EXPECT_EQ(frame.PreviousPage(a), nullptr);
    EXPECT_EQ(frame.NextPage(a), &b);
    EXPECT_EQ(frame.NextPage(c), nullptr);
}

// The target gets its window and is asked to accept it before the old page is asked to leave and
// is hidden, so a failure up to then leaves the old page on display. The whole log is compared: a
// step between two middle pages or from the head to a middle page that began to set buttons would
// add lines and fail here.
TEST_F(ThreePages, ActivationRunsItsStepsInOrder) {
    frame.StartWizard();
    log.clear();
    frame.OnNext();
    EXPECT_EQ(log,
              (std::vector<std::string>{"1 NextTarget", "create 2", "2 OnPageCreated", "1 CanLeave",
                                        "hide 1", "place 2", "show 2", "2 OnPageShown"}));
}

// While OnPageShown runs the page cannot find itself through CurrentPage(), which is null until
// the hook has returned. Code in that hook has to work with the page and its owner frame instead.
TEST_F(ThreePages, NoPageIsCurrentDuringOnPageShown) {
    frame.StartWizard();
    frame.OnNext();
    EXPECT_EQ(a.currentDuringShown, nullptr);
    EXPECT_EQ(b.currentDuringShown, nullptr);
    EXPECT_EQ(frame.CurrentPage(), &b);
}

// Compared with the first activation, the lines "create 2" and "2 OnPageCreated" are gone: the
// window is kept when the page is hidden, and one-time setup is not repeated.
TEST_F(ThreePages, ASecondActivationDoesNotCallOnPageCreatedAgain) {
    frame.StartWizard();
    frame.OnNext();
    frame.OnBack();
    log.clear();
    frame.OnNext();
    EXPECT_EQ(log, (std::vector<std::string>{"1 NextTarget", "1 CanLeave", "hide 1", "place 2",
                                             "show 2", "2 OnPageShown"}));
}

TEST_F(ThreePages, WindowThatCannotBeCreatedLeavesThePreviousPage) {
    windows.failingTemplates = {2};
    frame.StartWizard();
    frame.OnNext();
    EXPECT_EQ(frame.CurrentPage(), &a);
    EXPECT_FALSE(b.IsCreated());
    // As the last line of the log this also proves that the first page was neither asked to leave
    // nor hidden.
    EXPECT_EQ(log.back(), "create 2 fails");
    EXPECT_EQ(Buttons(windows), "back=off next=on finish=hidden,off cancel=on");
}

// The recorder starts with Back on and Finish hidden but on. That both read off afterwards shows
// that StartWizard sets the buttons before it tries to create the head page, and does not undo
// this when the creation fails.
TEST_F(ThreePages, StartWithAHeadThatCannotBeCreatedKeepsTheButtonsItSet) {
    windows.failingTemplates = {1};
    EXPECT_FALSE(frame.StartWizard());
    EXPECT_EQ(frame.CurrentPage(), nullptr);
    EXPECT_EQ(Buttons(windows), "back=off next=on finish=hidden,off cancel=on");
    // Nothing is on display: the buttons find no page to ask.
    frame.OnNext();
    frame.OnBack();
    EXPECT_EQ(frame.CurrentPage(), nullptr);
}

// A false answer from OnPageCreated stops the activation but does not destroy the window, so
// IsCreated() stays true. The second Next therefore skips the question and shows the page,
// although createdAnswer is still false.
TEST_F(ThreePages, RefusedCreationLeavesThePageCreatedButHidden) {
    b.createdAnswer = false;
    frame.StartWizard();
    frame.OnNext();
    EXPECT_EQ(frame.CurrentPage(), &a);
    EXPECT_TRUE(b.IsCreated());
    EXPECT_FALSE(b.IsShown());
    EXPECT_EQ(log.back(), "2 OnPageCreated");
    // The page keeps its window; the next try shows it without asking again.
    frame.OnNext();
    EXPECT_EQ(frame.CurrentPage(), &b);
    EXPECT_EQ(std::count(log.begin(), log.end(), "2 OnPageCreated"), 1);
}

// Creation comes before CanLeave, so a veto leaves the target with a window that has not been
// shown. The counts of 0 make sure that the old page was not hidden for a moment and brought back.
TEST_F(ThreePages, CanLeaveVetoKeepsThePageAndTheTargetStaysCreated) {
    frame.StartWizard();
    a.leaveAnswer = false;
    frame.OnNext();
    EXPECT_EQ(frame.CurrentPage(), &a);
    EXPECT_TRUE(b.IsCreated());
    EXPECT_FALSE(b.IsShown());
    EXPECT_EQ(std::count(log.begin(), log.end(), "show 2"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "hide 1"), 0);
}

// Each case must end with the one log line of the target hook: no page is asked to leave, nothing
// is created and no button changes. An answer of 0 means the neighbour in the list, so on the head
// page 0 for Back finds no page.
TEST_F(ThreePages, TargetsThatLeadNowhereLeaveTheWizardWhereItIs) {
    struct Case {
        const char* name;
        int backAnswer;
        int nextAnswer;
        bool onHead;
    };
    const Case cases[] = {
        {"Next answers -1", 0, -1, false},
        {"Back answers -1", -1, 0, false},
        {"Next names an unknown page", 0, 42, false},
        {"Back names an unknown page", 42, 0, false},
        {"Next answers a negative ID", 0, -2, false},
        {"Back on the head page", 0, 0, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<std::string> caseLog;
        RecordingWindows caseWindows{caseLog};
        WizardFrame caseFrame{IDD_WIZARD, caseWindows};
        ScriptedPage first{1, caseLog};
        ScriptedPage second{2, caseLog};
        caseFrame.AddPage(first, 1);
        caseFrame.AddPage(second, 2);
        caseFrame.StartWizard();
        if (!test.onHead) caseFrame.OnNext();
        ScriptedPage& shown = test.onHead ? first : second;
        // Set after the walk to the page under test, so that the answers do not affect how the
        // wizard got there.
        shown.backAnswer = test.backAnswer;
        shown.nextAnswer = test.nextAnswer;
        std::string buttons = Buttons(caseWindows);
        caseLog.clear();
        // A nonzero nextAnswer marks a case for Next; the others, including the one with both
        // answers 0, press Back.
        if (test.nextAnswer != 0) {
            caseFrame.OnNext();
            EXPECT_EQ(caseLog,
                      std::vector<std::string>{std::to_string(shown.TemplateId()) + " NextTarget"});
        } else {
            caseFrame.OnBack();
            EXPECT_EQ(caseLog,
                      std::vector<std::string>{std::to_string(shown.TemplateId()) + " BackTarget"});
        }
        EXPECT_EQ(caseFrame.CurrentPage(), &shown);
        EXPECT_EQ(Buttons(caseWindows), buttons);
    }
}

// An answer of 0 on the last page has no neighbour to lead to. The page is asked for its target
// but not whether it can leave.
TEST_F(ThreePages, NextOnTheLastPageDoesNothing) {
    frame.StartWizard();
    frame.OnNext();
    frame.OnNext();
    ASSERT_EQ(frame.CurrentPage(), &c);
    log.clear();
    frame.OnNext();
    EXPECT_EQ(log, std::vector<std::string>{"3 NextTarget"});
    EXPECT_EQ(frame.CurrentPage(), &c);
}

// A positive answer is a template ID, so 3 goes from the first page straight to the third and the
// second gets no window. Reaching the last page turns Next off and Finish on, but Finish remains
// hidden and Back stays as it was.
TEST_F(ThreePages, TargetsByTemplateIdJumpAndSetTheEndButtons) {
    frame.StartWizard();
    a.nextAnswer = 3;
    frame.OnNext();
    EXPECT_EQ(frame.CurrentPage(), &c);
    EXPECT_FALSE(b.IsCreated());
    EXPECT_EQ(Buttons(windows), "back=off next=off finish=hidden,on cancel=on");
    // Turned on by hand so that the "back=off" checked below can only come from arriving at the
    // head page.
    frame.EnableBack(true);
    c.backAnswer = 1;
    frame.OnBack();
    EXPECT_EQ(frame.CurrentPage(), &a);
    // Next is the page's to turn on again.
    EXPECT_EQ(Buttons(windows), "back=off next=off finish=hidden,off cancel=on");
}

// Next was on while the middle page was shown and is still on here. After a jump back from the
// last page it stays off instead, so the frame keeps its state in both cases.
TEST_F(ThreePages, BackToTheHeadLeavesNextAlone) {
    frame.StartWizard();
    frame.OnNext();
    frame.EnableBack(true);
    frame.OnBack();
    EXPECT_EQ(frame.CurrentPage(), &a);
    EXPECT_EQ(Buttons(windows), "back=off next=on finish=hidden,off cancel=on");
}

TEST_F(ThreePages, FinishAsksTheShownPageThenEveryCreatedPage) {
    frame.StartWizard();
    frame.OnNext();
    log.clear();
    frame.OnFinish();
    // Only the shown page is asked CanLeave, and it is asked first; CanFinish then goes through
    // the created pages in list order. The third page has no window and is left out. The number is
    // WizardFrame::kFinishResult written out, so the two must change together.
    EXPECT_EQ(log,
              (std::vector<std::string>{"2 CanLeave", "1 CanFinish", "2 CanFinish", "end 12325"}));
}

// The member pointers let one table pick both the page and the answer to turn to false. A single
// refusal, from the shown page or from a hidden one that was created, must keep the run going on
// the same page.
TEST_F(ThreePages, VetoesStopFinishAndCancel) {
    struct Case {
        const char* name;
        bool finish;  // else cancel
        ScriptedPage ThreePageSetup::*page;
        bool ScriptedPage::*answer;
    };
    const Case cases[] = {
        {"the shown page will not leave", true, &ThreePageSetup::b, &ScriptedPage::leaveAnswer},
        {"a created page will not finish", true, &ThreePageSetup::a, &ScriptedPage::finishAnswer},
        {"the shown page will not finish", true, &ThreePageSetup::b, &ScriptedPage::finishAnswer},
        {"a created page will not cancel", false, &ThreePageSetup::a, &ScriptedPage::cancelAnswer},
        {"the shown page will not cancel", false, &ThreePageSetup::b, &ScriptedPage::cancelAnswer},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new wizard for each case, since the false answer set below would otherwise remain for
        // the cases that follow.
        ThreePageSetup wizard;
        wizard.frame.StartWizard();
        wizard.frame.OnNext();
        (wizard.*test.page).*test.answer = false;
        if (test.finish) {
            wizard.frame.OnFinish();
        } else {
            wizard.frame.OnCancel();
        }
        EXPECT_EQ(wizard.windows.result, kRunning);
        EXPECT_EQ(wizard.frame.CurrentPage(), &wizard.b);
    }
}

TEST_F(ThreePages, TheDefaultCommandIsNextWhereThePageSaysSo) {
    const HWND list = reinterpret_cast<HWND>(0x1234);
    const HWND elsewhere = reinterpret_cast<HWND>(0x5678);
    struct Case {
        const char* name;
        HWND focus;
        bool nextEnabled;
        const char* shownAfter;
        std::vector<std::string> asked;  // the hooks of Enter-as-Next and Cancel
    };
    const Case cases[] = {
        {"Enter in the page's list, Next on: the next page",
         list,
         true,
         "3",
         {"2 EnterMeansNext", "2 NextTarget"}},
        {"Enter in the page's list, Next off: nothing", list, false, "2", {"2 EnterMeansNext"}},
        {"Enter elsewhere: the pages are asked as for Cancel",
         elsewhere,
         true,
         "2",
         {"2 EnterMeansNext", "1 CanCancel", "2 CanCancel"}},
        {"no focus in the frame: as elsewhere",
         nullptr,
         true,
         "2",
         {"2 EnterMeansNext", "1 CanCancel", "2 CanCancel"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ThreePageSetup wizard;
        wizard.frame.StartWizard();
        wizard.frame.OnNext();
        wizard.b.enterWindow = list;
        wizard.windows.focus = test.focus;
        wizard.windows.buttons[WizardFrame::kNextButton].enabled = test.nextEnabled;
        wizard.log.clear();
        wizard.frame.OnOK();
        std::vector<std::string> asked;
        std::copy_if(wizard.log.begin(), wizard.log.end(), std::back_inserter(asked),
                     [](const std::string& line) {
                         return line.find("EnterMeansNext") != std::string::npos ||
                                line.find("Target") != std::string::npos ||
                                line.find("CanCancel") != std::string::npos;
                     });
        EXPECT_EQ(asked, test.asked);
        EXPECT_EQ(Shown(wizard.frame), test.shownAfter);
    }
}

// Only the head page has a window after the start, so the other two have no say in the cancel.
TEST_F(ThreePages, PagesNeverCreatedAreNotAsked) {
    frame.StartWizard();
    log.clear();
    frame.OnCancel();
    EXPECT_EQ(log, (std::vector<std::string>{"1 CanCancel", "end 2"}));
}

TEST_F(ThreePages, DestroyPageAsksCanLeaveAndKeepsARefusedWindow) {
    // Without a window the call succeeds at once and does not ask CanLeave.
    EXPECT_TRUE(frame.DestroyPage(b));
    EXPECT_TRUE(log.empty()) << "a page without a window has nothing to destroy";

    frame.StartWizard();
    frame.OnNext();
    b.leaveAnswer = false;
    log.clear();
    EXPECT_FALSE(frame.DestroyPage(b));
    EXPECT_EQ(log, std::vector<std::string>{"2 CanLeave"});
    EXPECT_TRUE(b.IsCreated());
    EXPECT_EQ(windows.windows.count(2), 1u);

    b.leaveAnswer = true;
    log.clear();
    EXPECT_TRUE(frame.DestroyPage(b));
    // OnPageDestroy comes before the window goes, so the hook can still use it. Destroying the
    // page on display leaves no current page; the frame does not show another in its place.
    EXPECT_EQ(log, (std::vector<std::string>{"2 CanLeave", "2 OnPageDestroy", "destroy 2"}));
    EXPECT_FALSE(b.IsCreated());
    EXPECT_FALSE(b.IsShown());
    EXPECT_EQ(frame.CurrentPage(), nullptr);
}

// The one page is head and tail at once, so both ends apply: Back is off as on a first page, Next
// is off and Finish on as on a last one. Showing Finish is left to the page.
TEST(WizardFrameSequence, OnePageOffersFinishAndNoNext) {
    std::vector<std::string> log;
    RecordingWindows windows{log};
    WizardFrame frame{IDD_WIZARD, windows};
    ScriptedPage only{1, log};
    frame.AddPage(only, 1);
    EXPECT_TRUE(frame.StartWizard());
    EXPECT_EQ(Buttons(windows), "back=off next=off finish=hidden,on cancel=on");
}

// With no page on display Next does nothing, but Finish still ends the run: there is no page that
// could refuse.
TEST(WizardFrameSequence, NoPagesStartsNothing) {
    std::vector<std::string> log;
    RecordingWindows windows{log};
    WizardFrame frame{IDD_WIZARD, windows};
    EXPECT_FALSE(frame.StartWizard());
    frame.OnNext();
    frame.OnFinish();
    EXPECT_EQ(windows.result, WizardFrame::kFinishResult);
}

// AddPage accepts an ID that is already taken. The search answers the page added first, so the
// second cannot be reached by its ID.
TEST(WizardFrameSequence, FindPageByIdFindsTheFirstOfTwo) {
    std::vector<std::string> log;
    RecordingWindows windows{log};
    WizardFrame frame{IDD_WIZARD, windows};
    ScriptedPage first{1, log};
    ScriptedPage second{2, log};
    frame.AddPage(first, 7);
    frame.AddPage(second, 7);
    EXPECT_EQ(frame.FindPageById(7), &first);
}

TEST(WizardFrameSequence, FinishPageSwapsCancelForFinish) {
    std::vector<std::string> log;
    RecordingWindows windows{log};
    WizardFrame frame{IDD_WIZARD, windows};
    ScriptedPage before{1, log};
    components::RemovalOutcome outcome;
    app::FinishPage finish{outcome};
    frame.AddPage(before, 1);
    frame.AddPage(finish, IDD_FINISH);
    frame.StartWizard();
    frame.OnNext();
    EXPECT_EQ(Buttons(windows), "back=off next=off finish=on cancel=hidden,on");
}

}  // namespace
