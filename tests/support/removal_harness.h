#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "app/removal_page_report.h"
#include "components/removal_worker.h"

namespace removal_tests {

// The removal page's controls, a real list box, a real progress bar and a real
// status line (kIdleStatus at first), owned by the calling thread, which pumps
// their messages while a worker runs.
class PageWindows {
public:
    PageWindows();
    PageWindows(const PageWindows&) = delete;
    PageWindows& operator=(const PageWindows&) = delete;
    ~PageWindows();

    bool Valid() const { return logList_ != nullptr && progressBar_ != nullptr; }
    HWND LogList() const { return logList_; }
    HWND ProgressBar() const { return progressBar_; }
    HWND Status() const { return status_; }

    // The range is set as the removal page sets it: 32-bit bounds.
    void SetProgressRange(int total);

    // The list box's items and the bar's position, read back from the controls.
    std::vector<std::string> LogLines() const;
    int ProgressPosition() const;
    std::string StatusText() const;

    // How often the list could be drawn (a line came while it draws, or it
    // draws again) with its newest line out of view.
    int NewestLineHiddenCount() const { return newestLineHidden_; }

private:
    static LRESULT CALLBACK WatchLogList(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND owner_ = nullptr;
    HWND logList_ = nullptr;
    HWND progressBar_ = nullptr;
    WNDPROC listProcedure_ = nullptr;
    int newestLineHidden_ = 0;
    bool redrawHeld_ = false;
    HWND status_ = nullptr;
};

// The status line's text before the removal names a module.
inline constexpr char kIdleStatus[] = "removal status";

// Records what the worker asks of the frame's Next button.
class NextRecorder : public app::NextButtonSwitch {
public:
    void EnableNext(bool enable) override { calls.push_back(enable); }
    std::vector<bool> calls;
};

struct WorkerRun {
    bool started = false;
    bool ended = false;
    DWORD exitCode = 0;
    // The log: the removal's own lines, then one outcome line for each picked
    // component (as many as the outcome names), kept apart.
    std::vector<std::string> lines;
    std::vector<std::string> outcomeLines;
    components::RemovalOutcome outcome;
    // The log list's first line in view, and how many lines it shows.
    int topIndex = -1;
    int linesInView = 0;
    // PageWindows::NewestLineHiddenCount over the whole run.
    int newestLineHidden = 0;
    int progressPosition = -1;
    components::StepCounters steps;
    std::vector<bool> nextCalls;
    int removalFinished = 0;
    // Each text the status line showed, as read between pumping rounds (every
    // 100 ms at most; a text shown for less may be missed), in order, without
    // repeats; and its text at the end.
    std::vector<std::string> statusTexts;
    std::string statusAtEnd;
};

// The built program, which the removal starts to unregister each module.
std::wstring BuiltProgram();

struct WorkerOptions {
    DWORD timeoutMs = 60000;
    std::wstring unregistrationHelper = BuiltProgram();
    DWORD unregistrationLimitMs = components::kDefaultUnregistrationLimitMs;
};

// Starts the real worker thread on fresh controls with the given expected step
// count, pumps messages until the thread ends (at most timeoutMs) and reads
// everything back. removalFinished is cleared first.
WorkerRun RunWorker(int stepsTotal, const WorkerOptions& options);
WorkerRun RunWorker(int stepsTotal, DWORD timeoutMs = 60000);

// Catalogue and flags as at process start.
void ResetComponentState();

// Folder paths computed here, independently of the code under test.
std::string ProgramFiles();
std::string HoxaRoot();
std::string ZelkModules();
std::string ActiveXModules();
std::string ZelkSaved();
std::string ActiveXSaved();
std::string SystemFolder();

// A code page 949 path in the UTF-16 the removal's file calls take; an empty
// text for bytes that are not 949.
std::wstring Wide(const std::string& path);

// Copies a built fixture (testing_support::FixturePath(name)) to path, creating
// its folders.
bool CopyFixture(const std::string& name, const std::string& path);

// Every file and folder below root, keyed by its path relative to root:
// "D" for a folder, "L" for a link (not followed), else "F" + attributes + bytes.
std::map<std::string, std::string> SnapshotTree(const std::string& root);

// Every key and value below root\path (32-bit view), keyed by "key" or
// "key|value", with the type and data of values.
std::map<std::string, std::string> SnapshotRegistry(HKEY root, const std::string& path);

// A module fixture's witness file, named in HOXA_FIXTURE_WITNESS for the test
// process and its children; its lines.
void UseWitnessFile(const std::string& path);
std::vector<std::string> WitnessLines(const std::string& path);

// Writes a string value, creating the key (32-bit view).
bool SetRegString(HKEY root, const std::string& key, const std::string& name,
                  const std::string& data);
bool RegKeyPresent(HKEY root, const std::string& key);
bool RegValuePresent(HKEY root, const std::string& key, const std::string& name);

// Removes what a test made under Program Files\Hoxa, the module fixtures'
// record key, the removal record (HKLM\SOFTWARE\Hoxa and all below it), any
// catalogue class and Uninstall keys left behind, and every deletion
// scheduled for the next restart.
void RemoveTestState();

// The paths the system is to delete at its next restart, as its record
// (PendingFileRenameOperations) names them, without the "\??\" before them;
// read here independently of the program.
std::vector<std::string> PendingDeletionPaths();

}  // namespace removal_tests
