/*
 * Feeds windows real pointer input, keeps the calling thread's messages flowing while a test
 * waits, captures the screen and gauges how many GDI objects can still be made. PumpUntil is the
 * base: pauses, pointer moves, clicks and the wait for a finished picture go through it, so the
 * thread's windows keep answering meanwhile. SendMouse only queues input; a window of this thread
 * sees it once messages are dispatched.
 */
#include "tests/controls/desktop.h"

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/paths.h"

namespace label_testing {

void PumpMessages(DWORD milliseconds) {
    PumpUntil([] { return false; }, milliseconds);
}

// The queue is emptied before the condition is tested, and the condition before the time, so even
// 0 milliseconds give one full pass and one test. The unsigned difference stays right when the
// tick count wraps.
bool PumpUntil(const std::function<bool()>& condition, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (condition()) return true;
        if (GetTickCount() - start >= milliseconds) return false;
        // Wakes early for new input and after 10 ms at the latest, because a condition such as a
        // finished file brings no message.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

namespace {

// With a screen 800 wide, x = 1 gives 82, and 82 * 800 / 65536 is 1 again; rounded down, 81 would
// come back as 0.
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

}  // namespace

void SendPointerMove(POINT screen) { SendMouse(screen, 0); }

void MovePointer(POINT screen) {
    SendPointerMove(screen);
    PumpUntil([&] {
        POINT now{};
        GetCursorPos(&now);
        return now.x == screen.x && now.y == screen.y;
    });
    PumpMessages(100);
}

void ClickLeft(POINT screen) {
    MovePointer(screen);
    SendMouse(screen, MOUSEEVENTF_LEFTDOWN);
    PumpMessages(50);
    SendMouse(screen, MOUSEEVENTF_LEFTUP);
    PumpMessages(100);
}

POINT ClientToScreenPoint(HWND window, POINT client) {
    ClientToScreen(window, &client);
    return client;
}

namespace {

// The Unix path of a Windows path, through Wine's own export.
std::string UnixPath(const std::string& path) {
    using ToUnix = char*(CDECL*)(const WCHAR*);
    auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (toUnix == nullptr) return std::string();
    std::wstring wide(path.size() + 1, L'\0');
    const int length = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(),
                                           static_cast<int>(wide.size()));
    if (length == 0) return std::string();
    char* unixPath = toUnix(wide.c_str());
    if (unixPath == nullptr) return std::string();
    std::string result(unixPath);
    // Wine allocates the returned path on the process heap, so it is freed there once copied.
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}

// A PNG ends with its IEND chunk: four type letters, then a four-byte checksum, so the letters
// start 8 bytes before the end. A shorter file fails the seek and counts as unfinished.
bool IsCompletePng(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    unsigned char tail[8] = {};
    bool complete = std::fseek(file, -8, SEEK_END) == 0 && std::fread(tail, 1, 8, file) == 8 &&
                    tail[0] == 'I' && tail[1] == 'E' && tail[2] == 'N' && tail[3] == 'D';
    std::fclose(file);
    return complete;
}

}  // namespace

bool TakeScreenshot(const std::string& name) {
    GdiFlush();
    PumpMessages(300);
    const std::string folder = testing_support::TestFolder() + "\\screenshots";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string path = folder + "\\" + name + ".png";
    // An older picture of the same name is already complete and would end the wait below at once.
    DeleteFileA(path.c_str());
    const std::string unixPath = UnixPath(path);
    // Wine splits a Unix program's command line at blanks, quotes or not.
    if (unixPath.empty() || unixPath.find(' ') != std::string::npos) return false;
    std::string command = "/usr/bin/import -window root " + unixPath;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // A Unix program's end is not reported to Wine: wait for the finished file.
    return PumpUntil([&] { return IsCompletePng(path); }, 15000);
}

int CreatableGdiObjects() {
    std::vector<HBRUSH> brushes;
    brushes.reserve(70000);
    // The brushes stay alive until creation fails, so their number is the room left; 100000 bounds
    // the loop where no limit is met.
    while (brushes.size() < 100000) {
        HBRUSH brush = CreateSolidBrush(RGB(brushes.size() & 0xFF, 0, 0));
        if (brush == nullptr) break;
        brushes.push_back(brush);
    }
    for (HBRUSH brush : brushes) DeleteObject(brush);
    return static_cast<int>(brushes.size());
}

}  // namespace label_testing
