// win::SubclassedControl: a dialog item's messages reach the object first, the
// rest reach the control, owner drawing is reflected, and the binding ends with
// the window, with Detach or with the object.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "tests/win/dialogs/test_dialogs.h"
#include "win/data_exchange.h"
#include "win/dialog.h"
#include "win/subclassed_control.h"

namespace {

// Lies in the WM_APP range, which system controls leave alone, so getting kAnswer back shows that
// the object saw the message before the static did.
constexpr UINT kAsk = WM_APP + 7;
constexpr LRESULT kAnswer = 1234;

// Covers the ways an override can treat a message: it answers kAsk itself, counts WM_SETTEXT and
// lets it go on, and takes the reflected WM_DRAWITEM for good. The counters are public so that a
// test can read them once the modal run is over.
class CountingControl : public win::SubclassedControl {
public:
    int setTexts = 0;
    int drawItems = 0;
    UINT drawnId = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case kAsk:
                return kAnswer;
            // Counted, then passed on: the break leads to CallOriginal, without which the static
            // would not store its text.
            case WM_SETTEXT:
                ++setTexts;
                break;
            case win::ReflectedMessage(WM_DRAWITEM):
                ++drawItems;
                // The structure belongs to the sender of the message, so the ID is copied out
                // rather than the pointer kept.
                drawnId = reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->CtlID;
                return TRUE;
        }
        return CallOriginal(message, wParam, lParam);
    }
};

// Runs a script inside a modal run of the test dialog, then ends it.
class HostDialog : public win::Dialog {
public:
    HostDialog() : win::Dialog(IDD_TEST_MODAL) {}
    std::function<void(win::DataExchange&)> exchange;
    std::function<void(HostDialog&)> script;

protected:
    bool OnInitDialog() override {
        // The base call runs UpdateData(false) and with it the exchange function, so wrappers are
        // attached by the time the script looks at them.
        win::Dialog::OnInitDialog();
        if (script) script(*this);
        // EndDialog marks the modal run as over; the window lives until this handler has returned
        // and is gone when DoModal returns.
        End(0);
        return true;
    }
    void DoDataExchange(win::DataExchange& dx) override {
        if (exchange) exchange(dx);
    }
};

TEST(SubclassedControl, SeesMessagesFirstAndPassesTheRestOn) {
    CountingControl label;
    HostDialog dialog;
    dialog.exchange = [&](win::DataExchange& dx) { dx.Attach(IDC_TEST_STATIC, label); };
    LRESULT answer = 0;
    std::string text;
    bool found = false;
    dialog.script = [&](HostDialog& d) {
        HWND window = d.Item(IDC_TEST_STATIC);
        found = win::SubclassedControl::FromHandle(window) == &label;
        answer = SendMessageA(window, kAsk, 0, 0);
        // WM_SETTEXT is handled before this call returns, so both the count and the text can be
        // read straight after it.
        SetWindowTextA(window, "새 글");
        text = win::WindowText(window);
    };
    dialog.DoModal();
    EXPECT_TRUE(found);
    EXPECT_EQ(answer, kAnswer);
    EXPECT_EQ(label.setTexts, 1);
    EXPECT_EQ(text, "새 글") << "the static's own procedure still keeps its text";
}

TEST(SubclassedControl, OwnerDrawingIsReflectedToTheControl) {
    CountingControl button;
    HostDialog dialog;
    dialog.exchange = [&](win::DataExchange& dx) { dx.Attach(IDC_TEST_OWNER_DRAWN, button); };
    dialog.script = [&](HostDialog& d) {
        // During WM_INITDIALOG the dialog is still hidden, and a hidden button would get no
        // WM_PAINT and so send no WM_DRAWITEM.
        ShowWindow(d.Handle(), SW_SHOW);
        // RDW_UPDATENOW paints before the call returns; a plain invalidation would wait for a
        // message loop that ends right after the script.
        RedrawWindow(d.Item(IDC_TEST_OWNER_DRAWN), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_UPDATENOW);
    };
    dialog.DoModal();
    // Showing the dialog may draw the button as well, so the exact count is left open.
    EXPECT_GE(button.drawItems, 1);
    EXPECT_EQ(button.drawnId, static_cast<UINT>(IDC_TEST_OWNER_DRAWN));
}

TEST(SubclassedControl, BindingEndsWithDetachTheObjectOrTheWindow) {
    // Declared outside the script so that it outlives the window, unlike the two objects that end
    // inside it.
    CountingControl kept;
    HWND keptWindow = nullptr;
    WNDPROC before = nullptr;
    WNDPROC afterDetach = nullptr;
    WNDPROC afterObjectWent = nullptr;
    bool unboundAfterDetach = false;
    // Starts at a value no count can have, so the check for 0 fails if the script never ran.
    int countedAfterDetach = -1;
    HostDialog dialog;
    dialog.script = [&](HostDialog& d) {
        HWND edit = d.Item(IDC_TEST_EDIT);
        before = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_WNDPROC));
        {
            CountingControl detached;
            detached.Attach(edit);
            detached.Detach();
            afterDetach = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_WNDPROC));
            unboundAfterDetach = win::SubclassedControl::FromHandle(edit) == nullptr;
            SetWindowTextA(edit, "x");
            countedAfterDetach = detached.setTexts;
        }
        {
            // Goes out of scope while still attached: its destructor has to put the edit's
            // procedure back.
            CountingControl dropped;
            dropped.Attach(edit);
        }
        afterObjectWent = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_WNDPROC));
        keptWindow = d.Item(IDC_TEST_STATIC);
        kept.Attach(keptWindow);
    };
    dialog.DoModal();
    EXPECT_EQ(afterDetach, before);
    EXPECT_TRUE(unboundAfterDetach);
    EXPECT_EQ(countedAfterDetach, 0);
    EXPECT_EQ(afterObjectWent, before);
    EXPECT_FALSE(IsWindow(keptWindow));
    EXPECT_EQ(kept.Handle(), nullptr) << "the window's end unbinds the object";
}

TEST(SubclassedControl, OneWindowTakesOneObject) {
    CountingControl first;
    CountingControl second;
    // Starts true, so the test also fails when the script stops before the second Attach.
    bool secondBound = true;
    HostDialog dialog;
    dialog.script = [&](HostDialog& d) {
        // A failed ASSERT leaves just this lambda; OnInitDialog still goes on to End(0), so the
        // modal run finishes.
        ASSERT_TRUE(first.Attach(d.Item(IDC_TEST_STATIC)));
        secondBound = second.Attach(d.Item(IDC_TEST_STATIC));
    };
    dialog.DoModal();
    EXPECT_FALSE(secondBound);
    EXPECT_EQ(second.Handle(), nullptr);
}

}  // namespace
