#include "tests/support/removal_harness.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdio>

#include "components/catalogue.h"
#include "components/process_flags.h"
#include "tests/fixtures/modules/fixture_support.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/process.h"
#include "win/code_page_text.h"

namespace removal_tests {

namespace {

constexpr char kSessionManagerKey[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr char kPendingValue[] = "PendingFileRenameOperations";

}  // namespace

namespace {

using InitCommonControlsExFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);

// The progress bar's class comes from comctl32, loaded from the system folder.
bool RegisterProgressClass() {
    // The static initializer runs the load once and keeps its answer for later calls. The library
    // is not freed, because the registered class has its window procedure inside it.
    static bool registered = [] {
        std::string path = SystemFolder() + "\\comctl32.dll";
        HMODULE library = LoadLibraryA(path.c_str());
        auto init = reinterpret_cast<InitCommonControlsExFn>(
            reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")));
        if (init == nullptr) return false;
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_PROGRESS_CLASS};
        return init(&classes) != FALSE;
    }();
    return registered;
}

// Gives two lowercase digits per byte, so 0A FF becomes "0aff"; part has room for them and the
// terminator.
std::string Hex(const BYTE* data, DWORD size) {
    std::string text;
    char part[4];
    for (DWORD i = 0; i < size; ++i) {
        std::snprintf(part, sizeof part, "%02x", data[i]);
        text += part;
    }
    return text;
}

// Adds the key itself, then its values, then its subkeys by recursion. A REG_SZ value v holding
// "ab" under key K becomes "K|v" with "1:616200", the type followed by the data with its
// terminator. The default value has an empty name and appears as "K|".
void SnapshotKey(HKEY key, const std::string& name, std::map<std::string, std::string>& out) {
    out[name] = "key";
    for (DWORD index = 0;; ++index) {
        char valueName[16384];
        // Both sizes are set again in each round, because the call replaces them with the lengths
        // it found.
        DWORD nameSize = sizeof valueName;
        BYTE data[65536];
        DWORD dataSize = sizeof data;
        DWORD type = 0;
        if (RegEnumValueA(key, index, valueName, &nameSize, nullptr, &type, data, &dataSize) !=
            ERROR_SUCCESS) {
            break;
        }
        out[name + "|" + valueName] = std::to_string(type) + ":" + Hex(data, dataSize);
    }
    for (DWORD index = 0;; ++index) {
        char subName[256];
        DWORD subSize = sizeof subName;
        if (RegEnumKeyExA(key, index, subName, &subSize, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        HKEY sub = nullptr;
        if (RegOpenKeyExA(key, subName, 0, KEY_READ, &sub) != ERROR_SUCCESS) {
            // A subkey that cannot be opened still gets an entry, so its appearing or vanishing
            // shows in a comparison.
            out[name + "\\" + subName] = "unreadable";
            continue;
        }
        SnapshotKey(sub, name + "\\" + subName, out);
        RegCloseKey(sub);
    }
}

// Walks the tree with paths relative to root, so snapshots of the same content under different
// roots have equal keys. A folder that cannot be listed adds nothing below its own entry.
void SnapshotFolder(const std::string& root, const std::string& relative,
                    std::map<std::string, std::string>& out) {
    WIN32_FIND_DATAA data;
    std::string folder = relative.empty() ? root : root + "\\" + relative;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        std::string name = data.cFileName;
        // Following these two entries would make the recursion go round without end.
        if (name == "." || name == "..") continue;
        std::string key = relative.empty() ? name : relative + "\\" + name;
        // Tested before the directory flag, since a link to a folder carries both and would
        // otherwise be walked into.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            out[key] = "L";
        } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out[key] = "D";
            SnapshotFolder(root, key, out);
        } else {
            // The read-only flag has the value 1, so a file's entry starts with "F1:" or "F0:" and
            // its bytes follow.
            out[key] = "F" + std::to_string(data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) + ":" +
                       testing_support::ReadFileBytes(root + "\\" + key);
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

// The links a test made go before the tree: under Wine no Windows call deletes a
// link to a folder, and RemoveTree would stop at the folder that holds one.
void RemoveLinksBelow(const std::string& folder) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    // This folder's links are only gathered while it is being listed, and are removed once the
    // search handle is closed, so the listing does not change under the search.
    std::vector<std::string> links;
    do {
        std::string name = data.cFileName;
        if (name == "." || name == "..") continue;
        std::string path = folder + "\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            links.push_back(path);
        } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveLinksBelow(path);
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
    for (const std::string& link : links) module_fixtures::RemoveSymbolicLink(link);
}

}  // namespace

PageWindows::PageWindows() {
    RegisterProgressClass();
    owner_ = CreateWindowExA(0, "STATIC", "removal page", WS_POPUP, 0, 0, 600, 400, nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    logList_ = CreateWindowExA(
        0, "LISTBOX", "",
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOSEL | LBS_NOINTEGRALHEIGHT, 10, 80,
        580, 300, owner_, reinterpret_cast<HMENU>(1001), GetModuleHandleA(nullptr), nullptr);
    progressBar_ =
        CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 60, 580, 16,
                        owner_, reinterpret_cast<HMENU>(1002), GetModuleHandleA(nullptr), nullptr);
    status_ =
        CreateWindowExA(0, "STATIC", kIdleStatus, WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 30, 580, 24,
                        owner_, reinterpret_cast<HMENU>(1003), GetModuleHandleA(nullptr), nullptr);
    if (logList_ != nullptr) {
        SetWindowLongPtrA(logList_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        listProcedure_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            logList_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PageWindows::WatchLogList)));
    }
}

LRESULT CALLBACK PageWindows::WatchLogList(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    auto* self = reinterpret_cast<PageWindows*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    LRESULT result = CallWindowProcA(self->listProcedure_, window, message, wParam, lParam);
    // Whenever the list may be drawn: after a line came while it draws, and
    // when it draws again after lines came without drawing.
    if (message == WM_SETREDRAW) self->redrawHeld_ = wParam == FALSE;
    bool drawn = message == WM_SETREDRAW ? wParam != FALSE : !self->redrawHeld_;
    if ((message == LB_ADDSTRING || message == WM_SETREDRAW) && drawn) {
        LRESULT count = CallWindowProcA(self->listProcedure_, window, LB_GETCOUNT, 0, 0);
        LRESULT top = CallWindowProcA(self->listProcedure_, window, LB_GETTOPINDEX, 0, 0);
        LRESULT itemHeight = CallWindowProcA(self->listProcedure_, window, LB_GETITEMHEIGHT, 0, 0);
        RECT client{};
        GetClientRect(window, &client);
        LRESULT inView = itemHeight > 0 ? (client.bottom - client.top) / itemHeight : 0;
        if (count > 0 && count - 1 >= top + inView) ++self->newestLineHidden_;
    }
    return result;
}

PageWindows::~PageWindows() {
    // Destroying the owner also destroys the list box and the progress bar, its children.
    if (owner_ != nullptr) DestroyWindow(owner_);
}

void PageWindows::SetProgressRange(int total) {
    SendMessageA(progressBar_, PBM_SETRANGE32, 0, total);
}

std::vector<std::string> PageWindows::LogLines() const {
    std::vector<std::string> lines;
    LRESULT count = SendMessageA(logList_, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        LRESULT length = SendMessageA(logList_, LB_GETTEXTLEN, i, 0);
        // LB_GETTEXTLEN leaves out the terminator but LB_GETTEXT writes it, hence one more
        // character here and the resize afterwards.
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        SendMessageA(logList_, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
        lines.push_back(text);
    }
    return lines;
}

int PageWindows::ProgressPosition() const {
    return static_cast<int>(SendMessageA(progressBar_, PBM_GETPOS, 0, 0));
}

std::string PageWindows::StatusText() const {
    char text[512] = {};
    GetWindowTextA(status_, text, sizeof text);
    return text;
}

std::wstring BuiltProgram() {
    std::wstring relative = Wide(testing_support::ProgramPath());
    wchar_t full[MAX_PATH];
    DWORD length = GetFullPathNameW(relative.c_str(), MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH) return relative;
    return std::wstring(full, length);
}

WorkerRun RunWorker(int stepsTotal, DWORD timeoutMs) {
    WorkerOptions options;
    options.timeoutMs = timeoutMs;
    return RunWorker(stepsTotal, options);
}

WorkerRun RunWorker(int stepsTotal, const WorkerOptions& options) {
    const DWORD timeoutMs = options.timeoutMs;
    WorkerRun run;
    PageWindows page;
    if (!page.Valid()) return run;
    page.SetProgressRange(stepsTotal);
    NextRecorder frame;
    components::StepCounters steps;
    steps.stepsTotal = stepsTotal;
    app::RemovalPageReport report({page.LogList(), page.ProgressBar(), page.Status()}, frame,
                                  run.outcome);
    components::RemovalRun removal{&steps, &report, options.unregistrationHelper,
                                   options.unregistrationLimitMs};
    auto noteStatus = [&] {
        std::string text = page.StatusText();
        if (run.statusTexts.empty() || run.statusTexts.back() != text) {
            run.statusTexts.push_back(text);
        }
    };
    noteStatus();
    components::removalFinished = 0;
    win::UniqueHandle thread = components::StartRemovalWorker(&removal);
    if (!thread) return run;
    run.started = true;
    DWORD start = GetTickCount();
    for (;;) {
        HANDLE handle = thread.Get();
        // As the page's timer does, somewhat more often.
        DWORD waited = MsgWaitForMultipleObjects(1, &handle, FALSE, 50, QS_ALLINPUT);
        report.ShowReported();
        if (waited == WAIT_OBJECT_0) {
            run.ended = true;
            break;
        }
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        noteStatus();
        if (GetTickCount() - start > timeoutMs) break;
    }
    if (!run.ended) {
        TerminateThread(thread.Get(), 0);
        return run;
    }
    GetExitCodeThread(thread.Get(), &run.exitCode);
    run.lines = page.LogLines();
    std::size_t outcomes = std::min(run.outcome.components.size(), run.lines.size());
    run.outcomeLines.assign(run.lines.end() - static_cast<std::ptrdiff_t>(outcomes),
                            run.lines.end());
    run.lines.resize(run.lines.size() - outcomes);
    run.topIndex = static_cast<int>(SendMessageA(page.LogList(), LB_GETTOPINDEX, 0, 0));
    RECT client{};
    GetClientRect(page.LogList(), &client);
    LRESULT itemHeight = SendMessageA(page.LogList(), LB_GETITEMHEIGHT, 0, 0);
    if (itemHeight > 0)
        run.linesInView = static_cast<int>((client.bottom - client.top) / itemHeight);
    run.progressPosition = page.ProgressPosition();
    run.newestLineHidden = page.NewestLineHiddenCount();
    noteStatus();
    run.statusAtEnd = page.StatusText();
    run.steps = steps;
    run.nextCalls = frame.calls;
    run.removalFinished = components::removalFinished.load();
    return run;
}

void ResetComponentState() {
    components::TheCatalogue() = components::InitialCatalogue();
    components::selectAllChecked = 0;
    components::removalFinished = 0;
}

std::string ProgramFiles() { return testing_support::ProgramFilesFolder(); }
std::string HoxaRoot() { return ProgramFiles() + "\\Hoxa"; }
std::string ZelkModules() { return HoxaRoot() + "\\Zelk\\modules"; }
std::string ActiveXModules() { return HoxaRoot() + "\\HoxaActiveX\\modules"; }
std::string ZelkSaved() { return HoxaRoot() + "\\Zelk\\setting\\saved"; }
std::string ActiveXSaved() { return HoxaRoot() + "\\HoxaActiveX\\setting\\saved"; }

std::string SystemFolder() {
    char buffer[MAX_PATH];
    UINT length = GetSystemDirectoryA(buffer, sizeof buffer);
    return std::string(buffer, length);
}

bool CopyFixture(const std::string& name, const std::string& path) {
    std::size_t cut = path.find_last_of('\\');
    // A bare file name has no folder part, so no folder is made. The copy replaces a file already
    // at path.
    if (cut != std::string::npos) testing_support::MakeFolders(path.substr(0, cut));
    return CopyFileA(testing_support::FixturePath(name).c_str(), path.c_str(), FALSE) != FALSE;
}

std::map<std::string, std::string> SnapshotTree(const std::string& root) {
    std::map<std::string, std::string> out;
    SnapshotFolder(root, "", out);
    return out;
}

std::map<std::string, std::string> SnapshotRegistry(HKEY root, const std::string& path) {
    std::map<std::string, std::string> out;
    HKEY key = nullptr;
    // A key that cannot be opened gives an empty map, while an existing key without content gives
    // one entry, the key itself.
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return out;
    SnapshotKey(key, path, out);
    RegCloseKey(key);
    return out;
}

void UseWitnessFile(const std::string& path) {
    // Starts without the lines of an earlier run, so WitnessLines returns only what was written
    // after this call.
    DeleteFileA(path.c_str());
    SetEnvironmentVariableA("HOXA_FIXTURE_WITNESS", path.c_str());
}

std::vector<std::string> WitnessLines(const std::string& path) {
    return testing_support::ReadFileLines(path);
}

bool SetRegString(HKEY root, const std::string& key, const std::string& name,
                  const std::string& data) {
    HKEY opened = nullptr;
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // An empty name sets the key's default value. The stored size counts the terminator, as REG_SZ
    // data should.
    LONG status = RegSetValueExA(opened, name.empty() ? nullptr : name.c_str(), 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(data.c_str()),
                                 static_cast<DWORD>(data.size() + 1));
    RegCloseKey(opened);
    return status == ERROR_SUCCESS;
}

bool RegKeyPresent(HKEY root, const std::string& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

bool RegValuePresent(HKEY root, const std::string& key, const std::string& name) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    // Asks for neither type nor data, so the status alone tells whether the value exists. An empty
    // name asks for the default value.
    LONG status = RegQueryValueExA(opened, name.c_str(), nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(opened);
    return status == ERROR_SUCCESS;
}

void RemoveTestState() {
    DWORD root = GetFileAttributesA(HoxaRoot().c_str());
    if (root != INVALID_FILE_ATTRIBUTES && !(root & FILE_ATTRIBUTE_REPARSE_POINT)) {
        RemoveLinksBelow(HoxaRoot());
    }
    testing_support::RemoveTree(HoxaRoot());
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\HoxaFixtureModules");
    // The removal record and the keys above it; nothing else of the test
    // machine's lives there.
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Hoxa");
    SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\AppDataLow\\Software\\Hoxa");
    const char* uninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    for (const components::ComponentRecord& record : components::InitialCatalogue()) {
        if (record.clsid.empty()) continue;
        SHDeleteKeyA(HKEY_CLASSES_ROOT, ("CLSID\\" + record.clsid).c_str());
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, (uninstall + record.clsid).c_str());
    }
    for (const char* companion : components::kCompanionClsids) {
        SHDeleteKeyA(HKEY_CLASSES_ROOT, (std::string("CLSID\\") + companion).c_str());
    }
    SetEnvironmentVariableA("HOXA_FIXTURE_WITNESS", nullptr);
    // What a test scheduled must not be taken by a later test's restart, nor
    // make a later test's folder look scheduled.
    if (HKEY key = nullptr; RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_SET_VALUE,
                                          &key) == ERROR_SUCCESS) {
        RegDeleteValueA(key, kPendingValue);
        RegCloseKey(key);
    }
}

std::vector<std::string> PendingDeletionPaths() {
    std::vector<std::string> paths;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS) {
        return paths;
    }
    std::string data(65536, '\0');
    DWORD size = static_cast<DWORD>(data.size() - 2);
    DWORD type = 0;
    LONG status = RegQueryValueExA(key, kPendingValue, nullptr, &type,
                                   reinterpret_cast<BYTE*>(data.data()), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_MULTI_SZ) return paths;
    data.resize(size);
    std::vector<std::string> strings;
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t end = data.find('\0', start);
        if (end == std::string::npos) end = data.size();
        strings.push_back(data.substr(start, end - start));
        start = end + 1;
    }
    const std::string prefix = "\\??\\";
    for (std::size_t i = 0; i + 1 < strings.size(); i += 2) {
        if (strings[i].empty() || !strings[i + 1].empty()) continue;
        std::string path = strings[i];
        if (path.compare(0, prefix.size(), prefix) == 0) path.erase(0, prefix.size());
        paths.push_back(path);
    }
    return paths;
}

std::wstring Wide(const std::string& path) { return win::WidenText(path).value_or(L""); }

}  // namespace removal_tests
