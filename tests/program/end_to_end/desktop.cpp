/*
 * Input goes out as shell commands: clicks, keys and screenshots are built as xdotool or import
 * command lines, which RunUnixCommand runs, polling with WaitFor for the status they leave in a
 * file. Reading a window takes another path, by direct Win32 calls whose UTF-16 text ToCodePage
 * converts. A failure comes back as false, an empty value or, for a button, the word "missing", so
 * callers have to check.
 */
#include "tests/program/end_to_end/desktop.h"

#include <tlhelp32.h>

#include "resources/resource_ids.h"
#include "tests/fixtures/modules/fixture_support.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/process.h"

namespace desktop {

namespace {

// The first call measures, the second fills. The length is passed explicitly, so no terminator is
// counted: two Hangul syllables give four bytes, and empty text stays empty.
std::string ToCodePage(const std::wstring& text) {
    int length = WideCharToMultiByte(949, 0, text.c_str(), static_cast<int>(text.size()), nullptr,
                                     0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(949, 0, text.c_str(), static_cast<int>(text.size()), narrow.data(), length,
                        nullptr, nullptr);
    return narrow;
}

// Wine starts a Unix program named by its Windows path but does not wait for
// it (the process it hands back ends at once): the command writes its status
// into a file this side watches. Commands here hold only ASCII.
bool RunUnixCommand(const std::string& command, DWORD timeoutMs = 20000) {
    static int serial = 0;
    const std::string marker = testing_support::TestFolder() + "\\desktop_" +
                               std::to_string(GetCurrentProcessId()) + "_" +
                               std::to_string(++serial) + ".status";
    const std::string unixMarker = module_fixtures::UnixPath(marker);
    if (unixMarker.empty()) return false;
    // A file left by an earlier process with the same ID would otherwise be read as this command's
    // result.
    DeleteFileA(marker.c_str());
    // The semicolon lets echo run even after a failed command. The script stands in double quotes,
    // so the command itself may quote only with single ones.
    if (!testing_support::RunCommand("Z:\\bin\\sh -c \"" + command + "; echo $? > '" + unixMarker +
                                     "'\"")
             .started) {
        return false;
    }
    std::string status;
    WaitFor(
        [&] {
            status = testing_support::ReadFileBytes(marker);
            // The shell creates the file before echo writes to it, so an empty read is no answer
            // yet; the newline shows that the status is complete.
            return status.find('\n') != std::string::npos;
        },
        timeoutMs);
    DeleteFileA(marker.c_str());
    return status == "0\n";
}

}  // namespace

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
    // The unsigned difference survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    // The condition is tested before the clock, so even a timeout of 0 tries it once.
    for (DWORD start = GetTickCount();; Sleep(20)) {
        if (condition()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
    }
}

bool ClickAt(POINT point) {
    return RunUnixCommand("xdotool mousemove " + std::to_string(point.x) + " " +
                          std::to_string(point.y) + " click 1");
}

bool ClickClient(HWND window, POINT clientPoint) {
    if (!ClientToScreen(window, &clientPoint)) return false;
    return ClickAt(clientPoint);
}

bool Click(HWND window) {
    RECT bounds;
    if (!GetWindowRect(window, &bounds)) return false;
    // The click lands on whatever window is on top at that point, so a covered control does not
    // get it.
    return ClickAt(POINT{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2});
}

bool PressKey(const std::string& key) { return RunUnixCommand("xdotool key " + key); }

std::string Text(HWND window) {
    int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return ToCodePage(text);
}

std::vector<std::string> ListItems(HWND list) {
    std::vector<std::string> items;
    LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
        if (length < 0) length = 0;
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        LRESULT copied = SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index),
                                      reinterpret_cast<LPARAM>(text.data()));
        // LB_GETTEXT returns the length without the terminator, or a negative error. A failed item
        // stays as an empty string, so positions here still match the list's indices.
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

std::string ClassName(HWND window) {
    char name[128] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string Buttons(HWND frame) {
    auto state = [frame](const char* name, int id) {
        HWND button = GetDlgItem(frame, id);
        if (button == nullptr) return std::string(name) + "=missing";
        std::string text = std::string(name) + "=";
        // Visibility and enabling are told apart, so "hidden,on" is possible. A hidden frame makes
        // its buttons read as hidden too.
        if (!IsWindowVisible(button)) text += "hidden,";
        return text + (IsWindowEnabled(button) ? "on" : "off");
    };
    return state("back", IDC_BACK) + " " + state("next", IDC_NEXT) + " " +
           state("finish", IDC_FINISH) + " " + state("cancel", IDCANCEL);
}

bool Screenshot(HWND window, const std::string& name) {
    std::string folder = testing_support::TestFolder() + "\\screenshots";
    testing_support::MakeFolders(folder);
    std::string file = folder + "\\" + name + ".png";
    // With the old picture gone, the file check at the end can only be met by a new one.
    DeleteFileA(file.c_str());
    std::string crop;
    RECT bounds;
    if (window != nullptr) {
        if (!GetWindowRect(window, &bounds)) return false;
        // A window from (100,50) to (740,530) gives "640x480+100+50"; +repage then drops the
        // offset from the saved picture.
        crop = " -crop " + std::to_string(bounds.right - bounds.left) + "x" +
               std::to_string(bounds.bottom - bounds.top) + "+" + std::to_string(bounds.left) +
               "+" + std::to_string(bounds.top) + " +repage";
    }
    return RunUnixCommand("import -window root" + crop + " '" + module_fixtures::UnixPath(file) +
                          "'") &&
           testing_support::FileExists(file);
}

std::vector<DWORD> ThreadsOf(DWORD processId) {
    std::vector<DWORD> threads;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return threads;
    THREADENTRY32 entry{};
    // Thread32First fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == processId) threads.push_back(entry.th32ThreadID);
    }
    CloseHandle(snapshot);
    return threads;
}

}  // namespace desktop
