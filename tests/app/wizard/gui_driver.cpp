/*
 * Operates and inspects wizard windows from outside their thread or process. Pointer and key input
 * goes through the xdotool command to the X display, while lookups and button states come from
 * Win32 window queries. Input calls return once the tool has exited, which doesn't mean the target
 * window has reacted, so callers pair them with WaitFor on a query such as PageOnDisplay. Pages
 * are recognized as visible dialog children of the frame and then told apart by their controls or
 * title. No state is kept between calls.
 */
#include "tests/app/wizard/gui_driver.h"

#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/process.h"

namespace gui_driver {

// The condition is tested before the clock, so it runs at least once even with a timeout of 0. The
// unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 0x20,
// or 32 ms.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(20);
    }
}

namespace {

bool Xdotool(const std::string& arguments) {
    testing_support::CommandResult result =
        testing_support::RunUnixCommand("/usr/bin/xdotool " + arguments, 10000);
    return result.finished && result.exitCode == 0;
}

struct WindowSearch {
    DWORD id;
    bool byProcess;
    bool visibleOnly;
    HWND found;
};

// Returning TRUE goes on to the next window and FALSE stops at the first match. EnumWindows then
// reports FALSE for a successful search as well, so FindTopLevel looks at the found field instead
// of its result.
BOOL CALLBACK TakeWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD processId = 0;
    DWORD threadId = GetWindowThreadProcessId(window, &processId);
    if ((search->byProcess ? processId : threadId) != search->id) return TRUE;
    if (search->visibleOnly && !IsWindowVisible(window)) return TRUE;
    search->found = window;
    return FALSE;
}

HWND FindTopLevel(DWORD id, bool byProcess, bool visibleOnly) {
    WindowSearch search{id, byProcess, visibleOnly, nullptr};
    EnumWindows(TakeWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring WideText(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

// "#32770" is the system's window class for dialogs, which separates page windows from the buttons
// and other controls among the frame's children.
bool IsDialogWindow(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return std::string(name) == "#32770";
}

std::vector<HWND> VisiblePages(HWND frame) {
    std::vector<HWND> pages;
    for (HWND child = GetWindow(frame, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsDialogWindow(child) && IsWindowVisible(child)) pages.push_back(child);
    }
    return pages;
}

}  // namespace

bool Click(HWND window) {
    RECT bounds;
    if (!GetWindowRect(window, &bounds)) return false;
    return ClickAt((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
}

bool ClickAt(int x, int y) {
    // No --sync: it waits for a motion that never comes when the pointer is
    // already there. The X server keeps the move and the click in order anyway.
    return Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

bool PressKey(const char* key) { return Xdotool(std::string("key ") + key); }

HWND TopLevelWindowOfThread(DWORD threadId) { return FindTopLevel(threadId, false, true); }

HWND TopLevelWindowOfProcess(DWORD processId) { return FindTopLevel(processId, true, true); }

// Counts hidden windows too, unlike the two lookups above.
bool ProcessHasWindows(DWORD processId) { return FindTopLevel(processId, true, false) != nullptr; }

std::string Buttons(HWND frame) {
    auto state = [frame](const char* name, int id) {
        HWND button = GetDlgItem(frame, id);
        // IsWindowVisible also needs the parents to be visible, so under a hidden frame a button
        // reads as "hidden,", while on or off reflects the button's own enabled state.
        if (button == nullptr) return std::string(name) + "=missing";
        std::string text = std::string(name) + "=";
        if (!IsWindowVisible(button)) text += "hidden,";
        return text + (IsWindowEnabled(button) ? "on" : "off");
    };
    return state("back", IDC_BACK) + " " + state("next", IDC_NEXT) + " " +
           state("finish", IDC_FINISH) + " " + state("cancel", IDCANCEL);
}

HWND PageWindowOnDisplay(HWND frame) {
    std::vector<HWND> pages = VisiblePages(frame);
    // Two visible pages give null just as none does; PageOnDisplay tells the two cases apart.
    return pages.size() == 1 ? pages.front() : nullptr;
}

std::string PageOnDisplay(HWND frame) {
    std::vector<HWND> pages = VisiblePages(frame);
    if (pages.empty()) return "none";
    if (pages.size() > 1) return "several";
    HWND page = pages.front();
    // The controls that mark the removal and selection pages are looked for first; the welcome and
    // finish pages are told by their exact title text, so a changed title gives "unknown".
    if (GetDlgItem(page, IDC_PROGRESS) != nullptr) return "removal";
    if (GetDlgItem(page, IDC_SELECT_ALL) != nullptr) return "selection";
    std::wstring title = WideText(GetDlgItem(page, IDC_TITLE));
    if (title == L"Hoxa ActiveX 제거를 시작합니다.") return "welcome";
    if (title == L"제거 완료") return "finish";
    return "unknown";
}

POINT TopLeft(HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    return POINT{bounds.left, bounds.top};
}

bool Screenshot(HWND window, const std::string& name) {
    // The client area: without a window manager nothing draws the frame's
    // caption and borders, so only the client area is on the screen.
    RECT client;
    if (!GetClientRect(window, &client)) return false;
    POINT corner{0, 0};
    ClientToScreen(window, &corner);
    RECT bounds{corner.x, corner.y, corner.x + client.right, corner.y + client.bottom};
    // Let the window's thread finish its painting and Wine hand it to the X server.
    SendMessageA(window, WM_NULL, 0, 0);
    Sleep(400);
    std::string folder = testing_support::TestFolder() + "\\screenshots";
    testing_support::MakeFolders(folder);
    std::string file = testing_support::UnixPath(folder + "\\" + name + ".png");
    if (file.empty()) return false;
    // The geometry is WIDTHxHEIGHT+X+Y in screen pixels: a 500 by 350 client area at 100,80 gives
    // "500x350+100+80".
    std::string geometry = std::to_string(bounds.right - bounds.left) + "x" +
                           std::to_string(bounds.bottom - bounds.top) + "+" +
                           std::to_string(bounds.left) + "+" + std::to_string(bounds.top);
    std::string windowsFile = folder + "\\" + name + ".png";
    // Removes the picture of an earlier run, so that the FileExists check below proves this call
    // wrote one.
    DeleteFileA(windowsFile.c_str());
    testing_support::CommandResult result = testing_support::RunUnixCommand(
        "/usr/bin/import -window root -crop " + geometry + " +repage '" + file + "'", 20000);
    return result.finished && result.exitCode == 0 && testing_support::FileExists(windowsFile);
}

}  // namespace gui_driver
