// The removal of 10,000 small files in ten component folders, as the removal
// page runs it (the worker on its own thread, the page's log list and progress
// bar on the page's thread), against a bare DeleteFileA loop over the same files.
// An argument sets the files per sub-folder (100 by default) for a quicker look.
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/bench_files.h"
#include "bench/support/bench_support.h"
#include "app/removal_page_report.h"
#include "components/catalogue.h"
#include "components/install_locations.h"
#include "components/removal_worker.h"
#include "win/code_page_text.h"
#include "win/module.h"

namespace {

constexpr int kComponents = 10;
constexpr int kSubFolders = 10;
int kFilesPerSubFolder = 100;
int kFiles = kComponents * kSubFolders * kFilesPerSubFolder;

// The removal page's two controls on a thread of their own that keeps pumping
// messages, as the page's thread does while the worker runs. The sizes are
// those of the page's template in pixels.
class PageWindows {
public:
    explicit PageWindows(bool visible, bool scrollBar = true)
        : visible_(visible), scrollBar_(scrollBar) {
        thread_ = std::thread([this] { Run(); });
        WaitForSingleObject(ready_, INFINITE);
    }
    ~PageWindows() {
        PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
        thread_.join();
        CloseHandle(ready_);
    }
    HWND LogList() const { return logList_; }
    HWND ProgressBar() const { return progressBar_; }

    // Empties the log and sets the bar's range, as the page's initialisation does.
    void Reset(int steps) {
        SendMessageA(logList_, LB_RESETCONTENT, 0, 0);
        SendMessageA(progressBar_, PBM_SETRANGE32, 0, steps);
        SendMessageA(progressBar_, PBM_SETPOS, 0, 0);
    }
    int LogLines() const { return static_cast<int>(SendMessageA(logList_, LB_GETCOUNT, 0, 0)); }

    // Shows what the report holds on this thread's timer, as the page's timer
    // does, until Finish shows the rest and lets it go.
    void Follow(app::RemovalPageReport* report) { report_.store(report); }
    void Finish() {
        PostThreadMessageA(threadId_, kShowNow, 0, 0);
        WaitForSingleObject(shown_, INFINITE);
        report_.store(nullptr);
    }

private:
    void Run() {
        threadId_ = GetCurrentThreadId();
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
        HINSTANCE instance = GetModuleHandleA(nullptr);
        page_ = CreateWindowExA(0, "STATIC", "", WS_POPUP | (visible_ ? WS_VISIBLE : 0), 0, 0, 465,
                                314, nullptr, nullptr, instance, nullptr);
        progressBar_ = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE | WS_BORDER,
                                       15, 97, 434, 18, page_, nullptr, instance, nullptr);
        logList_ = CreateWindowExA(0, "LISTBOX", "",
                                   WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LBS_NOSEL |
                                       LBS_NOINTEGRALHEIGHT | (scrollBar_ ? WS_VSCROLL : 0),
                                   15, 128, 434, 159, page_, nullptr, instance, nullptr);
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists now
        UINT_PTR timer = SetTimer(nullptr, 0, kShowPeriodMs, nullptr);
        SetEvent(ready_);
        while (GetMessageA(&message, nullptr, 0, 0) > 0) {
            if (message.hwnd == nullptr &&
                (message.message == WM_TIMER || message.message == kShowNow)) {
                if (app::RemovalPageReport* report = report_.load()) report->ShowReported();
                if (message.message == kShowNow) SetEvent(shown_);
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        KillTimer(nullptr, timer);
        DestroyWindow(page_);
    }

    bool visible_;
    bool scrollBar_;
    static constexpr UINT kShowNow = WM_APP + 1;
    static constexpr UINT kShowPeriodMs = 100;

    HANDLE ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE shown_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    std::atomic<app::RemovalPageReport*> report_{nullptr};
    std::thread thread_;
    DWORD threadId_ = 0;
    HWND page_ = nullptr;
    HWND logList_ = nullptr;
    HWND progressBar_ = nullptr;
};

// Ten picked components under the Zelk module folder, 1,000 small files each.
std::vector<std::string> BuildComponentFolders() {
    const std::string modules = win::NarrowForDisplay(components::GetZelkModulesFolder());
    std::vector<std::string> files;
    for (int slot = 0; slot < kComponents; ++slot) {
        const std::string folder = modules + "\\" + components::TheCatalogue()[slot].clsid;
        for (int sub = 0; sub < kSubFolders; ++sub) {
            const std::string subFolder = folder + "\\data" + std::to_string(sub);
            bench::CreateFolders(subFolder);
            for (int i = 0; i < kFilesPerSubFolder; ++i) {
                files.push_back(subFolder + "\\setting" + std::to_string(i) + ".dat");
                bench::WriteSmallFile(files.back(), "hoxa component data");
            }
        }
    }
    return files;
}

int FilesLeft(const std::vector<std::string>& files) {
    int left = 0;
    for (const std::string& file : files) {
        if (GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES) ++left;
    }
    return left;
}

// A NextButtonSwitch that only records.
struct RecordedNext : app::NextButtonSwitch {
    void EnableNext(bool enable) override { enabled = enable; }
    bool enabled = true;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        kFilesPerSubFolder = std::atoi(argv[1]);
        kFiles = kComponents * kSubFolders * kFilesPerSubFolder;
    }
    // The module folders lie where the program looks, below the system's program
    // files folder of the benchmark's own prefix; they go at the end.
    const std::string root = win::NarrowForDisplay(components::ProgramFilesRoot()) + "\\Hoxa";
    // The removal unregisters modules with the built program; these files are
    // no modules, so it is never started here.
    std::wstring program = win::OwnProgramPath();
    program = program.substr(0, program.find_last_of(L'\\'));
    program = program.substr(0, program.find_last_of(L'\\')) + L"\\HoxaActiveXManager.exe";
    bench::RemoveTree(root);
    for (int slot = 0; slot < kComponents; ++slot) components::TheCatalogue()[slot].selected = 1;

    PageWindows page(true);
    components::StepCounters steps;
    RecordedNext next;
    components::RemovalOutcome outcome;
    std::vector<std::string> files;

    auto removal = [&](PageWindows* windows, HWND logList, HWND progressBar) {
        return bench::Work{
            [&, windows, logList, progressBar] {
                app::RemovalPageReport report({logList, progressBar}, next, outcome);
                if (windows) windows->Follow(&report);
                components::Removal({&steps, &report, program}).RemoveSelectedComponents();
                if (windows) windows->Finish();
            },
            [&, windows] {
                files = BuildComponentFolders();
                if (windows) windows->Reset(kFiles);
                steps = components::StepCounters{};
                steps.stepsTotal = kFiles;
            }};
    };
    const bench::Work deleteLoop{[&] {
                                     for (const std::string& file : files) {
                                         DeleteFileA(file.c_str());
                                     }
                                 },
                                 [&] { files = BuildComponentFolders(); }};

    const bench::Options options{1, 5};
    bench::Report report(
        "removal: " + std::to_string(kFiles) + " small files in 10 component folders", options);
    const bench::Pair main =
        bench::MeasurePair(removal(&page, page.LogList(), page.ProgressBar()), deleteLoop, options);
    report.Ratio("removal / DeleteFileA loop", main, 2.0);
    // 10 component lines, one deleted line a file and one "done" line (the
    // outcome lines come after the passes, which are what is measured here).
    if (steps.stepsDone != kFiles || steps.allStepsDone != 1 || FilesLeft(files) != 0 ||
        page.LogLines() != kComponents + kFiles + 1) {
        report.Note("CHECK FAILED: the removal did not remove and log every file (" +
                    std::to_string(steps.stepsDone) + " steps, " +
                    std::to_string(FilesLeft(files)) + " files left, " +
                    std::to_string(page.LogLines()) + " lines)");
    }

    // Where the time goes. The same messages to the page's windows while they
    // are hidden: nothing is painted.
    PageWindows hidden(false);
    report.Ratio("  page hidden (messages, no painting) / loop",
                 bench::MeasurePair(removal(&hidden, hidden.LogList(), hidden.ProgressBar()),
                                    deleteLoop, options),
                 0);
    // Nothing shown at all: the removal's own file work, and its lines queued.
    report.Ratio("  no page (the file work alone) / loop",
                 bench::MeasurePair(removal(nullptr, nullptr, nullptr), deleteLoop, options), 0);

    // What one step's messages cost on the visible page, once the log is longer
    // than the list shows; and a line added to the same list without its
    // vertical scroll bar, which the list box repaints at every line.
    PageWindows noScrollBar(true, false);
    auto perCall = [](const std::function<void(int)>& call) {
        constexpr int kCalls = 200;
        return bench::TimeMilliseconds([&] {
                   for (int i = 0; i < kCalls; ++i) call(i);
               }) /
               kCalls;
    };
    page.Reset(kFiles);
    noScrollBar.Reset(kFiles);
    for (int i = 0; i < 20; ++i) {
        SendMessageA(page.LogList(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("line"));
        SendMessageA(noScrollBar.LogList(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("line"));
    }
    const LPARAM line = reinterpret_cast<LPARAM>("setting1.dat의 삭제 성공");
    const double addLine =
        perCall([&](int) { SendMessageA(page.LogList(), LB_ADDSTRING, 0, line); });
    const double setPosition =
        perCall([&](int i) { SendMessageA(page.ProgressBar(), PBM_SETPOS, i, 0); });
    const double redraw = perCall([&](int) {
        RedrawWindow(page.LogList(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    });
    const double addWithoutScrollBar =
        perCall([&](int) { SendMessageA(noScrollBar.LogList(), LB_ADDSTRING, 0, line); });
    const double roundTrip = perCall([&](int) { SendMessageA(page.LogList(), LB_GETCOUNT, 0, 0); });
    const double deleteMissing = perCall([&](int) { DeleteFileA((root + "\\none.dat").c_str()); });
    char text[240];
    std::snprintf(text, sizeof text,
                  "one step on the visible page: LB_ADDSTRING %.3f ms, PBM_SETPOS %.3f ms, "
                  "RedrawWindow %.3f ms",
                  addLine, setPosition, redraw);
    report.Note(text);
    std::snprintf(text, sizeof text,
                  "LB_ADDSTRING without the list's scroll bar %.3f ms; a bare round trip to the "
                  "page's thread %.3f ms; DeleteFileA of a missing file %.3f ms",
                  addWithoutScrollBar, roundTrip, deleteMissing);
    report.Note(text);

    // The cost grows no faster than the work: twice the files on the visible
    // page, against the figure above.
    kFilesPerSubFolder *= 2;
    kFiles *= 2;
    const bench::Pair twice =
        bench::MeasurePair(removal(&page, page.LogList(), page.ProgressBar()), deleteLoop, options);
    report.Growth(
        "removal of " + std::to_string(kFiles) + " files / of " + std::to_string(kFiles / 2),
        twice.program.Median(), main.program.Median(), 2.05);

    bench::RemoveTree(root);
    return 0;
}
