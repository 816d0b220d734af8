// The wizard frame on real windows under X: its buttons driven by window
// messages, by real pointer clicks and by keys, the modal run's results, the
// placement of pages, and screenshots of every page.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app_wizard_dialog.h"
#include "app/finish_page.h"
#include "app/welcome_page.h"
#include "app/wizard_app.h"
#include "app/wizard_frame.h"
#include "app/wizard_page.h"
#include "resources/resource_ids.h"
#include "tests/app/wizard/modal_run.h"
#include "tests/app/wizard/test_frame.h"
#include "tests/support/desktop.h"
#include "tests/support/wizard_windows.h"
#include "win/common_controls.h"
#include "win/screen_scale.h"

namespace {

using desktop::WaitFor;
using wizard_testing::ModalRun;
using wizard_windows::Buttons;

// The page on display by its name, as the steps below name them.
std::string PageOnDisplay(HWND frame) {
    return wizard_windows::PageName(wizard_windows::PageOnDisplay(frame));
}

// These strings are compared whole with what Buttons returns, so the order of the four buttons and
// the "hidden," prefix matter. On the finish page Cancel is hidden yet still enabled, and the
// tests below expect Escape and the close command to give IDCANCEL there too.
constexpr char kWelcomeButtons[] = "back=off next=on finish=hidden,off cancel=on";
constexpr char kMiddleButtons[] = "back=on next=on finish=hidden,off cancel=on";
constexpr char kFinishButtons[] = "back=off next=off finish=on cancel=hidden,on";

// The removal page's progress bar needs the common controls, as the program's
// start-up has them.
const win::Module commonControls = win::LoadCommonControls(ICC_PROGRESS_CLASS);

class RecordingApp : public app::WizardApp {
public:
    // The base class answers first, so the recorded pair holds its real verdict and this override
    // changes nothing for the caller. The list grows on the thread that handles the command, so a
    // test should read it after a SendMessage has returned or the run has ended.
    bool OnCommand(int id) override {
        bool handled = app::WizardApp::OnCommand(id);
        commands.push_back({id, handled});
        return handled;
    }
    std::vector<std::pair<int, bool>> commands;
};

// The frame walks stand-ins for the selection and removal pages here: they
// keep the buttons as the frame expects of its middle pages (Back on, Next
// leading on). The real pages detect and remove components and have tests of
// their own (tests/program/end_to_end).
class StandInSelectionPage : public app::WizardPage {
public:
    // Uses the real selection template, so the page has the real controls, among them the
    // component list that the Enter test clicks.
    StandInSelectionPage() : app::WizardPage(IDD_SELECTION) {}
    void OnPageShown() override { OwnerFrame()->EnableBack(true); }
    // Turns Next on while the page is being left backwards. The walk test depends on it: after
    // Back it expects the welcome page with kWelcomeButtons, which has next=on.
    int BackTarget() override {
        OwnerFrame()->EnableNext(true);
        return 0;
    }
};

class StandInRemovalPage : public app::WizardPage {
public:
    // Overrides no page hook, so the page itself does nothing to the buttons. The walk test still
    // expects kMiddleButtons here.
    StandInRemovalPage() : app::WizardPage(IDD_REMOVAL) {}
};

// The program's wizard frame with its welcome and finish pages and the
// stand-ins, run as the application runs it, on a thread of its own.
struct Wizard {
    RecordingApp application;
    app::AppWizardDialog dialog;
    app::WelcomePage welcome;
    StandInSelectionPage selection;
    StandInRemovalPage removal;
    components::RemovalOutcome outcome;
    app::FinishPage finish{outcome};
    // Must stay below the application, the dialog and the pages: its initializer starts the
    // thread, which calls Run() and uses them at once. Destruction goes in reverse, so the thread
    // is joined before those members are gone. The frame member below it is initialized while the
    // thread may already be running, which works because Run() doesn't touch it.
    ModalRun run{[this] { return Run(); }};
    HWND frame = nullptr;

    // Runs on the ModalRun thread, and its return value becomes run.Result(). The order of the
    // AddPage calls is the order in which Next walks the pages. The application knows the dialog
    // as its main window just for the length of DoModal.
    int Run() {
        dialog.AddPage(welcome, IDD_WELCOME);
        dialog.AddPage(selection, IDD_SELECTION);
        dialog.AddPage(removal, IDD_REMOVAL);
        dialog.AddPage(finish, IDD_FINISH);
        application.SetMainWindow(&dialog);
        auto result = static_cast<int>(dialog.DoModal());
        application.SetMainWindow(nullptr);
        return result;
    }

    // Returns when the welcome page is up or the waiting time has run out. The outcome of the wait
    // is dropped and frame stays null if no window appeared, so tests have to check what they rely
    // on.
    Wizard() {
        frame = run.Window();
        WaitFor([this] { return PageOnDisplay(frame) == "welcome"; });
    }
    HWND Button(int id) const { return GetDlgItem(frame, id); }
    // A button pressed by its notification, as a click would send it.
    void Press(int id) const {
        // Sent rather than posted, so the frame's thread has handled the command by the time Press
        // returns. The message goes to the frame and not to the button, so it arrives even when
        // the button is disabled; the walk test uses this to send Next on the finish page.
        SendMessageA(frame, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Button(id)));
    }
    bool Shows(const char* page) const {
        return WaitFor([&] { return PageOnDisplay(frame) == page; });
    }
    // Counts from the welcome page, so it belongs right after construction: GoTo(0) presses
    // nothing, and GoTo(3) presses Next three times, through selection and removal to finish. A
    // failed ASSERT_TRUE leaves this function but not the calling test.
    void GoTo(int pageIndex) {
        const char* pages[] = {"welcome", "selection", "removal", "finish"};
        for (int i = 1; i <= pageIndex; ++i) {
            Press(IDC_NEXT);
            ASSERT_TRUE(Shows(pages[i])) << "on the way to " << pages[pageIndex];
        }
    }
};

// The page on display sits at the page area's top-left corner.
void ExpectPlacedOnTheArea(HWND frame, int areaId) {
    HWND page = wizard_windows::PageWindowOnDisplay(frame);
    ASSERT_NE(page, nullptr);
    POINT pageCorner = desktop::TopLeft(page);
    // The area control may be hidden, as the first test checks, but a hidden window still has a
    // rectangle, so it can mark where the pages belong.
    POINT areaCorner = desktop::TopLeft(GetDlgItem(frame, areaId));
    EXPECT_EQ(pageCorner.x, areaCorner.x);
    EXPECT_EQ(pageCorner.y, areaCorner.y);
}

TEST(WizardFrame, StartsOnTheWelcomePageWithBackNextAndCancel) {
    Wizard wizard;
    ASSERT_NE(wizard.frame, nullptr);
    EXPECT_EQ(PageOnDisplay(wizard.frame), "welcome");
    EXPECT_EQ(Buttons(wizard.frame), kWelcomeButtons);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(wizard.frame, IDC_PAGE_AREA)));
    ExpectPlacedOnTheArea(wizard.frame, IDC_PAGE_AREA);

    wchar_t caption[64] = {};
    GetWindowTextW(wizard.frame, caption, 64);
    EXPECT_EQ(std::wstring(caption), L"Hoxa ActiveX 매니저");
    // WS_EX_CONTROLPARENT lets dialog keyboard navigation, such as Tab, go into the child page
    // windows.
    EXPECT_NE(GetWindowLongPtrA(wizard.frame, GWL_EXSTYLE) & WS_EX_CONTROLPARENT, 0);
    EXPECT_NE(SendMessageA(wizard.frame, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageA(wizard.frame, WM_GETICON, ICON_SMALL, 0), 0);

    EXPECT_TRUE(desktop::Click(wizard.Button(IDCANCEL)));
    EXPECT_EQ(wizard.run.Result(), IDCANCEL);
}

// The width of an icon's image, 0 for none.
int IconSize(LRESULT icon) {
    ICONINFO info{};
    if (icon == 0 || !GetIconInfo(reinterpret_cast<HICON>(icon), &info)) return 0;
    BITMAP bitmap{};
    GetObjectA(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

// The frame's title-bar and task-switcher icons at the sizes the system gives
// them at its scale, and again at each scale a move to another monitor brings.
TEST(WizardFrame, TheIconsHaveTheSizesOfTheWindowsScale) {
    Wizard wizard;
    ASSERT_NE(wizard.frame, nullptr);
    RECT place{};
    GetWindowRect(wizard.frame, &place);
    struct Case {
        int dpi;
        int big;
        int small;
    };
    for (const Case& test : {Case{96, 32, 16}, Case{192, 64, 32}, Case{120, 40, 20},
                             Case{144, 48, 24}, Case{96, 32, 16}}) {
        SCOPED_TRACE(test.dpi);
        SendMessageA(wizard.frame, WM_DPICHANGED, MAKEWPARAM(test.dpi, test.dpi),
                     reinterpret_cast<LPARAM>(&place));
        EXPECT_EQ(IconSize(SendMessageA(wizard.frame, WM_GETICON, ICON_BIG, 0)), test.big);
        EXPECT_EQ(IconSize(SendMessageA(wizard.frame, WM_GETICON, ICON_SMALL, 0)), test.small);
    }
    EXPECT_TRUE(desktop::Click(wizard.Button(IDCANCEL)));
    EXPECT_EQ(wizard.run.Result(), IDCANCEL);
}

SIZE SizeOf(const RECT& rect) { return SIZE{rect.right - rect.left, rect.bottom - rect.top}; }

std::string Describe(SIZE size) { return std::to_string(size.cx) + "x" + std::to_string(size.cy); }

// The frame and caption the system draws around a client area of that size
// at a scale, or nothing where it cannot say.
using AdjustForDpiProc = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
const auto adjustWindowRectForDpi = reinterpret_cast<AdjustForDpiProc>(reinterpret_cast<void*>(
    GetProcAddress(GetModuleHandleA("user32.dll"), "AdjustWindowRectExForDpi")));

// Asked the size it wants at a new scale, the frame answers the template's
// client area in proportion, as its layout will be, inside the frame and
// caption the system draws at that scale (not the system's guess, which
// scales those too); a move offered that size takes it. At its own scale the
// answer is its size as it is.
TEST(WizardFrame, AtAnotherScaleTheFrameAsksForTheSizeItsLayoutTakes) {
    ASSERT_NE(adjustWindowRectForDpi, nullptr);
    Wizard wizard;
    ASSERT_NE(wizard.frame, nullptr);
    RECT window96{};
    GetWindowRect(wizard.frame, &window96);
    RECT client96{};
    GetClientRect(wizard.frame, &client96);
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(wizard.frame, GWL_STYLE));
    const auto extendedStyle = static_cast<DWORD>(GetWindowLongPtrA(wizard.frame, GWL_EXSTYLE));
    for (int dpi : {120, 144, 192, 96}) {
        SCOPED_TRACE(dpi);
        SIZE asked{1, 1};
        EXPECT_EQ(SendMessageA(wizard.frame, win::kGetDpiScaledSizeMessage,
                               static_cast<WPARAM>(dpi), reinterpret_cast<LPARAM>(&asked)),
                  TRUE);
        RECT expected{0, 0, MulDiv(client96.right, dpi, 96), MulDiv(client96.bottom, dpi, 96)};
        ASSERT_TRUE(
            adjustWindowRectForDpi(&expected, style, FALSE, extendedStyle, static_cast<UINT>(dpi)));
        EXPECT_EQ(Describe(asked), Describe(SizeOf(expected)));
        if (dpi == 96) EXPECT_EQ(Describe(asked), Describe(SizeOf(window96)));

        RECT offered{window96.left, window96.top, window96.left + asked.cx,
                     window96.top + asked.cy};
        SendMessageA(wizard.frame, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&offered));
        RECT window{};
        GetWindowRect(wizard.frame, &window);
        EXPECT_EQ(Describe(SizeOf(window)), Describe(asked));
    }
    EXPECT_TRUE(desktop::Click(wizard.Button(IDCANCEL)));
    EXPECT_EQ(wizard.run.Result(), IDCANCEL);
}

TEST(WizardFrame, MessagesWalkThePagesToFinish) {
    Wizard wizard;
    std::vector<HWND> pageWindows;
    struct Step {
        int button;
        const char* page;
        const char* buttons;
    };
    // Button 0 presses nothing and checks the starting page. Welcome and selection are visited
    // twice to show that their windows are reused, and the last Next is sent on the finish page,
    // where it must change nothing.
    const Step steps[] = {
        {0, "welcome", kWelcomeButtons},        {IDC_NEXT, "selection", kMiddleButtons},
        {IDC_BACK, "welcome", kWelcomeButtons}, {IDC_NEXT, "selection", kMiddleButtons},
        {IDC_NEXT, "removal", kMiddleButtons},  {IDC_NEXT, "finish", kFinishButtons},
        {IDC_NEXT, "finish", kFinishButtons},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string("to the ") + step.page + " page");
        if (step.button != 0) wizard.Press(step.button);
        ASSERT_TRUE(wizard.Shows(step.page)) << "showing " << PageOnDisplay(wizard.frame);
        EXPECT_EQ(Buttons(wizard.frame), step.buttons);
        ExpectPlacedOnTheArea(wizard.frame, IDC_PAGE_AREA);
        HWND page = wizard_windows::PageWindowOnDisplay(wizard.frame);
        // A window handle not met before means a page seen for the first time. Seven steps over
        // four pages must therefore collect four handles; a page that was created again on a
        // second visit would normally add a fifth.
        if (std::find(pageWindows.begin(), pageWindows.end(), page) == pageWindows.end()) {
            pageWindows.push_back(page);
            // Each page once, in the build output, for a person to look at.
            EXPECT_TRUE(desktop::Screenshot(wizard.frame, step.page));
        }
    }
    EXPECT_EQ(pageWindows.size(), 4u) << "a page keeps its window when it is left";

    wizard.Press(IDC_FINISH);
    EXPECT_EQ(wizard.run.Result(), app::WizardFrame::kFinishResult);
    // Result() has joined the run's thread by now, so the dialog is over and its windows can be
    // checked without waiting.
    for (HWND page : pageWindows) EXPECT_FALSE(IsWindow(page)) << "page windows go with the frame";
    EXPECT_FALSE(IsWindow(wizard.frame));
}

TEST(WizardFrame, PointerClicksWalkThePagesToFinish) {
    Wizard wizard;
    struct Step {
        int button;
        const char* page;
    };
    const Step steps[] = {
        {IDC_NEXT, "selection"}, {IDC_BACK, "welcome"}, {IDC_NEXT, "selection"},
        {IDC_NEXT, "removal"},   {IDC_NEXT, "finish"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string("clicking on to the ") + step.page + " page");
        ASSERT_TRUE(desktop::Click(wizard.Button(step.button)));
        ASSERT_TRUE(wizard.Shows(step.page)) << "showing " << PageOnDisplay(wizard.frame);
    }
    // The page shows before it sets the buttons, on the wizard's own thread.
    WaitFor([&] { return Buttons(wizard.frame) == kFinishButtons; });
    EXPECT_EQ(Buttons(wizard.frame), kFinishButtons);
    // Disabled buttons take no clicks.
    ASSERT_TRUE(desktop::Click(wizard.Button(IDC_BACK)));
    Sleep(300);
    EXPECT_EQ(PageOnDisplay(wizard.frame), "finish");

    ASSERT_TRUE(desktop::Click(wizard.Button(IDC_FINISH)));
    EXPECT_EQ(wizard.run.Result(), app::WizardFrame::kFinishResult);
}

TEST(WizardFrame, EscapeAndTheCloseCommandCancelOnEveryPage) {
    const char* pages[] = {"welcome", "selection", "removal", "finish"};
    for (int page = 0; page < 4; ++page) {
        for (bool escape : {true, false}) {
            SCOPED_TRACE(std::string(escape ? "Escape" : "close command") + " on the " +
                         pages[page] + " page");
            // Cancelling ends the modal run, so a new wizard is built for each of the eight pairs
            // of page and way to close.
            Wizard wizard;
            wizard.GoTo(page);
            if (escape) {
                // Posted so that the key passes through the run's message loop, where dialog keys
                // are translated. A sent message would go straight to the focused control's window
                // procedure.
                PostMessageA(wizard.run.FocusWindow(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            } else {
                PostMessageA(wizard.frame, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            EXPECT_EQ(wizard.run.Result(), IDCANCEL);
        }
    }
}

TEST(WizardFrame, RealEscapeAndAltF4Cancel) {
    for (const char* key : {"Escape", "alt+F4"}) {
        SCOPED_TRACE(key);
        Wizard wizard;
        // Goes to the finish page, where the Cancel button is hidden, so the keys have to cancel
        // without a visible button.
        wizard.GoTo(3);
        // A click on the page's text makes the frame the window that takes keys.
        ASSERT_TRUE(desktop::Click(
            GetDlgItem(wizard_windows::PageWindowOnDisplay(wizard.frame), IDC_BODY)));
        ASSERT_TRUE(desktop::PressKey(key));
        EXPECT_EQ(wizard.run.Result(), IDCANCEL);
    }
}

TEST(WizardFrame, TheDefaultCommandEndsTheRunWithOne) {
    {
        SCOPED_TRACE("command 1 sent to the frame");
        Wizard wizard;
        // IDOK is 1 and belongs to none of the four buttons that Buttons reports, yet the command
        // must end the run with that value.
        SendMessageA(wizard.frame, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(wizard.run.Result(), IDOK);
    }
    {
        SCOPED_TRACE("Enter in a list, where no button is the default");
        Wizard wizard;
        wizard.GoTo(1);
        HWND list =
            GetDlgItem(wizard_windows::PageWindowOnDisplay(wizard.frame), IDC_COMPONENT_LIST);
        ASSERT_TRUE(desktop::Click(list));
        // The click is handled on the run's thread, so the focus may arrive later. Pressing Return
        // before that could send the key to another control.
        ASSERT_TRUE(WaitFor([&] { return wizard.run.FocusWindow() == list; }));
        ASSERT_TRUE(desktop::PressKey("Return"));
        EXPECT_EQ(wizard.run.Result(), IDOK);
    }
}

TEST(WizardFrame, TheHelpCommandReachesTheApplicationAndChangesNothing) {
    Wizard wizard;
    SendMessageA(wizard.frame, WM_COMMAND, win::kHelpCommand, 0);
    // The whole list is compared, so the help command must be the one command the application has
    // seen, and the base class must have reported it as handled.
    EXPECT_EQ(wizard.application.commands,
              (std::vector<std::pair<int, bool>>{{win::kHelpCommand, true}}));
    EXPECT_EQ(PageOnDisplay(wizard.frame), "welcome");
    EXPECT_EQ(Buttons(wizard.frame), kWelcomeButtons);
    wizard.Press(IDCANCEL);
    EXPECT_EQ(wizard.run.Result(), IDCANCEL);
}

class LoggingPage : public app::WizardPage {
public:
    // Keeps a reference to the log, so the vector must outlive the page. The test declares it
    // before the pages for that reason.
    LoggingPage(int templateId, std::vector<int>& log) : app::WizardPage(templateId), log_(log) {}
    void OnPageDestroy() override { log_.push_back(TemplateId()); }

private:
    std::vector<int>& log_;
};

TEST(WizardFrame, PagesGoToThePageAreaWhateverTheirTemplateSays) {
    std::vector<int> destroyed;
    LoggingPage one(IDD_OFFSET_PAGE_ONE, destroyed);
    LoggingPage two(IDD_OFFSET_PAGE_TWO, destroyed);
    app::WizardFrame frame(IDD_OFFSET_FRAME);
    frame.AddPage(one, IDD_OFFSET_PAGE_ONE);
    frame.AddPage(two, IDD_OFFSET_PAGE_TWO);
    frame.SetPageArea(IDC_OFFSET_AREA);
    // Declared after the frame and the pages, so that on an early return from a failed assertion
    // its destructor joins the thread before they are destroyed.
    ModalRun run([&] { return static_cast<int>(frame.DoModal()); });
    HWND window = run.Window();
    ASSERT_NE(window, nullptr);
    POINT area = desktop::TopLeft(GetDlgItem(window, IDC_OFFSET_AREA));
    POINT client{0, 0};
    ClientToScreen(window, &client);
    // If the area lay at the client corner, a page left at position 0,0 would pass the checks
    // below without having been moved.
    ASSERT_TRUE(area.x > client.x && area.y > client.y) << "the area is away from the corner";

    for (LoggingPage* page : {&one, &two}) {
        SCOPED_TRACE(page->TemplateId());
        // The first page is on display from the start, so Next is sent just before checking the
        // second.
        if (page == &two) SendMessageA(window, WM_COMMAND, IDC_NEXT, 0);
        ASSERT_TRUE(WaitFor([&] { return page->IsShown(); }));
        POINT corner = desktop::TopLeft(page->Handle());
        EXPECT_EQ(corner.x, area.x);
        EXPECT_EQ(corner.y, area.y);
    }
    // Saved while the page still has its window, because Handle() is expected to be null after the
    // run.
    HWND first = one.Handle();
    SendMessageA(window, WM_COMMAND, IDC_FINISH, 0);
    EXPECT_EQ(run.Result(), app::WizardFrame::kFinishResult);
    // Both pages must be told of their destruction exactly once, in the order they were added.
    // Reading the log needs no lock, as Result() has joined the thread that wrote it.
    EXPECT_EQ(destroyed, (std::vector<int>{IDD_OFFSET_PAGE_ONE, IDD_OFFSET_PAGE_TWO}));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(one.IsCreated());
    EXPECT_EQ(one.Handle(), nullptr);
}

}  // namespace
