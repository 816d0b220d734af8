// win::Dialog on real windows: the binding in WM_INITDIALOG, the routing of
// commands, data exchange, modeless children and failures.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "tests/win/dialogs/test_dialogs.h"
#include "win/application.h"
#include "win/control.h"
#include "win/data_exchange.h"
#include "win/dialog.h"

namespace {

// Messages from WM_APP up are left to applications, so this one does not collide with those of the
// system.
constexpr UINT kRunScript = WM_APP + 1;

// A modal test dialog that runs a script once it is up: OnInitDialog posts
// kRunScript to itself, so the script runs inside the modal loop.
class ScriptedDialog : public win::Dialog {
public:
    explicit ScriptedDialog(int templateId = IDD_TEST_MODAL) : win::Dialog(templateId) {}

    std::function<void(ScriptedDialog&)> onInit;
    std::function<void(ScriptedDialog&)> script;
    std::function<void(win::DataExchange&)> exchange;
    std::function<bool(int id, int code)> onCommand;
    // Kinds of control that asked for colours while painting. A set, because repaints ask again
    // for the same kind.
    std::set<int> colourKinds;
    HWND handleDuringInit = nullptr;

protected:
    bool OnInitDialog() override {
        // Taken before the base class runs, to show that the object is bound to its window by the
        // time OnInitDialog is called.
        handleDuringInit = Handle();
        win::Dialog::OnInitDialog();
        if (onInit) onInit(*this);
        // Posted, not sent: a sent message would run the script right here, before initialisation
        // is over and the modal loop has begun.
        PostMessageA(Handle(), kRunScript, 0, 0);
        return true;
    }
    void DoDataExchange(win::DataExchange& dx) override {
        if (exchange) exchange(dx);
    }
    bool OnCommand(int id, int code, HWND control) override {
        // A hook that returns true ends the routing here; on false the base class gets the
        // command, which is how OK and Cancel still end the dialog.
        if (onCommand && onCommand(id, code)) return true;
        return win::Dialog::OnCommand(id, code, control);
    }
    HBRUSH OnCtlColor(HDC, HWND, int kind) override {
        colourKinds.insert(kind);
        return nullptr;
    }
    INT_PTR OnMessage(UINT message, WPARAM, LPARAM) override {
        if (message != kRunScript) return FALSE;
        if (script) script(*this);
        return TRUE;
    }
};

// Ends any dialog of this thread that a failing case would leave running.
struct Watchdog {
    // A timer without a window gets its id from the system, and its callback runs when a message
    // loop dispatches it. The modal loop of DoModal does so, which lets Fire end a dialog that
    // hangs for ten seconds.
    Watchdog() { timer = SetTimer(nullptr, 0, 10000, Fire); }
    ~Watchdog() { KillTimer(nullptr, timer); }
    static void CALLBACK Fire(HWND, UINT, UINT_PTR, DWORD) {
        HWND active = GetActiveWindow();
        // None of the tests expects -2, so a comparison with the result of DoModal fails when the
        // watchdog had to step in.
        if (active != nullptr) EndDialog(active, -2);
    }
    UINT_PTR timer;
};

TEST(Dialog, ModalRunBindsTheWindowAndReturnsTheEndResult) {
    Watchdog watchdog;
    ScriptedDialog dialog;
    HWND edit = nullptr;
    // Starts as a non-null dummy, so the check for null below passes only if Item really returned
    // null.
    HWND missing = reinterpret_cast<HWND>(1);
    dialog.script = [&](ScriptedDialog& d) {
        edit = d.Item(IDC_TEST_EDIT);
        missing = d.Item(4242);
        d.End(77);
    };
    EXPECT_EQ(dialog.DoModal(), 77);
    EXPECT_NE(dialog.handleDuringInit, nullptr);
    EXPECT_NE(edit, nullptr);
    EXPECT_FALSE(IsWindow(edit)) << "the edit control went with its dialog";
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(dialog.Handle(), nullptr);
}

TEST(Dialog, CommandsAndKeysEndTheRunAsADialogDoes) {
    struct Case {
        const char* name;
        std::function<void(ScriptedDialog&)> send;
        INT_PTR result;
    };
    const Case cases[] = {
        {"IDOK command", [](ScriptedDialog& d) { PostMessageA(d.Handle(), WM_COMMAND, IDOK, 0); },
         IDOK},
        {"IDCANCEL command",
         [](ScriptedDialog& d) { PostMessageA(d.Handle(), WM_COMMAND, IDCANCEL, 0); }, IDCANCEL},
        {"close box", [](ScriptedDialog& d) { PostMessageA(d.Handle(), WM_CLOSE, 0, 0); },
         IDCANCEL},
        {"close command",
         [](ScriptedDialog& d) { PostMessageA(d.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL},
        {"Escape key in the edit control",
         [](ScriptedDialog& d) {
             // Posted so that the key passes through the modal loop, where dialog key handling
             // turns Escape into IDCANCEL; sent directly to the control it would bypass the loop.
             // The low word of the last argument is the repeat count, 1, and the byte above it the
             // scan code.
             PostMessageA(d.Item(IDC_TEST_EDIT), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
         },
         IDCANCEL},
        {"Enter key in the edit control with no default button",
         [](ScriptedDialog& d) {
             PostMessageA(d.Item(IDC_TEST_EDIT), WM_KEYDOWN, VK_RETURN, 0x001C0001);
         },
         IDOK},
        {"a click on the Cancel button",
         [](ScriptedDialog& d) { SendMessageA(d.Item(IDCANCEL), BM_CLICK, 0, 0); }, IDCANCEL},
    };
    // Each case has its own dialog and watchdog, so the ten seconds start afresh.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Watchdog watchdog;
        ScriptedDialog dialog;
        // The key cases need the focus in the edit control, and it must be there before the script
        // posts the key.
        dialog.onInit = [](ScriptedDialog& d) { SetFocus(d.Item(IDC_TEST_EDIT)); };
        dialog.script = test.send;
        EXPECT_EQ(dialog.DoModal(), test.result);
    }
}

TEST(Dialog, OwnCommandsReachOnCommand) {
    Watchdog watchdog;
    ScriptedDialog dialog;
    int clicked = 0;
    dialog.onCommand = [&](int id, int code) {
        // Other commands are passed on, among them the IDCANCEL posted below, which the base class
        // needs to end the dialog.
        if (id != IDC_TEST_BUTTON || code != BN_CLICKED) return false;
        ++clicked;
        PostMessageA(dialog.Handle(), WM_COMMAND, IDCANCEL, 0);
        return true;
    };
    dialog.script = [](ScriptedDialog& d) {
        // BM_CLICK makes the button send BN_CLICKED to its parent, so onCommand has run by the
        // time this returns.
        SendMessageA(d.Item(IDC_TEST_BUTTON), BM_CLICK, 0, 0);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(clicked, 1);
}

TEST(Dialog, DataGoesToTheControlsAtStartAndComesBackOnOk) {
    Watchdog watchdog;
    ScriptedDialog dialog;
    std::string text = "처음 글";
    int check = BST_CHECKED;
    win::Static label;
    // The same function serves both directions: it fills the controls at the start and reads them
    // back on OK. The variables are captured by reference and must outlive the run.
    dialog.exchange = [&](win::DataExchange& dx) {
        dx.Text(IDC_TEST_EDIT, text);
        dx.Check(IDC_TEST_CHECK, check);
        dx.Attach(IDC_TEST_STATIC, label);
    };
    std::string shownText;
    LRESULT shownCheck = -1;
    bool labelBound = false;
    std::string labelText;
    dialog.script = [&](ScriptedDialog& d) {
        // What the controls show is read before the script changes them, which separates the way
        // in from the way out.
        shownText = win::WindowText(d.Item(IDC_TEST_EDIT));
        shownCheck = SendMessageA(d.Item(IDC_TEST_CHECK), BM_GETCHECK, 0, 0);
        labelBound = label.Handle() == d.Item(IDC_TEST_STATIC);
        labelText = label.Text();
        SetWindowTextA(d.Item(IDC_TEST_EDIT), "바뀐 글");
        // The box starts checked, so one click leaves it unchecked, and that is the value expected
        // back in check.
        SendMessageA(d.Item(IDC_TEST_CHECK), BM_CLICK, 0, 0);
        PostMessageA(d.Handle(), WM_COMMAND, IDOK, 0);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shownText, "처음 글");
    EXPECT_EQ(shownCheck, BST_CHECKED);
    EXPECT_TRUE(labelBound);
    EXPECT_EQ(labelText, "글자");
    EXPECT_EQ(text, "바뀐 글");
    EXPECT_EQ(check, BST_UNCHECKED);
}

TEST(Dialog, CancelTakesNoDataBack) {
    Watchdog watchdog;
    ScriptedDialog dialog;
    std::string text = "그대로";
    dialog.exchange = [&](win::DataExchange& dx) { dx.Text(IDC_TEST_EDIT, text); };
    dialog.script = [](ScriptedDialog& d) {
        // The control's text does change; the variable must keep its old value because Cancel
        // skips the way back.
        SetWindowTextA(d.Item(IDC_TEST_EDIT), "바뀐 글");
        PostMessageA(d.Handle(), WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(text, "그대로");
}

TEST(Dialog, ColourRequestsReachOnCtlColor) {
    Watchdog watchdog;
    ScriptedDialog dialog;
    dialog.script = [](ScriptedDialog& d) {
        ShowWindow(d.Handle(), SW_SHOW);
        // Painting is what triggers the colour requests. RDW_UPDATENOW makes it happen before End,
        // and RDW_ALLCHILDREN includes the static and edit controls.
        RedrawWindow(d.Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        d.End(0);
    };
    dialog.DoModal();
    EXPECT_EQ(dialog.colourKinds.count(CTLCOLOR_DLG), 1u);
    EXPECT_EQ(dialog.colourKinds.count(CTLCOLOR_STATIC), 1u);
    EXPECT_EQ(dialog.colourKinds.count(CTLCOLOR_EDIT), 1u);
}

TEST(Dialog, ModelessChildLivesInItsParentUntilEndOrItsObjectGoes) {
    Watchdog watchdog;
    ScriptedDialog parent;
    win::Dialog ended(IDD_TEST_CHILD);
    HWND endedWindow = nullptr;
    HWND endedParent = nullptr;
    std::string childText;
    HWND droppedWindow = nullptr;
    // Starts as true, so a script that stops early fails the check at the end.
    bool droppedWindowAlive = true;
    parent.script = [&](ScriptedDialog& d) {
        // A failed ASSERT returns from this lambda alone, not from the test. The parent's End is
        // then skipped and the watchdog has to close the dialog.
        ASSERT_TRUE(ended.Create(d.Handle()));
        endedWindow = ended.Handle();
        endedParent = GetParent(endedWindow);
        childText = win::WindowText(ended.Item(IDC_TEST_CHILD_TEXT));
        ended.End(5);
        {
            // Here the parent is given to the constructor, where the first child got it through
            // Create. The inner block ends the object's life while the parent still runs.
            win::Dialog dropped(IDD_TEST_CHILD, d.Handle());
            ASSERT_TRUE(dropped.Create());
            droppedWindow = dropped.Handle();
        }
        // Asked before the parent ends, as the parent would take its children with it and hide
        // what the destructor did.
        droppedWindowAlive = IsWindow(droppedWindow) != FALSE;
        d.End(0);
    };
    parent.DoModal();
    EXPECT_EQ(endedParent, parent.handleDuringInit);
    EXPECT_EQ(childText, "아이");
    EXPECT_FALSE(IsWindow(endedWindow)) << "End destroys a modeless dialog";
    EXPECT_EQ(ended.Handle(), nullptr);
    EXPECT_NE(droppedWindow, nullptr);
    EXPECT_FALSE(droppedWindowAlive) << "a dialog object takes its window with it";
}

TEST(Dialog, MissingTemplateFails) {
    win::Dialog modal(IDD_TEST_MISSING);
    EXPECT_EQ(modal.DoModal(), -1);
    win::Dialog modeless(IDD_TEST_MISSING);
    EXPECT_FALSE(modeless.Create());
    EXPECT_EQ(modeless.Handle(), nullptr);
}

class RecordingApplication : public win::Application {
public:
    bool OnCommand(int id) override {
        commands.push_back(id);
        // Records whatever arrives but claims just the help command, so the test covers a command
        // the application handles and one it leaves.
        return id == win::kHelpCommand;
    }
    std::vector<int> commands;

protected:
    bool InitInstance() override { return false; }
};

TEST(Dialog, CommandsTheMainWindowLeavesGoToTheApplication) {
    RecordingApplication application;
    ASSERT_EQ(win::Application::Current(), &application);
    for (bool main : {true, false}) {
        SCOPED_TRACE(main ? "main window" : "other window");
        Watchdog watchdog;
        // Both rounds share one application, so the ids of the first must be cleared.
        application.commands.clear();
        ScriptedDialog dialog;
        // The second round sets no main window, and its expected list stays empty: commands of
        // another dialog do not reach the application.
        if (main) application.SetMainWindow(&dialog);
        dialog.script = [](ScriptedDialog& d) {
            // Sent, not posted, so both commands are fully routed before End is called.
            SendMessageA(d.Handle(), WM_COMMAND, win::kHelpCommand, 0);
            SendMessageA(d.Handle(), WM_COMMAND, IDC_TEST_BUTTON, 0);
            d.End(0);
        };
        dialog.DoModal();
        std::vector<int> expected;
        if (main) expected = {win::kHelpCommand, IDC_TEST_BUTTON};
        EXPECT_EQ(application.commands, expected);
        EXPECT_EQ(application.MainWindow(), nullptr) << "the main window unbinds when it goes";
    }
}

}  // namespace
