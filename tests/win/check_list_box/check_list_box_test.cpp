// win::CheckListBox on a real dialog under X, used with real clicks and keys:
// the box at the left of each item toggles by a click on it, a double click on
// the item or the space bar, and tells the parent; programmatic checks are
// silent; a disabled list draws its boxes and texts greyed.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/win/check_list_box/check_list_dialog.h"
#include "tests/support/desktop.h"
#include "win/check_list_box.h"
#include "win/data_exchange.h"
#include "win/dialog.h"

namespace {

const char* const kItems[] = {"첫째 항목", "둘째 항목", "셋째 항목", "넷째 항목"};

// Runs on the dialog's thread while the test's thread reads its results, hence the atomic members.
class CheckListDialog : public win::Dialog {
public:
    CheckListDialog() : win::Dialog(IDD_CHECK_LIST_TEST) {}

    win::CheckListBox list;
    std::atomic<int> notifications{0};
    std::atomic<HWND> notifyingWindow{nullptr};
    std::atomic<HWND> window{nullptr};

protected:
    bool OnInitDialog() override {
        win::Dialog::OnInitDialog();
        // Added behind the wrapper's back, as detection adds its entries.
        for (const char* item : kItems) {
            SendMessageA(list.Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
        // Set last, since SetUp waits for this handle and then uses the list: the control must be
        // bound and its four items added by then.
        window = Handle();
        return true;
    }
    void DoDataExchange(win::DataExchange& exchange) override {
        exchange.Attach(IDC_CHECK_LIST, list);
    }
    bool OnCommand(int id, int code, HWND control) override {
        if (id == IDC_CHECK_LIST && code == win::CLBN_CHKCHANGE) {
            // Stored before the count goes up. A test waits for the count and then reads this
            // window, so the other order could show it a stale one.
            notifyingWindow = control;
            ++notifications;
            return true;
        }
        return win::Dialog::OnCommand(id, code, control);
    }
};

// The dialog runs modally on a thread of its own; the test's thread is the
// person in front of it.
class CheckListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // DoModal has to run on the thread that owns the window, and it blocks until the dialog
        // ends; ended_ tells TearDown that it has returned.
        thread_ = std::thread([this] {
            dialog_.DoModal();
            ended_ = true;
        });
        // A first dialog in a fresh prefix on a loaded machine can take a while.
        ASSERT_TRUE(
            desktop::WaitFor([this] { return dialog_.window.load() != nullptr; }, kDialogWaitMs));
        list_ = dialog_.list.Handle();
        ASSERT_NE(list_, nullptr);
    }
    void TearDown() override {
        // Also after a SetUp that gave up before the dialog showed: it is
        // cancelled once it is there, so that its thread can be joined.
        desktop::WaitFor(
            [this] {
                // The cancel is posted again whenever the condition is evaluated, until DoModal
                // has returned. While the window is still null nothing is posted and the wait goes
                // on.
                if (HWND window = dialog_.window.load()) {
                    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                }
                return ended_.load();
            },
            kDialogWaitMs);
        // A std::thread that is still joinable when destroyed terminates the program, so the join
        // must happen even after a failed test. It blocks for as long as the dialog runs.
        thread_.join();
    }

    // Client coordinates of the list, as ClickClient takes them. For a box from 2 to 15 the centre
    // is 17 / 2 = 8.
    POINT BoxCentre(int index) {
        RECT box = dialog_.list.CheckBoxRect(index);
        return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    }
    POINT TextPoint(int index) {
        RECT item = desktop::ListItemRect(list_, index);
        // Fifty pixels in has to lie to the right of the check box, or the tests of clicks on the
        // text would hit the box instead.
        return POINT{item.left + 50, (item.top + item.bottom) / 2};
    }
    // The count is the total since the dialog opened, not since the last wait, and must match
    // exactly: a total already past it fails after five seconds.
    bool WaitForNotifications(int count) {
        return desktop::WaitFor([&] { return dialog_.notifications.load() == count; }, 5000);
    }
    int Caret() { return static_cast<int>(SendMessageW(list_, LB_GETCARETINDEX, 0, 0)); }

    // The darkest pixel of a rectangle of the list as it is on the screen.
    int DarkestIn(const RECT& area) {
        // Forces a full repaint first, so that the pixels read show the present state and not an
        // earlier one.
        RedrawWindow(list_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Sleep(100);
        HDC dc = GetDC(list_);
        int darkest = 255;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                COLORREF c = GetPixel(dc, x, y);
                // Weighted brightness from 0 to 255, as the weights add up to 100. Pure red gives
                // 255 * 30 / 100 = 76, white gives 255.
                int level = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
                darkest = std::min(darkest, level);
            }
        }
        ReleaseDC(list_, dc);
        return darkest;
    }
    COLORREF PixelAt(POINT point) {
        RedrawWindow(list_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Sleep(100);
        HDC dc = GetDC(list_);
        COLORREF colour = GetPixel(dc, point.x, point.y);
        ReleaseDC(list_, dc);
        return colour;
    }

    static constexpr DWORD kDialogWaitMs = 30000;

    // The thread uses dialog_ and ended_, so both are declared before it and outlive it when the
    // fixture is destroyed.
    CheckListDialog dialog_;
    std::atomic<bool> ended_{false};
    std::thread thread_;
    HWND list_ = nullptr;
};

TEST_F(CheckListBoxTest, ItemsStartUncheckedAndSetCheckIsSilent) {
    win::CheckListBox& list = dialog_.list;
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.ItemText(2), kItems[2]);
    // With four items, index 9 is out of range and reads as empty text.
    EXPECT_EQ(list.ItemText(9), "");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list.Check(i), BST_UNCHECKED) << i;
    EXPECT_EQ(list.CheckedCount(), 0);

    list.SetCheck(1, BST_CHECKED);
    list.SetCheck(3, BST_INDETERMINATE);  // any state but unchecked checks
    list.SetCheck(7, BST_CHECKED);        // out of range: nothing
    EXPECT_EQ(list.Check(1), BST_CHECKED);
    EXPECT_EQ(list.Check(3), BST_CHECKED);
    EXPECT_EQ(list.Check(-1), BST_UNCHECKED);
    EXPECT_EQ(list.CheckedCount(), 2);
    // Items 1 and 3 were checked, so taking 1 away leaves a count of one.
    list.SetCheck(1, BST_UNCHECKED);
    EXPECT_EQ(list.CheckedCount(), 1);
    // There is no event to wait for when nothing should happen; the pause gives a stray
    // notification time to arrive.
    Sleep(200);
    EXPECT_EQ(dialog_.notifications.load(), 0) << "only the user's changes notify";

    EXPECT_FALSE(list.SetCheckStyle(BS_PUSHBUTTON));
    RECT item = desktop::ListItemRect(list_, 0);
    EXPECT_GE(item.bottom - item.top, 15) << "the box and a pixel above and below it";
}

TEST_F(CheckListBoxTest, AClickOnTheBoxTogglesAndTellsTheParent) {
    ASSERT_TRUE(desktop::ClickClient(list_, BoxCentre(0)));
    ASSERT_TRUE(WaitForNotifications(1));
    EXPECT_EQ(dialog_.list.Check(0), BST_CHECKED);
    EXPECT_EQ(dialog_.notifyingWindow.load(), list_);
    EXPECT_EQ(Caret(), 0);

    ASSERT_TRUE(desktop::ClickClient(list_, BoxCentre(2)));
    ASSERT_TRUE(WaitForNotifications(2));
    // Clicks on boxes 0, 2 and 0 again make three notifications but leave a single check, on item
    // 2.
    ASSERT_TRUE(desktop::ClickClient(list_, BoxCentre(0)));
    ASSERT_TRUE(WaitForNotifications(3));
    EXPECT_EQ(dialog_.list.Check(0), BST_UNCHECKED) << "a second click unchecks";
    EXPECT_EQ(dialog_.list.Check(2), BST_CHECKED);
    EXPECT_EQ(dialog_.list.CheckedCount(), 1);
}

TEST_F(CheckListBoxTest, AClickOnTheTextMovesTheCaretAndTheSpaceBarToggles) {
    ASSERT_TRUE(desktop::ClickClient(list_, TextPoint(2)));
    // Moving the caret sends no check notification, so the test polls the caret itself.
    ASSERT_TRUE(desktop::WaitFor([&] { return Caret() == 2; }));
    Sleep(200);
    EXPECT_EQ(dialog_.notifications.load(), 0);
    EXPECT_EQ(dialog_.list.CheckedCount(), 0) << "the text is no box";

    // The key goes to the window with the focus, which the click above gave to the list.
    ASSERT_TRUE(desktop::PressKey("space"));
    ASSERT_TRUE(WaitForNotifications(1));
    EXPECT_EQ(dialog_.list.Check(2), BST_CHECKED);
    EXPECT_EQ(Caret(), 2) << "the space starts no search for an item";

    ASSERT_TRUE(desktop::PressKey("Down"));
    ASSERT_TRUE(desktop::WaitFor([&] { return Caret() == 3; })) << "the arrows move the caret";
    ASSERT_TRUE(desktop::PressKey("space"));
    ASSERT_TRUE(WaitForNotifications(2));
    EXPECT_EQ(dialog_.list.Check(3), BST_CHECKED);
    EXPECT_EQ(dialog_.list.CheckedCount(), 2);
}

TEST_F(CheckListBoxTest, ADoubleClickOnTheTextToggles) {
    POINT point = TextPoint(1);
    // ClickAt takes screen coordinates. Converting once, ahead of both clicks, keeps them on the
    // same point and close together, as a double click requires.
    ASSERT_TRUE(ClientToScreen(list_, &point));
    ASSERT_TRUE(desktop::ClickAt(point));
    ASSERT_TRUE(desktop::ClickAt(point));
    // The pair of clicks must make one notification: the first click on the text toggles nothing.
    ASSERT_TRUE(WaitForNotifications(1));
    EXPECT_EQ(dialog_.list.Check(1), BST_CHECKED);
}

TEST_F(CheckListBoxTest, TheManualStyleNotifiesButLeavesTheCheck) {
    // With BS_CHECKBOX the parent is told of the click and the state is left to it;
    // BS_AUTOCHECKBOX below makes the list toggle by itself again.
    ASSERT_TRUE(dialog_.list.SetCheckStyle(BS_CHECKBOX));
    ASSERT_TRUE(desktop::ClickClient(list_, BoxCentre(1)));
    ASSERT_TRUE(WaitForNotifications(1));
    EXPECT_EQ(dialog_.list.Check(1), BST_UNCHECKED);
    ASSERT_TRUE(dialog_.list.SetCheckStyle(BS_AUTOCHECKBOX));
    ASSERT_TRUE(desktop::ClickClient(list_, BoxCentre(3)));
    ASSERT_TRUE(WaitForNotifications(2));
    EXPECT_EQ(dialog_.list.Check(3), BST_CHECKED);
}

TEST_F(CheckListBoxTest, ADisabledListIsGreyedAndTakesNoClicks) {
    RECT box = dialog_.list.CheckBoxRect(0);
    // Three pixels in from the corner is past the border of the box. Item 0 is unchecked, so no
    // mark can colour this pixel.
    POINT inside{box.left + 3, box.top + 3};
    RECT item = desktop::ListItemRect(list_, 0);
    // Inside the focus rectangle.
    RECT text{box.right + 5, item.top + 1, item.right - 1, item.bottom - 1};
    EXPECT_EQ(PixelAt(inside), GetSysColor(COLOR_WINDOW)) << "an enabled box is white inside";
    EXPECT_LT(DarkestIn(text), 60) << "enabled text is drawn in the window text colour";
    desktop::Screenshot(dialog_.window, "check_list_enabled");

    // No wait is needed after this, as PixelAt and DarkestIn repaint the list before they read it.
    EnableWindow(list_, FALSE);
    EXPECT_EQ(PixelAt(inside), GetSysColor(COLOR_BTNFACE)) << "a disabled box is greyed inside";
    EXPECT_GT(DarkestIn(text), 90) << "disabled text is grey, and shows no focus";
    desktop::Screenshot(dialog_.window, "check_list_disabled");

    ASSERT_TRUE(desktop::ClickClient(list_, BoxCentre(0)));
    // Another pause for something that must not happen: a click that did get through would have
    // raised the count by now.
    Sleep(300);
    EXPECT_EQ(dialog_.notifications.load(), 0);
    EXPECT_EQ(dialog_.list.Check(0), BST_UNCHECKED);
}

}  // namespace
