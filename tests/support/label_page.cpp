/*
 * Shows a dialog page of rich labels inside one shared popup window, for tests to inspect. Open()
 * creates the page under TestHost() and then pumps messages so that the labels can paint. While
 * the dialog initialises, the template's own text and style are saved first, and the markup and
 * white backgrounds are set afterwards.
 */
#include "tests/support/label_page.h"

#include "tests/support/desktop.h"
#include "tests/support/test_page.h"
#include "win/control.h"
#include "win/data_exchange.h"

namespace label_testing {

namespace {

constexpr char kHostClass[] = "HoxaLabelTestHost";

}  // namespace

HWND TestHost() {
    // The static's initialiser runs on the first call only, so the class is registered once and
    // later calls return the same window.
    static HWND host = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        // A class background given as a system colour must be the colour index plus one.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kHostClass;
        RegisterClassA(&windowClass);
        HWND window =
            CreateWindowExA(WS_EX_CONTROLPARENT, kHostClass, "label test", WS_POPUP, 0, 0, 480, 330,
                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        return window;
    }();
    return host;
}

LabelPage::LabelPage() : win::Dialog(IDD_LABEL_PAGE) {}

// Destroys the window here, while the label members still exist; members are destroyed only after
// this body ends.
LabelPage::~LabelPage() { Destroy(); }

bool LabelPage::Open() {
    if (!Create(TestHost())) return false;
    SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(Handle());
    desktop::PumpMessages(200);
    return true;
}

bool LabelPage::OnInitDialog() {
    // Must come before the base call: once the labels are attached, these reads would no longer
    // show what the plain statics held.
    titleTemplateText = win::WindowText(Item(IDC_LABEL_TITLE));
    scrolledStyleBefore = GetWindowLongPtrA(Item(IDC_LABEL_SCROLLED), GWL_STYLE);
    win::Dialog::OnInitDialog();
    SetWindowTextA(Item(IDC_LABEL_TITLE), kTitleMarkup.c_str());
    SetWindowTextA(Item(IDC_LABEL_SUBTITLE), kSubtitleMarkup.c_str());
    title.SetBackgroundColor(kWhite);
    subtitle.SetBackgroundColor(kWhite);
    SetWindowTextA(Item(IDC_LABEL_LINK), kLinkMarkup.c_str());
    link.SetBackgroundColor(kWhite);
    return true;
}

void LabelPage::DoDataExchange(win::DataExchange& exchange) {
    exchange.Attach(IDC_LABEL_TITLE, title);
    exchange.Attach(IDC_LABEL_SUBTITLE, subtitle);
    exchange.Attach(IDC_LABEL_LINK, link);
    exchange.Attach(IDC_LABEL_WRAP, wrap);
    exchange.Attach(IDC_LABEL_NOWRAP, noWrap);
    exchange.Attach(IDC_LABEL_CENTRED, centred);
    exchange.Attach(IDC_LABEL_DISABLED, disabled);
    exchange.Attach(IDC_LABEL_SCROLLED, scrolled);
}

}  // namespace label_testing
