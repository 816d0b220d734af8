// win::Application: a start-up that returns false ends at once; a modeless
// main window keeps the message loop until it goes. And the common controls.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "tests/win/dialogs/test_dialogs.h"
#include "win/application.h"
#include "win/common_controls.h"
#include "win/dialog.h"

namespace {

void CALLBACK GiveUp(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); }

class TestApplication : public win::Application {
public:
    bool keepLoop = false;
    int starts = 0;
    win::Dialog mainDialog{IDD_TEST_MODELESS};

protected:
    bool InitInstance() override {
        ++starts;
        if (!keepLoop) return false;
        if (!mainDialog.Create()) return false;
        SetMainWindow(&mainDialog);
        // The dialog's own Cancel destroys it, which must end the loop. Should
        // it not, the timer ends the loop with another code.
        PostMessageA(mainDialog.Handle(), WM_COMMAND, IDCANCEL, 0);
        SetTimer(nullptr, 0, 10000, GiveUp);
        return true;
    }
};

TEST(Application, StartUpThatReturnsFalseEndsWithoutALoop) {
    TestApplication application;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    EXPECT_EQ(application.Run(instance), 0);
    EXPECT_EQ(application.starts, 1);
    EXPECT_EQ(application.Instance(), instance);
}

TEST(Application, ModelessMainWindowEndsTheLoopWhenItGoes) {
    TestApplication application;
    application.keepLoop = true;
    EXPECT_EQ(application.Run(GetModuleHandleA(nullptr)), 0);
    EXPECT_EQ(application.mainDialog.Handle(), nullptr);
    EXPECT_EQ(application.MainWindow(), nullptr);
}

TEST(CommonControls, RegistersTheProgressBar) {
    win::Module module = win::LoadCommonControls(ICC_PROGRESS_CLASS);
    ASSERT_TRUE(module.Valid());
    HWND bar = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_POPUP, 0, 0, 100, 10, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(bar, nullptr);
    SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 40));
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 40);
    DestroyWindow(bar);
}

}  // namespace
