#include "tests/support/desktop.h"

#include <tlhelp32.h>

#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/process.h"
#include "win/unique_handle.h"

namespace desktop {

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        // Messages go first, so that the condition sees what handling them has changed.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // Looked at before the clock, so even a timeout of 0 tests the condition once.
        if (condition()) return true;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 0x20, or 32 ms.
        if (GetTickCount() - start >= timeoutMs) return false;
        // Wakes early for new input, but after 10 ms at the latest, since a change in another
        // process need not send this thread a message.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void PumpMessages(DWORD milliseconds) {
    // The condition never holds, so the wait lasts its full time; with 0 the waiting messages are
    // dispatched once.
    WaitFor([] { return false; }, milliseconds);
}

namespace {

// How long a move or a button may take to reach the system, and how long a
// move may go unseen before it is given again.
constexpr DWORD kPointerTimeoutMs = 5000;
constexpr DWORD kMoveRepeatMs = 500;

// A button event carries the position as well, so the press and the release land on the same point
// as the move before them.
void SendMouse(POINT screen, DWORD buttons) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // The system maps 0 .. 65535 back with a shift: round up so that the
    // pixel comes back as it went in.
    input.mi.dx = static_cast<LONG>((static_cast<LONGLONG>(screen.x) * 65536 + width - 1) / width);
    input.mi.dy =
        static_cast<LONG>((static_cast<LONGLONG>(screen.y) * 65536 + height - 1) / height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
    SendInput(1, &input, sizeof input);
}

bool PointerAt(POINT screen) {
    POINT now{};
    return GetCursorPos(&now) && now.x == screen.x && now.y == screen.y;
}

// The window under the point is the target, one of its children, or the parent
// that takes the target's input (WindowFromPoint passes over a disabled window):
// no other window covers the target there.
bool TargetUnder(HWND target, POINT screen) {
    // Null stands for any window, as MovePointer and ClickAt pass it.
    if (target == nullptr) return true;
    HWND under = WindowFromPoint(screen);
    return under != nullptr &&
           (under == target || IsChild(target, under) || IsChild(under, target));
}

// The high bit says that the button is down now; the other bits are masked off because they do not
// tell that.
bool LeftButtonDown() { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }

// Moves the pointer onto the point and waits until the system has it there
// with the target under it. A move that was not seen is given again; a move
// presses nothing, so a second one does no harm.
bool MoveOnto(POINT screen, HWND target) {
    const DWORD start = GetTickCount();
    do {
        SendPointerMove(screen);
        // Both conditions must hold in the same look, so a window that is still covered or not yet
        // shown gets time to come up. A failed round takes 500 ms, which makes about ten moves
        // before giving up.
        if (WaitFor([&] { return PointerAt(screen) && TargetUnder(target, screen); },
                    kMoveRepeatMs)) {
            return true;
        }
    } while (GetTickCount() - start < kPointerTimeoutMs);
    return false;
}

// The press and the release, each once, each waited for in the system's input
// state: a button given twice would be a second click.
bool PressAndRelease(POINT screen) {
    SendMouse(screen, MOUSEEVENTF_LEFTDOWN);
    if (!WaitFor(LeftButtonDown, kPointerTimeoutMs)) return false;
    SendMouse(screen, MOUSEEVENTF_LEFTUP);
    return WaitFor([] { return !LeftButtonDown(); }, kPointerTimeoutMs);
}

bool ClickOn(POINT screen, HWND target) {
    // Nothing is pressed unless the pointer arrived, so a failed move cannot click some other
    // window.
    return MoveOnto(screen, target) && PressAndRelease(screen);
}

}  // namespace

void SendPointerMove(POINT screen) { SendMouse(screen, 0); }

bool MovePointer(POINT screen) { return MoveOnto(screen, nullptr); }

bool Click(HWND window) {
    // A hidden window is passed over by the pointer: the click would land on
    // whatever lies beneath and be taken for its own.
    if (!IsWindowVisible(window)) return false;
    RECT bounds;
    if (!GetWindowRect(window, &bounds)) return false;
    return ClickOn(POINT{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2},
                   window);
}

bool ClickClient(HWND window, POINT clientPoint) {
    if (!ClientToScreen(window, &clientPoint)) return false;
    return ClickOn(clientPoint, window);
}

bool ClickAt(POINT screen) { return ClickOn(screen, nullptr); }

bool PressKey(const std::string& key) {
    testing_support::CommandResult result =
        testing_support::RunUnixCommand("/usr/bin/xdotool key " + key, 20000);
    // True means that xdotool ran to its end and reported success, not that a window acted on the
    // key.
    return result.finished && result.exitCode == 0;
}

namespace {

// Carries the predicate into the EnumWindows callback and the result back. Holding a reference is
// enough because EnumWindows returns only after its last callback.
struct WindowSearch {
    const std::function<bool(HWND)>& accept;
    HWND found;
};

BOOL CALLBACK TakeWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    if (!search->accept(window)) return TRUE;
    search->found = window;
    // Stops the enumeration, so the first accepted window is kept. EnumWindows then returns FALSE
    // as it does on an error, which is why its result is not used and found alone tells the
    // outcome.
    return FALSE;
}

std::string ToCodePage(const std::wstring& text) {
    // The first call only measures, the second converts. The length is given explicitly, so no
    // terminator is counted, and an empty text gives length 0 and an empty string. Characters that
    // code page 949 lacks come out as its default character.
    int length = WideCharToMultiByte(949, 0, text.c_str(), static_cast<int>(text.size()), nullptr,
                                     0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(949, 0, text.c_str(), static_cast<int>(text.size()), narrow.data(), length,
                        nullptr, nullptr);
    return narrow;
}

}  // namespace

HWND FindTopLevelWindow(const std::function<bool(HWND)>& accept) {
    WindowSearch search{accept, nullptr};
    EnumWindows(TakeWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

DWORD ProcessOf(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId;
}

HWND TopLevelWindowOfThread(DWORD threadId) {
    return FindTopLevelWindow([threadId](HWND window) {
        return GetWindowThreadProcessId(window, nullptr) == threadId && IsWindowVisible(window);
    });
}

HWND TopLevelWindowOfProcess(DWORD processId) {
    return FindTopLevelWindow([processId](HWND window) {
        return ProcessOf(window) == processId && IsWindowVisible(window);
    });
}

HWND WaitForTopLevelWindowOfProcess(DWORD processId, DWORD timeoutMs) {
    HWND window = nullptr;
    // The assignment inside the condition keeps the last lookup, so after a timeout window is
    // still null.
    WaitFor([&] { return (window = TopLevelWindowOfProcess(processId)) != nullptr; }, timeoutMs);
    return window;
}

bool ProcessHasWindows(DWORD processId) {
    return FindTopLevelWindow(
               [processId](HWND window) { return ProcessOf(window) == processId; }) != nullptr;
}

std::vector<DWORD> ThreadsOf(DWORD processId) {
    std::vector<DWORD> threads;
    win::UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot) return threads;
    THREADENTRY32 entry{};
    // Thread32First fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot.Get(), &entry); more;
         more = Thread32Next(snapshot.Get(), &entry)) {
        // A thread snapshot covers the whole system whatever process is named when it is taken, so
        // the owner is compared here.
        if (entry.th32OwnerProcessID == processId) threads.push_back(entry.th32ThreadID);
    }
    return threads;
}

std::string ClassName(HWND window) {
    char name[128] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string Text(HWND window) {
    int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    // Cuts the buffer to what was really copied: the reported length may be larger than the text,
    // and the text may change between the two calls.
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return ToCodePage(text);
}

std::vector<std::string> ListItems(HWND list) {
    std::vector<std::string> items;
    LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    // On an error the count is LB_ERR, which is -1, so the loop does not run and the list comes
    // back empty.
    for (LRESULT index = 0; index < count; ++index) {
        LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
        if (length < 0) length = 0;
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        LRESULT copied = SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index),
                                      reinterpret_cast<LPARAM>(text.data()));
        // An item that cannot be read is still added, as an empty string, so that positions in the
        // result keep matching the list's indices.
        text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
        items.push_back(ToCodePage(text));
    }
    return items;
}

RECT ListItemRect(HWND list, int index) {
    RECT rect{};
    if (SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&rect)) == LB_ERR) {
        return RECT{};
    }
    return rect;
}

POINT TopLeft(HWND window) {
    // Zeroed first, so a window that is gone gives (0,0).
    RECT bounds{};
    GetWindowRect(window, &bounds);
    return POINT{bounds.left, bounds.top};
}

POINT ClientToScreenPoint(HWND window, POINT client) {
    ClientToScreen(window, &client);
    return client;
}

bool Screenshot(HWND window, const std::string& name) {
    std::string crop;
    if (window != nullptr) {
        RECT client;
        if (!GetClientRect(window, &client)) return false;
        POINT corner = ClientToScreenPoint(window, POINT{0, 0});
        // A client area of 300 x 200 whose corner is at (50,60) gives "-crop 300x200+50+60"; a
        // client rectangle starts at 0, so right and bottom are its size. "+repage" drops the
        // offset that the crop would otherwise leave in the image.
        crop = " -crop " + std::to_string(client.right) + "x" + std::to_string(client.bottom) +
               "+" + std::to_string(corner.x) + "+" + std::to_string(corner.y) + " +repage";
        // Let the window's thread finish its painting.
        DWORD_PTR ignored = 0;
        // WM_NULL does nothing in itself; the call returns once the window's thread has answered
        // it, and a thread that hangs costs at most 5 seconds.
        SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
    }
    // Let Wine hand the painting to the X server.
    GdiFlush();
    PumpMessages(400);
    const std::string folder = testing_support::TestFolder() + "\\screenshots";
    testing_support::MakeFolders(folder);
    const std::string file = folder + "\\" + name + ".png";
    // Removes the picture of an earlier run, so that the check for the file at the end can only
    // find a new one.
    DeleteFileA(file.c_str());
    const std::string unixFile = testing_support::UnixPath(file);
    if (unixFile.empty()) return false;
    testing_support::CommandResult result = testing_support::RunUnixCommand(
        "/usr/bin/import -window root" + crop + " '" + unixFile + "'", 20000);
    return result.finished && result.exitCode == 0 && testing_support::FileExists(file);
}

}  // namespace desktop
