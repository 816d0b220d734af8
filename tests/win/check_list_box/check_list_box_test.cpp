// win::CheckListBox on a real dialog under X, used with real clicks and keys:
// the box at the left of each item toggles by a click on it, a double click on
// the item or the space bar, and tells the parent; programmatic checks are
// silent; a disabled list draws its boxes and texts greyed. A screen reader's
// view of it, through the system's accessibility library: each item a check
// button with its name and state, the state-change event, the default action.
#include <windows.h>

#include <gtest/gtest.h>
#include <oleacc.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/win/check_list_box/check_list_dialog.h"
#include "tests/support/desktop.h"
#include "win/check_list_box.h"
#include "win/data_exchange.h"
#include "win/dialog.h"

namespace {

// The order matters: list index i is compared with kItems[i], and a reader's child number is i +
// 1, so the third text is index 2 and child 3.
const char* const kItems[] = {"첫째 항목", "둘째 항목", "셋째 항목", "넷째 항목"};

class CheckListDialog : public win::Dialog {
public:
    CheckListDialog() : win::Dialog(IDD_CHECK_LIST_TEST) {}

    win::CheckListBox list;
    // These three are written on the dialog's thread and read on the test's, hence atomic.
    std::atomic<int> notifications{0};
    std::atomic<HWND> notifyingWindow{nullptr};
    std::atomic<HWND> window{nullptr};

protected:
    bool OnInitDialog() override {
        // Comes before the loop, which needs list to be attached to its control already.
        win::Dialog::OnInitDialog();
        // Added behind the wrapper's back, as detection adds its entries.
        for (const char* item : kItems) {
            SendMessageA(list.Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
        // Set last: SetUp waits for this handle, so once it is seen all four items are in the
        // list.
        window = Handle();
        return true;
    }
    void DoDataExchange(win::DataExchange& exchange) override {
        exchange.Attach(IDC_CHECK_LIST, list);
    }
    bool OnCommand(int id, int code, HWND control) override {
        if (id == IDC_CHECK_LIST && code == win::CLBN_CHKCHANGE) {
            // Stored before the count rises, so a test that has waited for the count reads the
            // window of that notification or a later one.
            notifyingWindow = control;
            ++notifications;
            return true;
        }
        // The IDCANCEL that TearDown posts goes this way and ends the dialog.
        return win::Dialog::OnCommand(id, code, control);
    }
};

// The dialog runs modally on a thread of its own; the test's thread is the
// person in front of it.
class CheckListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        thread_ = std::thread([this] {
            dialog_.DoModal();
            // Set once DoModal has returned, also when no dialog could be made; TearDown stops
            // waiting on it.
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
                // Posted again at each poll until the dialog has ended. The handle is not cleared
                // when the window goes, and a post to a destroyed window merely fails.
                if (HWND window = dialog_.window.load()) {
                    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                }
                return ended_.load();
            },
            kDialogWaitMs);
        // The thread uses dialog_ and ended_, so it has to be over before the fixture's members
        // are destroyed.
        thread_.join();
    }

    // In the list's client coordinates, as ClickClient takes them.
    POINT BoxCentre(int index) {
        RECT box = dialog_.list.CheckBoxRect(index);
        return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    }
    POINT TextPoint(int index) {
        RECT item = desktop::ListItemRect(list_, index);
        // Far enough from the left edge to miss the box, so that a click here lands on the item
        // but toggles nothing.
        return POINT{item.left + 50, (item.top + item.bottom) / 2};
    }
    bool WaitForNotifications(int count) {
        // Equality, not "at least": a count that has already gone past the number fails when the
        // five seconds run out.
        return desktop::WaitFor([&] { return dialog_.notifications.load() == count; }, 5000);
    }
    // The message is answered on the dialog's thread, so this waits until that thread gets to it.
    int Caret() { return static_cast<int>(SendMessageW(list_, LB_GETCARETINDEX, 0, 0)); }

    // The darkest pixel of a rectangle of the list as it is on the screen.
    int DarkestIn(const RECT& area) {
        // Forces a fresh paint, so that the pixels show the list's present state and not that of
        // an earlier paint; the pause gives the paint time to arrive.
        RedrawWindow(list_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Sleep(100);
        HDC dc = GetDC(list_);
        // Starts at white, so an empty rectangle gives 255 and passes any "lighter than" check.
        int darkest = 255;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                COLORREF c = GetPixel(dc, x, y);
                // Weighted brightness from 0 to 255, the weights adding up to 100: black gives 0,
                // white 255 and pure red 255 * 30 / 100 = 76. GetPixel's CLR_INVALID, for a point
                // outside the clipping region, reads as white and so never counts as dark.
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

    CheckListDialog dialog_;
    std::atomic<bool> ended_{false};
    std::thread thread_;
    // Null until SetUp has seen the dialog's window; owned by the dialog.
    HWND list_ = nullptr;
};

TEST_F(CheckListBoxTest, ItemsStartUncheckedAndSetCheckIsSilent) {
    win::CheckListBox& list = dialog_.list;
    ASSERT_EQ(list.Count(), 4);
    // The items went straight to the control, so this also shows that the wrapper reads texts it
    // did not add itself.
    EXPECT_EQ(list.ItemText(2), kItems[2]);
    EXPECT_EQ(list.ItemText(9), "");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list.Check(i), BST_UNCHECKED) << i;
    EXPECT_EQ(list.CheckedCount(), 0);

    list.SetCheck(1, BST_CHECKED);
    list.SetCheck(3, BST_INDETERMINATE);  // any state but unchecked checks
    list.SetCheck(7, BST_CHECKED);        // out of range: nothing
    EXPECT_EQ(list.Check(1), BST_CHECKED);
    EXPECT_EQ(list.Check(3), BST_CHECKED);
    EXPECT_EQ(list.Check(-1), BST_UNCHECKED);
    // Items 1 and 3; the call for index 7 left no trace.
    EXPECT_EQ(list.CheckedCount(), 2);
    list.SetCheck(1, BST_UNCHECKED);
    EXPECT_EQ(list.CheckedCount(), 1);
    // Nothing can be waited for when nothing should come, so a stray notification gets a moment to
    // arrive before the count is read.
    Sleep(200);
    EXPECT_EQ(dialog_.notifications.load(), 0) << "only the user's changes notify";

    // Not a check box style, so it is refused.
    EXPECT_FALSE(list.SetCheckStyle(BS_PUSHBUTTON));
    RECT item = desktop::ListItemRect(list_, 0);
    EXPECT_GE(item.bottom - item.top, 15) << "the box and a pixel above and below it";
}

TEST_F(CheckListBoxTest, AClickOnTheBoxTogglesAndTellsTheParent) {
    // Items 0, 2 and 0 again are clicked, giving counts 1, 2 and 3 and leaving item 2 alone
    // checked. The click on item 2 in between keeps the two on item 0 from being taken as a double
    // click.
    ASSERT_TRUE(desktop::ClickClient(list_, BoxCentre(0)));
    // The click is handled on the dialog's thread, so the checks below must wait for its
    // notification.
    ASSERT_TRUE(WaitForNotifications(1));
    EXPECT_EQ(dialog_.list.Check(0), BST_CHECKED);
    EXPECT_EQ(dialog_.notifyingWindow.load(), list_);
    EXPECT_EQ(Caret(), 0);

    ASSERT_TRUE(desktop::ClickClient(list_, BoxCentre(2)));
    ASSERT_TRUE(WaitForNotifications(2));
    ASSERT_TRUE(desktop::ClickClient(list_, BoxCentre(0)));
    ASSERT_TRUE(WaitForNotifications(3));
    EXPECT_EQ(dialog_.list.Check(0), BST_UNCHECKED) << "a second click unchecks";
    EXPECT_EQ(dialog_.list.Check(2), BST_CHECKED);
    EXPECT_EQ(dialog_.list.CheckedCount(), 1);
}

TEST_F(CheckListBoxTest, AClickOnTheTextMovesTheCaretAndTheSpaceBarToggles) {
    ASSERT_TRUE(desktop::ClickClient(list_, TextPoint(2)));
    ASSERT_TRUE(desktop::WaitFor([&] { return Caret() == 2; }));
    // The caret has moved by now; the pause leaves room for a notification that should not follow.
    Sleep(200);
    EXPECT_EQ(dialog_.notifications.load(), 0);
    EXPECT_EQ(dialog_.list.CheckedCount(), 0) << "the text is no box";

    ASSERT_TRUE(desktop::PressKey("space"));
    ASSERT_TRUE(WaitForNotifications(1));
    EXPECT_EQ(dialog_.list.Check(2), BST_CHECKED);
    // A list box normally takes typed characters as a search for an item beginning with them,
    // which could move the caret.
    EXPECT_EQ(Caret(), 2) << "the space starts no search for an item";

    ASSERT_TRUE(desktop::PressKey("Down"));
    ASSERT_TRUE(desktop::WaitFor([&] { return Caret() == 3; })) << "the arrows move the caret";
    ASSERT_TRUE(desktop::PressKey("space"));
    // The count runs on from the first space, so 2 means one notification for each key press.
    ASSERT_TRUE(WaitForNotifications(2));
    EXPECT_EQ(dialog_.list.Check(3), BST_CHECKED);
    EXPECT_EQ(dialog_.list.CheckedCount(), 2);
}

TEST_F(CheckListBoxTest, ADoubleClickOnTheTextToggles) {
    POINT point = TextPoint(1);
    // Converted once, before both clicks: they must hit the same spot in quick succession for the
    // system to make a double click of them.
    ASSERT_TRUE(ClientToScreen(list_, &point));
    ASSERT_TRUE(desktop::ClickAt(point));
    ASSERT_TRUE(desktop::ClickAt(point));
    // One notification for two clicks: the first only selects, as a single click on the text does,
    // and the second toggles.
    ASSERT_TRUE(WaitForNotifications(1));
    EXPECT_EQ(dialog_.list.Check(1), BST_CHECKED);
}

TEST_F(CheckListBoxTest, TheManualStyleNotifiesButLeavesTheCheck) {
    ASSERT_TRUE(dialog_.list.SetCheckStyle(BS_CHECKBOX));
    ASSERT_TRUE(desktop::ClickClient(list_, BoxCentre(1)));
    ASSERT_TRUE(WaitForNotifications(1));
    // With BS_CHECKBOX the parent is told and the check is left for it to change.
    EXPECT_EQ(dialog_.list.Check(1), BST_UNCHECKED);
    ASSERT_TRUE(dialog_.list.SetCheckStyle(BS_AUTOCHECKBOX));
    // Another item than before, so that this click cannot pair with the last one into a double
    // click.
    ASSERT_TRUE(desktop::ClickClient(list_, BoxCentre(3)));
    // The count covers both styles: one from the manual click and one from this.
    ASSERT_TRUE(WaitForNotifications(2));
    EXPECT_EQ(dialog_.list.Check(3), BST_CHECKED);
}

TEST_F(CheckListBoxTest, ADisabledListIsGreyedAndTakesNoClicks) {
    RECT box = dialog_.list.CheckBoxRect(0);
    // Three pixels in from the corner, past the box's border.
    POINT inside{box.left + 3, box.top + 3};
    RECT item = desktop::ListItemRect(list_, 0);
    // Inside the focus rectangle.
    RECT text{box.right + 5, item.top + 1, item.right - 1, item.bottom - 1};
    EXPECT_EQ(PixelAt(inside), GetSysColor(COLOR_WINDOW)) << "an enabled box is white inside";
    // One dark pixel is enough here, while the disabled check below fails on a single one, so
    // leftover black text or a focus rectangle shows up there. The limits of 60 and 90 leave a gap
    // between the two looks.
    EXPECT_LT(DarkestIn(text), 60) << "enabled text is drawn in the window text colour";
    desktop::Screenshot(dialog_.window, "check_list_enabled");

    // From here each pixel read repaints the list first, so the greyed look is what gets measured.
    EnableWindow(list_, FALSE);
    EXPECT_EQ(PixelAt(inside), GetSysColor(COLOR_BTNFACE)) << "a disabled box is greyed inside";
    EXPECT_GT(DarkestIn(text), 90) << "disabled text is grey, and shows no focus";
    desktop::Screenshot(dialog_.window, "check_list_disabled");

    ASSERT_TRUE(desktop::ClickClient(list_, BoxCentre(0)));
    // Time for a wrong toggle or notification to happen before both are ruled out.
    Sleep(300);
    EXPECT_EQ(dialog_.notifications.load(), 0);
    EXPECT_EQ(dialog_.list.Check(0), BST_UNCHECKED);
}

}  // namespace

namespace {

// What a reader gets for an item, in the list's code page.
struct ItemView {
    std::string name;
    long role = 0;
    long state = 0;
    std::string action;
};

// Takes over the text and frees it, so the caller must not use it again.
std::string FromReader(BSTR text) {
    if (text == nullptr) return "<none>";
    // With -1 the length counts the closing null: two Hangul syllables take 4 bytes in code page
    // 949, so length is 5 and the last byte is cut off below. A failed conversion gives 0, which
    // the resize guards against.
    int length = WideCharToMultiByte(949, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(949, 0, text, -1, narrow.data(), length, nullptr, nullptr);
    narrow.resize(narrow.empty() ? 0 : narrow.size() - 1);
    SysFreeString(text);
    return narrow;
}

// Items count from 1; 0 is CHILDID_SELF, the list itself. A VT_I4 holds nothing that would need
// clearing.
VARIANT Child(long number) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = number;
    return child;
}

ItemView ViewOf(IAccessible& object, long child) {
    ItemView view;
    BSTR text = nullptr;
    if (SUCCEEDED(object.get_accName(Child(child), &text))) view.name = FromReader(text);
    VARIANT value;
    VariantInit(&value);
    // A role or state may also come as another type; only a number is taken, and otherwise the
    // field stays 0.
    if (SUCCEEDED(object.get_accRole(Child(child), &value)) && value.vt == VT_I4) {
        view.role = value.lVal;
    }
    VariantInit(&value);
    if (SUCCEEDED(object.get_accState(Child(child), &value)) && value.vt == VT_I4) {
        view.state = value.lVal;
    }
    // FromReader has freed the name, so the old pointer must not be left here for a call that sets
    // nothing.
    text = nullptr;
    if (SUCCEEDED(object.get_accDefaultAction(Child(child), &text))) {
        view.action = FromReader(text);
    }
    return view;
}

// The state-change events of this process, as a reader's hook sees them.
struct EventRecord {
    HWND window;
    LONG object;
    LONG child;
};
// Global because the hook's callback gets no pointer of the caller's. It needs no lock:
// out-of-context events are delivered on the thread that set the hook, here the test's, while it
// handles its messages.
std::vector<EventRecord> recordedEvents;

void CALLBACK RecordEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                          DWORD) {
    recordedEvents.push_back({window, object, child});
}

class CheckListReader : public CheckListBoxTest {
protected:
    void SetUp() override {
        CheckListBoxTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this the
        // code below would go on with no list.
        if (HasFatalFailure()) return;
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // The vector outlives each test, so events of the one before are dropped.
        recordedEvents.clear();
        // Just the state-change event, from this process but from any of its threads, since the
        // dialog runs on another one than the test.
        hook_ = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE, nullptr,
                                RecordEvent, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(hook_, nullptr);
        ASSERT_EQ(AccessibleObjectFromWindow(list_, OBJID_CLIENT, IID_IAccessible,
                                             reinterpret_cast<void**>(&object_)),
                  S_OK);
        ASSERT_NE(object_, nullptr);
    }
    void TearDown() override {
        // Released before COM is closed on this thread and while the dialog still runs.
        if (object_ != nullptr) object_->Release();
        if (hook_ != nullptr) UnhookWinEvent(hook_);
        CoUninitialize();
        CheckListBoxTest::TearDown();
    }

    // Waits until the events for the item (child number) have come.
    bool WaitForEvents(std::size_t count) {
        // Counts every recorded event, whichever item it names, and is content with more than
        // asked; tests check the child and the exact size themselves.
        return desktop::WaitFor([&] { return recordedEvents.size() >= count; }, 5000);
    }

    HWINEVENTHOOK hook_ = nullptr;
    IAccessible* object_ = nullptr;
};

// The action's name says what it would do next, so an unchecked item offers kCheck and a checked
// one kUncheck.
constexpr char kCheck[] = "선택";
constexpr char kUncheck[] = "선택 해제";

TEST_F(CheckListReader, EachItemIsACheckButtonWithItsNameAndState) {
    long count = 0;
    ASSERT_EQ(object_->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 4);
    for (long child = 1; child <= 4; ++child) {
        ItemView view = ViewOf(*object_, child);
        EXPECT_EQ(view.name, kItems[child - 1]) << child;
        EXPECT_EQ(view.role, ROLE_SYSTEM_CHECKBUTTON) << child;
        // Neither bit may be set; other state bits, such as focus, are left out of the comparison.
        EXPECT_EQ(view.state & (STATE_SYSTEM_CHECKED | STATE_SYSTEM_UNAVAILABLE), 0) << child;
        EXPECT_EQ(view.action, kCheck) << child;
    }
    EXPECT_EQ(ViewOf(*object_, CHILDID_SELF).role, ROLE_SYSTEM_LIST) << "the list itself";

    dialog_.list.SetCheck(1, BST_CHECKED);
    ASSERT_TRUE(WaitForEvents(1)) << "a check changed by the program is announced too";
    ASSERT_EQ(recordedEvents.size(), 1u);
    EXPECT_EQ(recordedEvents[0].window, list_);
    EXPECT_EQ(recordedEvents[0].object, OBJID_CLIENT);
    // Index 1 in the list is child 2 for a reader.
    EXPECT_EQ(recordedEvents[0].child, 2);
    ItemView checked = ViewOf(*object_, 2);
    EXPECT_NE(checked.state & STATE_SYSTEM_CHECKED, 0);
    EXPECT_EQ(checked.action, kUncheck);
    EXPECT_EQ(ViewOf(*object_, 1).state & STATE_SYSTEM_CHECKED, 0) << "its neighbour stays";

    dialog_.list.SetCheck(1, BST_CHECKED);
    // Of these two calls only this one changes the item, so with the first check above the total
    // is two events.
    dialog_.list.SetCheck(1, BST_UNCHECKED);
    ASSERT_TRUE(WaitForEvents(2));
    // The wait ends at two events; a third, wrong one would still need messages handled to be
    // recorded.
    desktop::PumpMessages(200);
    EXPECT_EQ(recordedEvents.size(), 2u) << "checking a checked item changes no state";
    EXPECT_EQ(ViewOf(*object_, 2).state & STATE_SYSTEM_CHECKED, 0);
}

TEST_F(CheckListReader, TheDefaultActionDoesWhatAClickOnTheBoxDoes) {
    // Child 3 is index 2.
    ASSERT_EQ(object_->accDoDefaultAction(Child(3)), S_OK);
    ASSERT_TRUE(WaitForNotifications(1)) << "the parent hears of it as of a click";
    EXPECT_EQ(dialog_.list.Check(2), BST_CHECKED);
    EXPECT_EQ(dialog_.notifyingWindow.load(), list_);
    ASSERT_TRUE(WaitForEvents(1));
    EXPECT_EQ(recordedEvents[0].child, 3);
    EXPECT_NE(ViewOf(*object_, 3).state & STATE_SYSTEM_CHECKED, 0);

    ASSERT_EQ(object_->accDoDefaultAction(Child(3)), S_OK);
    ASSERT_TRUE(WaitForNotifications(2));
    EXPECT_EQ(dialog_.list.Check(2), BST_UNCHECKED) << "a second time unchecks";
    EXPECT_EQ(ViewOf(*object_, 3).action, kCheck);

    // Child 9 lies beyond the four items; which error comes back is left open.
    EXPECT_NE(object_->accDoDefaultAction(Child(9)), S_OK) << "no such item";
    EXPECT_EQ(dialog_.list.CheckedCount(), 0);
}

TEST_F(CheckListReader, ADisabledListsItemsAreUnavailableAndKeepTheirChecks) {
    // Checked before the list is disabled, so that both a checked and an unchecked item are tried
    // below.
    dialog_.list.SetCheck(0, BST_CHECKED);
    EnableWindow(list_, FALSE);
    for (long child = 1; child <= 4; ++child) {
        EXPECT_NE(ViewOf(*object_, child).state & STATE_SYSTEM_UNAVAILABLE, 0) << child;
    }
    EXPECT_NE(ViewOf(*object_, 1).state & STATE_SYSTEM_CHECKED, 0);
    // Refused for both, so the action can neither uncheck item 0 nor check item 1.
    EXPECT_NE(object_->accDoDefaultAction(Child(1)), S_OK);
    EXPECT_NE(object_->accDoDefaultAction(Child(2)), S_OK);
    // Leaves time for a late change or notification before the three checks that rule them out.
    desktop::PumpMessages(200);
    EXPECT_EQ(dialog_.list.Check(0), BST_CHECKED);
    EXPECT_EQ(dialog_.list.Check(1), BST_UNCHECKED);
    EXPECT_EQ(dialog_.notifications.load(), 0);
}

TEST_F(CheckListReader, TheFocusedItemIsTheOneWithTheCaret) {
    // A real click gives the list the keyboard focus as well as moving the caret; the focused
    // state below needs both.
    ASSERT_TRUE(desktop::ClickClient(list_, TextPoint(2)));
    ASSERT_TRUE(desktop::WaitFor([&] { return Caret() == 2; }));
    VARIANT focus;
    VariantInit(&focus);
    ASSERT_EQ(object_->get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.vt, VT_I4);
    // The caret's index 2, as a child number.
    EXPECT_EQ(focus.lVal, 3);
    EXPECT_NE(ViewOf(*object_, 3).state & STATE_SYSTEM_FOCUSED, 0);
    EXPECT_EQ(ViewOf(*object_, 1).state & STATE_SYSTEM_FOCUSED, 0);
}

}  // namespace
