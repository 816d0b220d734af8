/*
 * Starts a dialog program and learns from outside when its controls are visible and painted and
 * how much memory it has used at its peak. A Search travels as the LPARAM through two nested
 * window enumerations, which leave the handle they find in it. The waiting methods repeat that
 * search until a control turns up, or until its pixels, copied from the screen, read as text. No
 * window handle is kept between calls, so each poll sees the windows as they are at that moment.
 */
#include "bench/startup/process_witness.h"

#include <psapi.h>

#include <vector>

#include "bench/support/bench_support.h"
#include "tests/support/canvas.h"
#include "win/module.h"

namespace bench {

namespace {

struct Search {
    DWORD processId;
    int controlId;
    HWND found;
};

// EnumChildWindows also hands over the children of children, so a control on a nested page is
// found without recursion here. Returning FALSE ends the enumeration at the first match.
BOOL CALLBACK FindControlAmongChildren(HWND child, LPARAM argument) {
    auto* search = reinterpret_cast<Search*>(argument);
    // A control counts when it and every window above it are visible.
    if (GetDlgCtrlID(child) != search->controlId || !IsWindowVisible(child)) return TRUE;
    search->found = child;
    return FALSE;
}

BOOL CALLBACK FindControlInTopLevel(HWND window, LPARAM argument) {
    auto* search = reinterpret_cast<Search*>(argument);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
    // ID 0 asks for the top-level window itself, which is how Frame() uses this search.
    if (search->controlId == 0) {
        search->found = window;
        return FALSE;
    }
    EnumChildWindows(window, FindControlAmongChildren, argument);
    // Going on only while nothing is found keeps a later window of the same process from replacing
    // the match.
    return search->found == nullptr;
}

// Whether the window's rectangle on the screen shows text: dark pixels on a
// light background that covers most of it. Dark pixels alone are not enough:
// a window that is on the screen but not yet painted shows the black of the
// screen below it.
bool ShowsText(HWND window) {
    RECT rect;
    if (!GetWindowRect(window, &rect)) return false;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return false;
    testing_support::Canvas copy(width, height);
    HDC screen = GetDC(nullptr);
    const bool copied = copy.CopyFrom(screen, rect.left, rect.top);
    ReleaseDC(nullptr, screen);
    const std::uint32_t* pixels = copy.Pixels();
    if (!copied || !pixels) return false;
    auto all = [](std::uint32_t p, auto test) {
        return test(p & 0xFF) && test((p >> 8) & 0xFF) && test((p >> 16) & 0xFF);
    };
    // All three colour channels must pass a test, so pure red counts as neither dark nor light,
    // and nor does a mid grey of 128.
    int dark = 0, light = 0;
    for (int i = 0; i < width * height; ++i) {
        if (all(pixels[i], [](std::uint32_t c) { return c < 96; })) ++dark;
        if (all(pixels[i], [](std::uint32_t c) { return c >= 160; })) ++light;
    }
    // A control of 100 by 20 pixels has 2000, so it needs at least 1001 light ones and one dark
    // one.
    return dark > 0 && light * 2 > width * height;
}

}  // namespace

WatchedProcess::WatchedProcess(const std::string& path, const char* environment)
    : process_(
          testing_support::CommandLineOf(path),
          testing_support::LaunchOptions{path.substr(0, path.find_last_of('\\')), environment}) {}

WatchedProcess::~WatchedProcess() { Close(); }

HWND WatchedProcess::FindVisibleControl(int controlId) const {
    Search search{process_.Id(), controlId, nullptr};
    EnumWindows(FindControlInTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WatchedProcess::Frame() const { return FindVisibleControl(0); }

HWND WatchedProcess::WaitForVisibleControl(int controlId, DWORD timeoutMilliseconds) {
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32. A timeout of 0 returns without looking once.
    while (Started() && GetTickCount() - start < timeoutMilliseconds) {
        if (HWND control = FindVisibleControl(controlId)) return control;
        // The one-millisecond wait paces the polling and also notices a program that has ended,
        // which would otherwise use up the whole timeout.
        if (process_.WaitForExit(1)) return nullptr;
    }
    return nullptr;
}

bool WatchedProcess::WaitForTextOnScreen(int controlId, DWORD timeoutMilliseconds) {
    const DWORD start = GetTickCount();
    while (Started() && GetTickCount() - start < timeoutMilliseconds) {
        HWND control = FindVisibleControl(controlId);
        if (control && ShowsText(control)) return true;
        if (process_.WaitForExit(1)) return false;
    }
    return false;
}

SIZE_T WatchedProcess::PeakWorkingSet() const {
    using GetProcessMemoryInfoFn = BOOL(WINAPI*)(HANDLE, PPROCESS_MEMORY_COUNTERS, DWORD);
    // Both statics are set up on the first call and reused by later ones.
    static const win::Module psapi = win::LoadSystemModule("psapi.dll");
    static const auto getInfo =
        win::BindProc<GetProcessMemoryInfoFn>(psapi.Get(), "GetProcessMemoryInfo");
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!getInfo || !getInfo(process_.Handle(), &counters, sizeof counters)) return 0;
    return counters.PeakWorkingSetSize;
}

void WatchedProcess::Close() {
    if (!process_.Running()) return;
    // Posted rather than sent, so a program that no longer answers cannot block the caller; the
    // wait below then runs out and the process is ended.
    if (HWND frame = Frame()) PostMessageA(frame, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    if (!process_.WaitForExit(5000)) process_.End(1);
}

double MillisecondsToText(const std::string& path, int controlId) {
    double milliseconds = -1;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    // The clock is already running when the process is launched. The end is read before the
    // destructor closes the program, so shutting down is not part of the figure.
    WatchedProcess process(path);
    if (process.WaitForTextOnScreen(controlId, 30000)) {
        QueryPerformanceCounter(&end);
        milliseconds = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                       static_cast<double>(frequency.QuadPart);
    }
    return milliseconds;
}

}  // namespace bench
