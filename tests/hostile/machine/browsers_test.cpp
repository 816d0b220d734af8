// Scenario 5: browsers that do not go quietly. One that starts again each time
// it is ended and holds a component file open; a thousand browser frame windows
// that ignore WM_CLOSE beside a thousand windows of another program; more than
// 1,024 processes, with browsers before and after the first 1,024. The browser
// shutdown runs as the removal page runs it, then the removal; nothing outside
// the picked components may change, and the other program's windows must not
// be asked to close.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "components/browser_shutdown.h"
#include "tests/hostile/machine/machine_prep.h"
#include "tests/hostile/machine/scenario.h"
#include "tests/support/files.h"
#include "tests/support/launched_process.h"
#include "tests/support/paths.h"
#include "tests/support/removal_harness.h"

namespace {

using namespace hostile;
using testing_support::FileExists;
using testing_support::FixturePath;

// Keeps a path with spaces together as one argument. Nothing is escaped; a Windows path cannot
// contain a quotation mark.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }
std::string BrowserProgram() { return FixturePath("hostile\\browser\\iexplore.exe"); }

// Counts occurrences, not lines: the search resumes one byte after the start of each match, so two
// on one line give 2, and the text inside a longer word counts as well.
int Lines(const std::string& path, const std::string& text) {
    std::string bytes = testing_support::ReadFileBytes(path);
    int count = 0;
    for (std::size_t at = bytes.find(text); at != std::string::npos;
         at = bytes.find(text, at + 1)) {
        ++count;
    }
    return count;
}

// A process the test started, ended when the holder goes.
using Started = testing_support::LaunchedProcess;

// False for a timeout and for a failed wait alike. On an auto-reset event a successful wait also
// uses up the signal, so the same event can announce the next start.
bool WaitFor(HANDLE event, DWORD ms = 20000) {
    return WaitForSingleObject(event, ms) == WAIT_OBJECT_0;
}

// EnumWindows hands its callback a single LPARAM, so this carries the filter in and the tally out.
struct WindowCount {
    const char* className;
    DWORD processId;
    int count;
};

BOOL CALLBACK CountWindow(HWND window, LPARAM context) {
    auto* count = reinterpret_cast<WindowCount*>(context);
    char name[256] = {};
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // The whole class name is compared, and case matters: "IEFrameX" is not counted as "IEFrame".
    // A window whose class cannot be read is passed over.
    if (owner == count->processId && GetClassNameA(window, name, sizeof name) > 0 &&
        lstrcmpA(name, count->className) == 0) {
        ++count->count;
    }
    // FALSE would end the enumeration at this window.
    return TRUE;
}

int TopLevelWindows(DWORD processId, const char* className) {
    WindowCount count{className, processId, 0};
    // EnumWindows returns only after the last callback, so the pointer to the local count stays
    // valid throughout. It visits hidden windows too, but no child windows.
    EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&count));
    return count.count;
}

class Browsers : public ::testing::Test {
protected:
    void SetUp() override {
        CleanMachine();
        witness_ = testing_support::TestFolder() + "\\hostile_browsers_witness.txt";
        removal_tests::UseWitnessFile(witness_);
        // The tests read their counts from these files, so leftovers of an earlier run could be
        // taken for new entries. The names must match those given to Log(), which builds the same
        // paths.
        for (const char* name : {"close_log", "crowd_log", "keeper_count"}) {
            std::string path = testing_support::TestFolder() + "\\hostile_" + name + ".txt";
            DeleteFileA(path.c_str());
        }
    }
    // GoogleTest calls this even when the test body left early through a failed ASSERT, so the
    // next test does not start with this one's components.
    void TearDown() override {
        CleanMachine();
        DeleteFileA(witness_.c_str());
    }
    static std::string Log(const char* name) {
        return testing_support::TestFolder() + "\\hostile_" + name + ".txt";
    }

    // The removal page's order: the browsers are closed, then the worker runs
    // (once `before` has happened, when given).
    static Outcome CloseBrowsersThenRemove(const Picks& picks, DWORD& closingMs,
                                           HANDLE before = nullptr) {
        // The shutdown runs inside the callback, as part of the step that RemoveAndCheck performs.
        // closingMs is captured by reference because the tests check and print it after the call.
        return RemoveAndCheck(picks, [&closingMs, before](int steps, Outcome& outcome) {
            DWORD start = GetTickCount();
            components::CloseBrowsers();
            // Taken before the wait below, so it covers the shutdown alone. The unsigned
            // difference stays right even if the tick counter wraps in between.
            closingMs = GetTickCount() - start;
            if (before != nullptr) {
                // Only a start after the shutdown counts.
                ResetEvent(before);
                // If no start is announced within 20 seconds the worker runs all the same; the
                // restart test looks for the browser's window itself afterwards.
                WaitForSingleObject(before, 20000);
            }
            outcome.worker = removal_tests::RunWorker(steps);
        });
    }

    std::string witness_;
};

TEST_F(Browsers, ABrowserThatStartsAgainWhenEnded) {
    const std::string held = ZelkFolder(0) + "\\kb.dll";
    ASSERT_TRUE(PlaceModule("ok", held));
    ASSERT_TRUE(PlaceModule("ok", ZelkFolder(0) + "\\kb_ui.dll"));
    ASSERT_TRUE(AddUninstallEntry(Clsid(0), DisplayName(0)));
    AddBystanders({0});

    HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, "HoxaHostileKeeperStop");
    HANDLE ready = CreateEventA(nullptr, FALSE, FALSE, "HoxaHostileBrowserReady");
    Started keeper(Quoted(FixturePath("hostile\\browser_keeper.exe")) + " HoxaHostileKeeperStop " +
                   Quoted(Log("keeper_count")) + " 60000 " + Quoted(BrowserProgram()) + " --hold " +
                   Quoted(held) + " --log " + Quoted(Log("close_log")) +
                   " --ready HoxaHostileBrowserReady --lifetime 60000");
    ASSERT_TRUE(keeper.Started());
    ASSERT_TRUE(WaitFor(ready)) << "the browser did not start";

    // The browser is back, holding the control again, before the worker reaches it.
    DWORD closingMs = 0;
    Outcome outcome = CloseBrowsersThenRemove(Picks{{0}, false}, closingMs, ready);
    bool backAgain = FindWindowA("IEFrame", nullptr) != nullptr;
    SetEvent(stop);
    WaitForSingleObject(keeper.Handle(), 20000);
    int starts = std::atoi(testing_support::ReadFileBytes(Log("keeper_count")).c_str());
    int closes = Lines(Log("close_log"), "close");
    CloseHandle(stop);
    CloseHandle(ready);

    ASSERT_TRUE(outcome.worker.ended);
    EXPECT_EQ(outcome.Lost(), "");
    EXPECT_TRUE(backAgain) << "the browser was back before the removal";
    EXPECT_LE(closingMs, 12 * 600u + 5000u) << "at most twelve rounds, then the processes";
    // A browser that takes longer than a round to come back ends the rounds
    // early (no frame window is left to ask), so one message is all a loaded
    // machine may show; its coming back is what counts.
    EXPECT_GE(closes, 1) << "asked to close";
    EXPECT_TRUE(FileExists(held)) << "the browser that came back holds it";
    EXPECT_FALSE(FileExists(ZelkFolder(0) + "\\kb_ui.dll"));
    // The control it holds goes at the next restart, with its folder.
    EXPECT_EQ(Join(UnexpectedRemnants(outcome.remnants, {})), "");
    EXPECT_EQ(Join(RemnantEntries(outcome.awaitingRestart)),
              Join({FileEntry(ZelkFolder(0)), FileEntry(held)}));
    std::printf("[hostile] restarting browser: closing took %lu ms, %d close messages, %d starts\n",
                closingMs, closes, starts);
    Tally("browsers: one that starts again", 1, starts - 1, outcome.violations.size(),
          outcome.awaitingRestart.size());
}

TEST_F(Browsers, AThousandBrowserWindowsBesideAThousandOthers) {
    const std::string held = ZelkFolder(5) + "\\print.dll";
    ASSERT_TRUE(PlaceModule("ok", held));
    ASSERT_TRUE(AddUninstallEntry(Clsid(5), DisplayName(5)));
    AddBystanders({5});

    // The browser and the three crowds share this one auto-reset event. They are therefore started
    // one at a time, each signal being used up before the next program is launched.
    HANDLE ready = CreateEventA(nullptr, FALSE, FALSE, "HoxaHostileCrowdReady");
    // A hung browser: a thousand frames that ignore WM_CLOSE, and the control held.
    Started browser(Quoted(BrowserProgram()) + " --windows 1000 --ignore-close --hold " +
                    Quoted(held) + " --log " + Quoted(Log("close_log")) +
                    " --ready HoxaHostileCrowdReady --lifetime 90000");
    ASSERT_TRUE(browser.Started());
    ASSERT_TRUE(WaitFor(ready, 60000));
    // Another program's windows: classes and titles near the browser's.
    std::vector<std::unique_ptr<Started>> others;
    struct Crowd {
        const char* className;
        const char* title;
        int windows;
    };
    // Near misses on purpose: the browser's class with a letter after it, with a letter before it,
    // and an unrelated class under the browser's title. Matching by prefix, by suffix or by title
    // would reach one of them. Together they make 400 + 300 + 300 = 1000 windows.
    const Crowd crowds[] = {{"IEFrameX", "Internet Explorer", 400},
                            {"XIEFrame", "IEFrame", 300},
                            {"Notepad", "Internet Explorer", 300}};
    for (const Crowd& crowd : crowds) {
        // The holder ends its process when it is destroyed, so the vector keeps the crowds running
        // until the test is over.
        others.push_back(std::make_unique<Started>(
            Quoted(FixturePath("hostile\\window_crowd.exe")) + " --windows " +
            std::to_string(crowd.windows) + " --class " + crowd.className + " --title \"" +
            crowd.title + "\" --log " + Quoted(Log("crowd_log")) +
            " --ready HoxaHostileCrowdReady --lifetime 90000"));
        ASSERT_TRUE(others.back()->Started());
        ASSERT_TRUE(WaitFor(ready, 60000));
    }
    // The bounds on the close messages below rest on exactly this many frames being there.
    ASSERT_EQ(TopLevelWindows(browser.Id(), "IEFrame"), 1000);

    DWORD closingMs = 0;
    Outcome outcome = CloseBrowsersThenRemove(Picks{{5}, false}, closingMs);
    CloseHandle(ready);

    ASSERT_TRUE(outcome.worker.ended);
    EXPECT_EQ(outcome.Lost(), "");
    // Twelve rounds of a thousand; the last may not all be read before the end.
    int closes = Lines(Log("close_log"), "close");
    // Twelve rounds of 1000 frames give at most 12,000 messages; the lower bound of 11,000 leaves
    // room for one round not read.
    EXPECT_GE(closes, 11 * 1000);
    EXPECT_LE(closes, 12 * 1000);
    EXPECT_EQ(Lines(Log("crowd_log"), "close"), 0) << "no other window is asked to close";
    // Gives the ended process up to ten seconds to be gone before its exit code is read.
    WaitForSingleObject(browser.Handle(), 10000);
    EXPECT_EQ(browser.ExitCode(), 0u) << "the browser process was ended";
    int othersLeft = 0;
    // others was filled in the order of crowds, so index i names the same crowd in both. Counting
    // the windows as well shows that a crowd kept them, not just that its process still runs.
    for (std::size_t i = 0; i < others.size(); ++i) {
        EXPECT_TRUE(others[i]->Running()) << crowds[i].className;
        othersLeft += TopLevelWindows(others[i]->Id(), crowds[i].className);
    }
    EXPECT_EQ(othersLeft, 1000);
    EXPECT_FALSE(FileExists(held)) << "freed when the browser was ended";
    // Nothing is excused here, unlike in the restart test: the browser does not come back, so the
    // control is free by the time the worker runs.
    EXPECT_EQ(Join(UnexpectedRemnants(outcome.remnants, {})), "");
    std::printf("[hostile] 2000 windows: closing took %lu ms\n", closingMs);
    Tally("browsers: a thousand frames beside a thousand others", 2000, 1,
          outcome.violations.size());
}

// A browser that stopped answering, its window hidden or minimized, holding a
// control: the shutdown must not wait for it longer than its rounds, and once
// it has been ended the control goes.
TEST_F(Browsers, AHungBrowserDoesNotHoldTheShutdownUp) {
    for (const char* show : {"--hidden", "--minimized"}) {
        SCOPED_TRACE(show);
        // SetUp ran only once for both variants, so the second pass has to clean up after the
        // first and set the witness file again.
        CleanMachine();
        removal_tests::UseWitnessFile(witness_);
        const std::string held = ZelkFolder(4) + "\\sign.dll";
        ASSERT_TRUE(PlaceModule("ok", held));
        ASSERT_TRUE(AddUninstallEntry(Clsid(4), DisplayName(4)));
        AddBystanders({4});
        HANDLE ready = CreateEventA(nullptr, FALSE, FALSE, "HoxaHostileHungReady");
        Started browser(Quoted(BrowserProgram()) + " --hang " + show + " --hold " + Quoted(held) +
                        " --ready HoxaHostileHungReady --lifetime 40000");
        ASSERT_TRUE(browser.Started());
        ASSERT_TRUE(WaitFor(ready));
        // No restart is awaited in this test, so the event has done its work once the browser is
        // up, and the removal is called without one.
        CloseHandle(ready);

        DWORD closingMs = 0;
        Outcome outcome = CloseBrowsersThenRemove(Picks{{4}, false}, closingMs);

        ASSERT_TRUE(outcome.worker.ended);
        EXPECT_LE(closingMs, 12 * 600u + 5000u);
        EXPECT_EQ(browser.ExitCode(), 0u) << "the hung browser was ended";
        EXPECT_EQ(outcome.Lost(), "");
        EXPECT_EQ(Join(UnexpectedRemnants(outcome.remnants, {})), "");
        std::printf("[hostile] hung browser (%s): closing took %lu ms\n", show, closingMs);
        Tally(std::string("browsers: a hung browser, ") + show, 1, 1, outcome.violations.size());
    }
}

// More processes than the shutdown looks at, a browser among the first 1,024
// identifiers and one after them, holding a component file: ./scripts/test-long
// (HOXA_LONG=1) only.
TEST_F(Browsers, MoreThan1024Processes) {
    if (!LongRun()) GTEST_SKIP() << "a long run's scenario (HOXA_LONG=1)";
    const std::string held = ZelkFolder(0) + "\\kb.dll";
    ASSERT_TRUE(PlaceModule("ok", held));
    ASSERT_TRUE(PlaceModule("ok", ZelkFolder(0) + "\\kb_ui.dll"));
    ASSERT_TRUE(AddUninstallEntry(Clsid(0), DisplayName(0)));
    AddBystanders({0});

    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, "HoxaHostileSleepersGo");
    HANDLE ready = CreateEventA(nullptr, FALSE, FALSE, "HoxaHostileLastReady");
    auto first =
        std::make_unique<Started>(Quoted(BrowserProgram()) + " --windows 0 --lifetime 900000");
    ASSERT_TRUE(first->Started());
    std::vector<std::unique_ptr<Started>> sleepers;
    const std::size_t wanted = 1100;
    DWORD start = GetTickCount();
    std::string stoppedBy = "the count was reached";
    while (sleepers.size() < wanted) {
        MEMORYSTATUSEX memory{};
        memory.dwLength = sizeof memory;
        GlobalMemoryStatusEx(&memory);
        if (memory.ullAvailPhys < 3ull << 30) {
            stoppedBy = "less than 3 GB of memory was left";
            break;
        }
        if (GetTickCount() - start > 600000) {
            stoppedBy = "ten minutes passed";
            break;
        }
        auto sleeper = std::make_unique<Started>(Quoted(FixturePath("hostile\\sleeper.exe")) +
                                                 " HoxaHostileSleepersGo 900000");
        if (!sleeper->Started()) {
            stoppedBy = "CreateProcess failed (" + std::to_string(GetLastError()) + ")";
            break;
        }
        sleepers.push_back(std::move(sleeper));
    }
    const DWORD startedMs = GetTickCount() - start;
    const std::size_t sleeping = sleepers.size();
    auto last =
        std::make_unique<Started>(Quoted(BrowserProgram()) + " --windows 0 --hold " + Quoted(held) +
                                  " --ready HoxaHostileLastReady --lifetime 900000");
    ASSERT_TRUE(last->Started());
    ASSERT_TRUE(WaitFor(ready, 60000));
    CloseHandle(ready);

    using EnumProcessesFn = BOOL(WINAPI*)(DWORD*, DWORD, DWORD*);
    auto enumProcesses = reinterpret_cast<EnumProcessesFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "K32EnumProcesses")));
    ASSERT_NE(enumProcesses, nullptr);
    std::vector<DWORD> ids(8192);
    DWORD bytes = 0;
    ASSERT_TRUE(enumProcesses(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &bytes));
    ids.resize(bytes / sizeof(DWORD));
    auto position = [&](DWORD id) {
        return static_cast<long>(std::find(ids.begin(), ids.end(), id) - ids.begin());
    };
    const long firstAt = position(first->Id());
    const long lastAt = position(last->Id());

    DWORD closingMs = 0;
    Outcome outcome = CloseBrowsersThenRemove(Picks{{0}, false}, closingMs);
    const bool firstEnded = !first->Running();
    const bool lastEnded = !last->Running();

    SetEvent(release);
    for (auto& sleeper : sleepers) WaitForSingleObject(sleeper->Handle(), 5000);
    sleepers.clear();
    first.reset();
    last.reset();
    CloseHandle(release);

    std::printf(
        "[hostile] %zu processes started in %lu ms (%s); %zu listed; the browsers at "
        "%ld and %ld; ended: %s, %s; closing took %lu ms\n",
        sleeping + 2, startedMs, stoppedBy.c_str(), ids.size(), firstAt, lastAt,
        firstEnded ? "yes" : "no", lastEnded ? "yes" : "no", closingMs);
    ASSERT_TRUE(outcome.worker.ended);
    EXPECT_EQ(outcome.Lost(), "");
    EXPECT_GT(ids.size(), 1024u) << "Wine holds them";
    EXPECT_LT(firstAt, 1024);
    EXPECT_TRUE(firstEnded) << "a browser among the first 1,024 identifiers is ended";
    ASSERT_GE(lastAt, 1024) << "the last one started is listed last";
    EXPECT_FALSE(lastEnded) << "only the first 1,024 identifiers are looked at";
    EXPECT_TRUE(FileExists(held)) << "so the file it holds stays until the next restart";
    EXPECT_FALSE(FileExists(ZelkFolder(0) + "\\kb_ui.dll"));
    EXPECT_EQ(Join(UnexpectedRemnants(outcome.remnants, {})), "");
    EXPECT_EQ(Join(RemnantEntries(outcome.awaitingRestart)),
              Join({FileEntry(ZelkFolder(0)), FileEntry(held)}));
    Tally("browsers: more than 1,024 processes", static_cast<int>(ids.size()), 1,
          outcome.violations.size(), outcome.awaitingRestart.size());
}

}  // namespace
