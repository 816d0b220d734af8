// The wizard of the program run inside the test process, on a thread of its
// own, driven as in the other end-to-end tests: here the test also sees the
// modal run's result, the catalogue the pages marked, through a hook on the
// wizard's thread the moment the removal page's window has gone, and through
// the system's accessibility library what a screen reader hears of each control.
//
// The removal page starts its own program to unregister each module, which is
// this test program here: it answers that private argument as the program's
// entry point does (main below), and runs its tests otherwise.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>
#include <oleacc.h>

#include <atomic>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "app/wizard_app.h"
#include "app/wizard_frame.h"
#include "components/catalogue.h"
#include "components/process_flags.h"
#include "components/unregistration_helper.h"
#include "resources/resource_ids.h"
#include "tests/support/desktop.h"
#include "tests/program/end_to_end/installed_set.h"
#include "tests/program/end_to_end/wizard_process.h"
#include "tests/program/end_to_end/wizard_steps.h"
#include "tests/support/removal_harness.h"
#include "tests/support/paths.h"
#include "tests/support/window_pixels.h"
#include "win/common_controls.h"

namespace {

using e2e::Page;

// Returned by Result when the run has not ended in time. The results the tests expect are 0, IDOK
// (1) and IDCANCEL (2), so a run that hangs fails the comparison and is not mistaken for an
// answer.
constexpr int kStillRunning = -1000;

// What the hook on the wizard's thread saw when the removal page's window had
// handled its WM_DESTROY: whether the worker's thread had ended by then.
std::atomic<HANDLE> g_worker{nullptr};
// Counts destroyed removal pages. The closing test expects exactly 1, which also proves that the
// hook was in place and recognised the page.
std::atomic<int> g_pageDestroyed{0};
std::atomic<int> g_workerEndedBeforePage{0};

// The class name alone would match other dialogs too, so the progress control decides. GetDlgItem
// looks at direct children, so a frame that merely contains the page does not match.
bool IsRemovalPage(HWND window) {
    return desktop::ClassName(window) == "#32770" && GetDlgItem(window, IDC_PROGRESS) != nullptr;
}

// This kind of hook is called after the window procedure has returned, so whatever the page does
// in its WM_DESTROY handler is already done. Child windows still exist at that point, which is why
// IsRemovalPage can still find the progress control.
LRESULT CALLBACK AfterWindowProcedure(int code, WPARAM wParam, LPARAM lParam) {
    auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_DESTROY && IsRemovalPage(call->hwnd)) {
        HANDLE worker = g_worker.load();
        // The timeout of 0 only asks whether the thread has ended and never holds up the wizard.
        // Without a worker handle the answer is 0, so a test that never found the worker cannot
        // pass by accident.
        g_workerEndedBeforePage =
            worker != nullptr && WaitForSingleObject(worker, 0) == WAIT_OBJECT_0 ? 1 : 0;
        ++g_pageDestroyed;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The application's wizard, run modally on a thread of its own, with the
// hook above on that thread.
class WizardThread {
public:
    WizardThread()
        : thread_([this] {
              // Set inside the new thread, because GetCurrentThreadId must name the wizard's
              // thread and not the test's, and before the wizard runs, so that no page is missed.
              // A hook on a thread of the same process needs no module handle.
              HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROCRET, AfterWindowProcedure, nullptr,
                                             GetCurrentThreadId());
              app::WizardApp application;
              result_ = application.RunWizard();
              if (hook != nullptr) UnhookWindowsHookEx(hook);
              // Set after result_, so whoever sees done_ as true also reads the final result.
              done_ = true;
          }) {}

    ~WizardThread() {
        // A test that gave up early still ends the run, so that the thread can be joined.
        if (!done_) {
            wizard_.Watch(1000);
            if (HWND frame = wizard_.Frame()) {
                PostMessageW(frame, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            }
        }
        // Blocks until the modal run has returned. A std::thread destroyed without being joined
        // would end the whole test process.
        thread_.join();
    }

    e2e::WizardProcess& Wizard() { return wizard_; }

    // Can be called again after a timeout, since it only waits and reads. The result comes from
    // result_ once done_ is set, otherwise it is kStillRunning.
    int Result(DWORD timeoutMs = 30000) {
        desktop::WaitFor([this] { return done_.load(); }, timeoutMs);
        return done_ ? result_.load() : kStillRunning;
    }

private:
    e2e::WizardProcess wizard_;
    std::atomic<bool> done_{false};
    std::atomic<int> result_{kStillRunning};
    // Must stay the last member: the thread starts in the constructor and uses done_ and result_
    // at once, so these have to be constructed before it.
    std::thread thread_;
};

class InProcessRun : public ::testing::Test {
protected:
    // The wizard runs in the test's own process, so the component state and the hook's counters
    // outlive a test and have to be put back before the next one.
    void SetUp() override {
        commonControls_ = win::LoadCommonControls(ICC_PROGRESS_CLASS);
        removal_tests::ResetComponentState();
        components::componentsScanned = 0;
        g_worker = nullptr;
        g_pageDestroyed = 0;
        g_workerEndedBeforePage = 0;
        installed_set::RemoveAll();
        witness_ = testing_support::TestFolder() + "\\e2e_in_process_witness.txt";
        removal_tests::UseWitnessFile(witness_);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the delay would otherwise carry over
        // into later tests.
        SetEnvironmentVariableA("HOXA_FIXTURE_SLEEP_MS", nullptr);
        // The exchange takes the handle out of the global before closing it, so the hook cannot
        // pick up a closed handle.
        if (HANDLE worker = g_worker.exchange(nullptr)) CloseHandle(worker);
        installed_set::RemoveAll();
        DeleteFileA(witness_.c_str());
    }

    win::Module commonControls_;
    std::string witness_;
};

// Each poll stores what it found in box, so the window that ended the wait is the one returned. It
// is null when no message box came in time.
HWND WaitForMessageBox(const e2e::WizardProcess& wizard) {
    HWND box = nullptr;
    desktop::WaitFor([&] { return (box = wizard.MessageBoxWindow()) != nullptr; });
    return box;
}

TEST_F(InProcessRun, DecliningToCloseTheBrowserEndsWithResultZero) {
    std::string failure;
    ASSERT_TRUE(installed_set::Install(installed_set::DemoSet(), &failure)) << failure;
    e2e::BrowserStandIn browser;
    ASSERT_TRUE(browser.Start());
    WizardThread run;
    e2e::WizardProcess& wizard = run.Wizard();
    ASSERT_TRUE(wizard.Watch());
    ASSERT_TRUE(e2e::GoToSelectionPage(wizard));

    // Entries as a list showing versions would hold them: " (Version :" and
    // what follows is not part of the name; a marker at the start, or after a
    // single character, is.
    HWND list = e2e::CheckList(wizard);
    for (const char* text :
         {"Hoxa 툴바 (Version : 1.0.0.1)", "(Version : 2)Hoxa 자동 업데이트", "H(Version : 3)"}) {
        LRESULT index = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        // Item data 1 marks the entry as checked. The toolbar's slot is expected among the picks
        // below although its box is never clicked.
        SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(index), 1);
    }
    ASSERT_TRUE(e2e::ClickEntryBox(wizard, 0));
    ASSERT_TRUE(desktop::Click(wizard.Button(IDC_NEXT)));
    HWND box = WaitForMessageBox(wizard);
    ASSERT_NE(box, nullptr) << "no question about the browser";
    ASSERT_TRUE(desktop::Click(GetDlgItem(box, IDCANCEL)));

    EXPECT_EQ(run.Result(), 0) << "declining ends the wizard with 0";
    EXPECT_EQ(components::removalFinished.load(), 0) << "the worker never started";
    const components::ComponentCatalogue& catalogue = components::TheCatalogue();
    for (int slot = 0; slot < components::kCatalogueSlots; ++slot) {
        // Slot 0 comes from the clicked first entry, slot 12 from the added toolbar text once its
        // version is cut off. The other two added texts must match no slot.
        EXPECT_EQ(catalogue[slot].selected, slot == 0 || slot == 12 ? 1 : 0) << "slot " << slot;
    }
    EXPECT_TRUE(browser.Running());
    for (const installed_set::Component& component : installed_set::DemoSet()) {
        EXPECT_TRUE(installed_set::TracesOf(component).AllPresent())
            << installed_set::DisplayName(component);
    }
}

// The name and role a screen reader gets for a window, or for one of its
// children (1 and on); the name in code page 949.
struct ReaderView {
    std::string name;
    long role = 0;
};

ReaderView ReaderViewOf(HWND window, long child = CHILDID_SELF) {
    ReaderView view{"<no object>", 0};
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible,
                                          reinterpret_cast<void**>(&object))) ||
        object == nullptr) {
        return view;
    }
    VARIANT which;
    VariantInit(&which);
    which.vt = VT_I4;
    which.lVal = child;
    BSTR name = nullptr;
    view.name = "<no name>";
    if (SUCCEEDED(object->get_accName(which, &name)) && name != nullptr) {
        char narrow[1024] = {};
        WideCharToMultiByte(949, 0, name, -1, narrow, sizeof narrow - 1, nullptr, nullptr);
        view.name = narrow;
        SysFreeString(name);
    }
    VARIANT role;
    VariantInit(&role);
    if (SUCCEEDED(object->get_accRole(which, &role)) && role.vt == VT_I4) view.role = role.lVal;
    object->Release();
    return view;
}

TEST_F(InProcessRun, AScreenReaderHearsEveryControlByItsName) {
    std::string failure;
    ASSERT_TRUE(installed_set::Install(installed_set::DemoSet(), &failure)) << failure;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        WizardThread run;
        e2e::WizardProcess& wizard = run.Wizard();
        ASSERT_TRUE(wizard.Watch());
        ASSERT_TRUE(e2e::GoToSelectionPage(wizard));

        struct Expected {
            const char* what;
            HWND window;
            long child;
            const char* name;
            // 0: the standard object's, which Wine gives every control as a
            // client area (Windows has a role of its own for each kind).
            long role;
        };
        HWND list = e2e::CheckList(wizard);
        const std::vector<std::string> entries = desktop::ListItems(list);
        ASSERT_FALSE(entries.empty());
        const Expected selection[] = {
            {"title", wizard.Control(Page::kSelection, IDC_TITLE), CHILDID_SELF,
             "Hoxa ActiveX 제거", 0},
            {"subtitle", wizard.Control(Page::kSelection, IDC_SUBTITLE), CHILDID_SELF,
             "Hoxa ActiveX를 제거하기", 0},
            {"select-all", wizard.Control(Page::kSelection, IDC_SELECT_ALL), CHILDID_SELF,
             "전체선택", 0},
            {"first entry", list, 1, entries.front().c_str(), ROLE_SYSTEM_CHECKBUTTON},
            {"Back", wizard.Button(IDC_BACK), CHILDID_SELF, "< 뒤로", 0},
            {"Next", wizard.Button(IDC_NEXT), CHILDID_SELF, "다음 >", 0},
            {"Cancel", wizard.Button(IDCANCEL), CHILDID_SELF, "취소", 0},
            {"Finish", wizard.Button(IDC_FINISH), CHILDID_SELF, "종료", 0},
        };
        for (const Expected& expected : selection) {
            SCOPED_TRACE(expected.what);
            ReaderView view = ReaderViewOf(expected.window, expected.child);
            EXPECT_EQ(view.name, expected.name);
            if (expected.role != 0) {
                EXPECT_EQ(view.role, expected.role);
            }
        }

        ASSERT_TRUE(e2e::ClickEntryBox(wizard, 0));
        ASSERT_TRUE(desktop::Click(wizard.Button(IDC_NEXT)));
        ASSERT_TRUE(wizard.WaitForPage(Page::kFinish, 60000));
        EXPECT_EQ(ReaderViewOf(wizard.Control(Page::kRemoval, IDC_SUBTITLE)).name,
                  "Hoxa ActiveX를 제거하는 동안 잠시 기다려 주세요.");
        // No label stands before the log list (the progress bar does), where
        // a reader would look for its name: the page's title names it.
        EXPECT_EQ(ReaderViewOf(wizard.Control(Page::kRemoval, IDC_LOG_LIST)).name,
                  "Hoxa ActiveX 제거");
        ASSERT_TRUE(e2e::ClickWhenEnabled(wizard.Button(IDC_FINISH)));
        EXPECT_EQ(run.Result(), app::WizardFrame::kFinishResult);
    }
    CoUninitialize();
}

RECT RectInParent(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::string Describe(const RECT& rect) {
    return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + ")-(" +
           std::to_string(rect.right) + "," + std::to_string(rect.bottom) + ")";
}

// Each edge at twice its place, give or take the pixel that rounding moves it.
::testing::AssertionResult Doubled(const RECT& at96, const RECT& at192) {
    const RECT expected{2 * at96.left, 2 * at96.top, 2 * at96.right, 2 * at96.bottom};
    if (std::abs(at192.left - expected.left) <= 2 && std::abs(at192.top - expected.top) <= 2 &&
        std::abs(at192.right - expected.right) <= 2 &&
        std::abs(at192.bottom - expected.bottom) <= 2) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << Describe(at192) << " is not about twice " << Describe(at96);
}

LONG FontHeight(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font),
               &font);
    return font.lfHeight;
}

// The height of what a label painted other than its white, 0 before it painted.
int InkHeight(HWND label) {
    const RECT ink = testing_support::Pixels::OfWindow(label).BoundsOfAllBut(RGB(255, 255, 255));
    return ink.bottom - ink.top;
}

int TextHeight(HWND control) {
    HDC dc = GetDC(control);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return metrics.tmHeight;
}

// A move to a monitor of twice the scale, as the system tells it: the frame
// takes the rectangle offered, its buttons and the page on display are laid out
// again at the new scale, with the dialog font and the title font at the new
// size; a page made later (the selection page) comes out at that scale too,
// its check list's items tall enough for boxes of twice the size, and the
// pictures are those drawn for that scale, and the header title's markup is
// drawn at it. A move back
// gives the layout of the start, pixel for pixel.
TEST_F(InProcessRun, AMoveToAMonitorOfAnotherScaleLaysTheWizardOutAgain) {
    std::string failure;
    ASSERT_TRUE(installed_set::Install(installed_set::DemoSet(), &failure)) << failure;
    WizardThread run;
    e2e::WizardProcess& wizard = run.Wizard();
    ASSERT_TRUE(wizard.Watch());
    ASSERT_TRUE(wizard.WaitForPage(Page::kWelcome));
    HWND frame = wizard.Frame();
    // Measured at 96 dots per inch: the bench's scale.
    HDC screen = GetDC(nullptr);
    ASSERT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    ReleaseDC(nullptr, screen);

    const RECT next96 = RectInParent(wizard.Button(IDC_NEXT));
    const RECT area96 = RectInParent(GetDlgItem(frame, IDC_PAGE_AREA));
    HWND welcomeTitle = wizard.Control(Page::kWelcome, IDC_TITLE);
    const RECT title96 = RectInParent(welcomeTitle);
    const LONG dialogFont96 = FontHeight(wizard.Button(IDC_NEXT));
    ASSERT_EQ(FontHeight(welcomeTitle), -18);
    RECT window96{};
    GetWindowRect(frame, &window96);
    RECT client96{};
    GetClientRect(frame, &client96);
    // The system's offer: the client area twice the size, at the screen's
    // corner, where the whole of it is in view for the pointer.
    RECT offered{0, 0, window96.right - window96.left + client96.right,
                 window96.bottom - window96.top + client96.bottom};

    auto moveTo = [&](int dpi, RECT rect) {
        SendMessageW(frame, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&rect));
    };
    moveTo(192, offered);
    RECT window192{};
    GetWindowRect(frame, &window192);
    EXPECT_EQ(Describe(window192), Describe(offered));
    EXPECT_TRUE(Doubled(next96, RectInParent(wizard.Button(IDC_NEXT))));
    EXPECT_TRUE(Doubled(area96, RectInParent(GetDlgItem(frame, IDC_PAGE_AREA))));
    EXPECT_EQ(Describe(RectInParent(wizard.PageWindow(Page::kWelcome))),
              Describe(RectInParent(GetDlgItem(frame, IDC_PAGE_AREA))));
    EXPECT_TRUE(Doubled(title96, RectInParent(welcomeTitle)));
    EXPECT_EQ(FontHeight(wizard.Button(IDC_NEXT)), 2 * dialogFont96);
    EXPECT_EQ(FontHeight(welcomeTitle), -36);
    // The side picture as drawn for 200 percent, at its own size.
    HWND sidePicture = wizard.Control(Page::kWelcome, IDC_SIDE_PICTURE);
    EXPECT_EQ(Describe(RectInParent(sidePicture)), Describe(RECT{0, 0, 382, 580}));

    ASSERT_TRUE(e2e::GoToSelectionPage(wizard));
    HWND list = e2e::CheckList(wizard);
    // Where the template puts the list, at 96 dots per inch: the dialog manager
    // converts the corner and the size, each on its own.
    RECT corner{10, 79, 289, 98};
    MapDialogRect(wizard.PageWindow(Page::kWelcome), &corner);
    const RECT list96{corner.left, corner.top, corner.left + corner.right,
                      corner.top + corner.bottom};
    EXPECT_TRUE(Doubled(list96, RectInParent(list)));
    EXPECT_EQ(FontHeight(list), 2 * dialogFont96);
    const int itemHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(itemHeight, std::max(TextHeight(list), 2 * 13) + 2 * 2);
    EXPECT_EQ(Describe(RectInParent(wizard.PageWindow(Page::kSelection))),
              Describe(RectInParent(GetDlgItem(frame, IDC_PAGE_AREA))));
    HWND headerTitle = wizard.Control(Page::kSelection, IDC_TITLE);
    int headerInk192 = 0;
    desktop::WaitFor([&] { return (headerInk192 = InkHeight(headerTitle)) > 0; });

    moveTo(96, window96);
    EXPECT_EQ(Describe(RectInParent(wizard.Button(IDC_NEXT))), Describe(next96));
    EXPECT_EQ(Describe(RectInParent(GetDlgItem(frame, IDC_PAGE_AREA))), Describe(area96));
    EXPECT_EQ(Describe(RectInParent(list)), Describe(list96));
    EXPECT_EQ(FontHeight(list), dialogFont96);
    EXPECT_EQ(static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0)),
              std::max(TextHeight(list), 13) + 2);
    EXPECT_EQ(FontHeight(welcomeTitle), -18);
    EXPECT_EQ(Describe(RectInParent(sidePicture)), Describe(RECT{0, 0, 191, 290}));
    // The header title's markup gives its size in pixels: twice as tall at twice the scale.
    int headerInk96 = 0;
    desktop::WaitFor([&] {
        headerInk96 = InkHeight(headerTitle);
        return headerInk96 > 0 && headerInk96 < headerInk192;
    });
    EXPECT_NEAR(headerInk192, 2 * headerInk96, 2) << "at 96: " << headerInk96;

    ASSERT_TRUE(desktop::Click(wizard.Button(IDCANCEL)));
}

struct CloseCase {
    const char* name;
    std::function<void(const e2e::WizardProcess&)> close;
};

class ClosingInProcess : public InProcessRun, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingInProcess, ThePageWindowGoesOnlyAfterTheWorker) {
    const CloseCase& c = GetParam();
    SetEnvironmentVariableA("HOXA_FIXTURE_SLEEP_MS", "3000");
    std::string failure;
    const std::vector<installed_set::Component> slow = {
        {0, installed_set::Place::kZelk, "slow", "HoxaKeyboard.dll", {}}};
    ASSERT_TRUE(installed_set::Install(slow, &failure)) << failure;

    WizardThread run;
    e2e::WizardProcess& wizard = run.Wizard();
    ASSERT_TRUE(wizard.Watch());
    ASSERT_TRUE(e2e::GoToSelectionPage(wizard));
    std::vector<DWORD> threadsShown = desktop::ThreadsOf(GetCurrentProcessId());
    ASSERT_TRUE(e2e::ClickEntryBox(wizard, 0));
    ASSERT_TRUE(desktop::Click(wizard.Button(IDC_NEXT)));
    ASSERT_TRUE(desktop::WaitFor([&] { return !removal_tests::WitnessLines(witness_).empty(); }))
        << "the removal did not start";
    for (DWORD id : desktop::ThreadsOf(GetCurrentProcessId())) {
        if (std::find(threadsShown.begin(), threadsShown.end(), id) == threadsShown.end()) {
            ASSERT_EQ(g_worker.load(), nullptr) << "more than one new thread";
            g_worker = OpenThread(SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, id);
        }
    }
    ASSERT_NE(g_worker.load(), nullptr) << "no worker thread";
    ASSERT_EQ(WaitForSingleObject(g_worker.load(), 0), static_cast<DWORD>(WAIT_TIMEOUT));

    c.close(wizard);
    // Held back while the removal runs; then the finish page shows what it came
    // to, and Finish ends the run.
    ASSERT_TRUE(wizard.WaitForPage(Page::kFinish, 30000))
        << "on display: " << e2e::PageName(wizard.PageOnDisplay());
    EXPECT_EQ(run.Result(0), kStillRunning) << "the close ended the run";
    e2e::FinishPageView finish = e2e::ReadFinishPage(wizard);
    EXPECT_EQ(finish.title, e2e::kAllGoneTitle);
    EXPECT_EQ(finish.text, e2e::kAllGoneText);
    EXPECT_EQ(finish.lines, std::vector<std::string>{});
    ASSERT_TRUE(e2e::ClickWhenEnabled(wizard.Button(IDC_FINISH)));
    EXPECT_EQ(run.Result(), app::WizardFrame::kFinishResult);
    EXPECT_EQ(g_pageDestroyed.load(), 1);
    EXPECT_EQ(g_workerEndedBeforePage.load(), 1)
        << "the removal page's window went while the worker ran";
    DWORD workerExit = 0;
    GetExitCodeThread(g_worker.load(), &workerExit);
    EXPECT_EQ(workerExit, 1u) << "the worker ran to its end";
    EXPECT_TRUE(installed_set::TracesOf(slow.front()).AllGone());
}

const CloseCase kCloseCases[] = {
    {"cancel_button", [](const e2e::WizardProcess& w) { desktop::Click(w.Button(IDCANCEL)); }},
    {"close_command",
     [](const e2e::WizardProcess& w) { PostMessageW(w.Frame(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    {"default_command",
     [](const e2e::WizardProcess& w) {
         PostMessageW(w.Frame(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
     }},
};

INSTANTIATE_TEST_SUITE_P(Closing, ClosingInProcess, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<CloseCase>& info) {
                             // The name becomes the end of the test's name, so it must be unique
                             // and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace

int main(int argc, char** argv) {
    if (auto request = components::UnregistrationRequestIn(GetCommandLineW())) {
        return components::RunUnregistrationHelper(*request);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
