// The program run as a deployment tool runs it: with a command line, no one at
// the desktop, the whole exit code read with GetExitCodeProcess, and the log
// and report files it leaves checked against the machine afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <map>

#include "tests/fixtures/modules/fixture_support.h"
#include "tests/program/end_to_end/installed_set.h"
#include "tests/support/file_holder.h"
#include "tests/support/files.h"
#include "tests/support/launched_process.h"
#include "tests/support/paths.h"
#include "tests/support/process.h"
#include "tests/support/removal_harness.h"

namespace {

using installed_set::Component;
using installed_set::Place;

// The parent key whose entries TakeSnapshot compares before and after a run that must change
// nothing.
constexpr char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// The mutex that marks a removal under way. It has to match the name the program uses: one test
// holds it to have the program turned away, another watches it to learn when a removal has begun.
// The Global prefix makes the name one for all sessions of the machine.
constexpr char kLockName[] = "Global\\HoxaActiveXManager.Removal";

// Finds a component by its slot number, not by its position in the set. A slot the set lacks gives
// the first component, so a test has to name one that is there.
const Component& DemoComponent(int slot) {
    for (const Component& component : installed_set::DemoSet()) {
        if (component.slot == slot) return component;
    }
    return installed_set::DemoSet().front();
}

// The UTF-8 form of a code page 949 text, converted here on its own.
std::string Utf8(const std::string& text) {
    // The first call of each pair only measures. As the length is passed explicitly, no terminator
    // is counted or written, and an empty text comes out empty. Two Hangul syllables, for example,
    // are 4 bytes in code page 949, 2 wide characters and 6 bytes in UTF-8.
    int wideLength =
        MultiByteToWideChar(949, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(949, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        wideLength);
    int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, out.data(), length, nullptr, nullptr);
    return out;
}

// One component's object in the report, from its "clsid" to the end of its
// last list; empty when it is not there.
std::string ComponentEntry(const std::string& report, const std::string& clsid) {
    // The brace, the spacing and the letter case all have to match the report exactly, and
    // starting at the brace keeps a mention of the same identifier elsewhere from being taken for
    // the entry.
    std::size_t start = report.find("{\"clsid\": \"" + clsid + "\"");
    if (start == std::string::npos) return std::string();
    // The entry ends where a list and its object close together, so this holds as long as a list
    // is the object's last member. The 2 keeps both characters: a start of 10 and an end of 50
    // give 42 characters. A report cut short gives all that is left.
    std::size_t end = report.find("]}", start);
    return report.substr(start, end == std::string::npos ? std::string::npos : end - start + 2);
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // Moves on by one character after each match, so overlapping matches count too: "aa" is in
    // "aaa" twice.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Where detection finds a component of the set, in the report's words.
std::string FoundList(const Component& component) {
    // The texts are compared literally with the report, so the order inside each list matters: the
    // Zelk folder, then the ActiveX folder, then the registration.
    switch (component.place) {
        case Place::kZelk:
            return "[\"zelkFolder\", \"registered\"]";
        case Place::kActiveX:
            return "[\"activexFolder\", \"registered\"]";
        case Place::kBothFolders:
            return "[\"zelkFolder\", \"activexFolder\", \"registered\"]";
        case Place::kRegisteredOnly:
            return "[\"registered\"]";
    }
    // Reached only by a value outside the places listed above.
    return "";
}

// The machine's state as three maps. The defaulted comparison calls two snapshots equal only if
// each map has the same keys with the same values, so an added, a missing and a changed entry all
// show.
struct Snapshot {
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> uninstall;
    std::map<std::string, std::string> classes;
    bool operator==(const Snapshot&) const = default;
};

// Reads the files below the component root, the uninstall entries and the class registrations. A
// test that finds two snapshots equal has shown it for these three places only.
Snapshot TakeSnapshot() {
    return {removal_tests::SnapshotTree(installed_set::HoxaRoot()),
            removal_tests::SnapshotRegistry(HKEY_LOCAL_MACHINE, kUninstallKey),
            removal_tests::SnapshotRegistry(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\CLSID")};
}

// Gives each test a machine with the whole demo set freshly installed and an empty folder for its
// log and report. The files, registry keys and lock are those of the real machine, so these tests
// must not run side by side.
class Unattended : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleans up before installing as well as in TearDown, because a run that was broken off
        // never reached its TearDown.
        installed_set::RemoveAll();
        removal_tests::RemoveTestState();
        folder_ = testing_support::TestFolder() + "\\unattended";
        testing_support::RemoveTree(folder_);
        ASSERT_TRUE(testing_support::MakeFolders(folder_));
        log_ = folder_ + "\\removal.log";
        report_ = folder_ + "\\report.json";
        std::string failure;
        ASSERT_TRUE(installed_set::Install(installed_set::DemoSet(), &failure)) << failure;
    }
    void TearDown() override {
        installed_set::RemoveAll();
        removal_tests::RemoveTestState();
        testing_support::RemoveTree(folder_);
    }

    // The program with these arguments, as a deployment tool starts it; its
    // whole exit code.
    static testing_support::CommandResult Run(const std::string& arguments,
                                              DWORD timeoutMs = 120000) {
        // Waits until the program ends or the time is up. The exit code means something only when
        // the result says finished, which is why the tests assert that first.
        return testing_support::RunCommand(
            testing_support::CommandLineOf(testing_support::ProgramPath(), arguments), timeoutMs);
    }

    // Both files are read as raw bytes, so what the tests look for has to carry the UTF-8 form and
    // the \r\n line ends itself.
    std::string ReportText() const { return testing_support::ReadFileBytes(report_); }
    std::string LogText() const { return testing_support::ReadFileBytes(log_); }

    std::string folder_;
    std::string log_;
    std::string report_;
};

TEST_F(Unattended, RemovingEverythingEndsWithZeroAndAReportOfEachComponent) {
    testing_support::CommandResult run =
        Run("/quiet /all /log:\"" + log_ + "\" /report:\"" + report_ + "\"");

    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
    const std::string report = ReportText();
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the report begins with these words.
    EXPECT_EQ(report.rfind("{\"format\": 1, \"exitCode\": 0, \"restartNeeded\": false, ", 0), 0u)
        << report;
    // Together with the loop below, which looks up each component by its identifier, the equal
    // count rules out an entry for anything else.
    EXPECT_EQ(Count(report, "{\"clsid\": "), installed_set::DemoSet().size());
    const std::string log = LogText();
    for (const Component& component : installed_set::DemoSet()) {
        SCOPED_TRACE(installed_set::DisplayName(component));
        installed_set::Traces traces = installed_set::TracesOf(component);
        EXPECT_TRUE(traces.AllGone()) << traces.Describe();
        std::string entry = ComponentEntry(report, installed_set::Clsid(component));
        EXPECT_NE(
            entry.find("\"displayName\": \"" + Utf8(installed_set::DisplayName(component)) + "\""),
            std::string::npos)
            << entry;
        EXPECT_NE(entry.find("\"found\": " + FoundList(component)), std::string::npos) << entry;
        EXPECT_NE(entry.find("\"outcome\": \"removed\", \"stayed\": [], \"awaitingRestart\": []"),
                  std::string::npos)
            << entry;
        // The line end in the pattern pins it to the end of a log line, and the count of 1 shows
        // that the component was finished once, not again in a later pass.
        EXPECT_EQ(Count(log, Utf8(installed_set::DisplayName(component) + "의 제거 완료\r\n")), 1u);
    }
    // As the select-all box: the shared settings go too, another product stays.
    installed_set::SharedTraces shared = installed_set::SharedTracesNow();
    EXPECT_FALSE(shared.activexFile);
    EXPECT_FALSE(shared.value);
    EXPECT_TRUE(testing_support::FolderExists(installed_set::ForeignFolder()));
    // The brace straight after the empty list means that this list closes its object.
    EXPECT_NE(report.find("\"perUserDataNotReached\": []}"), std::string::npos);
}

TEST_F(Unattended, RemovingOneTakesItAloneAndReportsWhatWasNotInstalled) {
    const Component& picked = DemoComponent(3);
    const std::string absent = "{99C6AA32-AFCB-4C39-B856-9609DCC0F3FD}";  // slot 10, not installed
    std::string clsid = installed_set::Clsid(picked);
    // Lower case here, and the dashes and mixed case in the options below, check that neither the
    // identifiers nor the option names depend on one spelling. The cast to unsigned char is needed
    // because tolower is undefined for negative values other than EOF.
    for (char& c : clsid) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    testing_support::CommandResult run =
        Run("-QUIET -Remove:" + clsid + "," + absent + " -Report:\"" + report_ + "\"");

    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u) << "what is not installed is gone";
    for (const Component& component : installed_set::DemoSet()) {
        SCOPED_TRACE(installed_set::DisplayName(component));
        installed_set::Traces traces = installed_set::TracesOf(component);
        // The same loop checks both sides: slot 3 must have lost every trace, and each other
        // component must still have all of its own.
        EXPECT_TRUE(component.slot == 3 ? traces.AllGone() : traces.AllPresent())
            << traces.Describe();
    }
    installed_set::SharedTraces shared = installed_set::SharedTracesNow();
    EXPECT_TRUE(shared.activexFile && shared.value) << "shared settings stay without /all";
    const std::string report = ReportText();
    // What was asked for gets an entry even if it was not installed, hence two entries for one
    // removal. They are looked up below in the set's own spelling, not in the lower case given on
    // the command line.
    EXPECT_EQ(Count(report, "{\"clsid\": "), 2u) << report;
    EXPECT_NE(ComponentEntry(report, installed_set::Clsid(picked)).find("\"outcome\": \"removed\""),
              std::string::npos);
    EXPECT_NE(ComponentEntry(report, absent).find("\"found\": [], \"outcome\": \"notInstalled\""),
              std::string::npos)
        << report;
}

TEST_F(Unattended, AFileInUseEndsWith3010AndARestartInTheReport) {
    const Component& held = DemoComponent(0);
    // The module is loaded by the holder for the whole run, so its file cannot be deleted while
    // the program works.
    testing_support::FileHolder holder(installed_set::RegisteredModule(held),
                                       testing_support::FileHolder::Hold::kLoaded);
    ASSERT_TRUE(holder.Holding());

    testing_support::CommandResult run =
        Run("/quiet /remove:" + installed_set::Clsid(held) + " /report:\"" + report_ + "\"");
    // Released before the first assertion on the result, as a failed ASSERT leaves the test at
    // once and TearDown needs the file free.
    holder.Release();

    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 3010u);
    const std::string report = ReportText();
    EXPECT_NE(report.find("\"exitCode\": 3010, \"restartNeeded\": true"), std::string::npos);
    std::string entry = ComponentEntry(report, installed_set::Clsid(held));
    EXPECT_NE(entry.find("\"outcome\": \"restart\", \"stayed\": [], \"awaitingRestart\": "
                         "[\"zelkFolder\", \"moduleFile\"]"),
              std::string::npos)
        << entry;
    // The deletion is really on the system's list, not just announced in the report.
    // RemoveTestState in TearDown takes it off again.
    EXPECT_FALSE(removal_tests::PendingDeletionPaths().empty());
}

TEST_F(Unattended, SomethingThatStaysEndsWith1603) {
    const Component& kept = DemoComponent(17);
    const std::string folder = installed_set::ComponentFolders(kept).front();
    ASSERT_TRUE(testing_support::MakeFolders(folder_ + "\\elsewhere"));
    // A directory link inside the component's folder, pointing to a folder outside it. The
    // expected result is that the component's folder stays and is reported as such.
    ASSERT_TRUE(module_fixtures::MakeSymbolicLink(folder_ + "\\elsewhere", folder + "\\linked"));

    testing_support::CommandResult run =
        Run("/quiet /remove:" + installed_set::Clsid(kept) + " /report:\"" + report_ + "\"");
    // The test takes its own link away before it asserts anything, so that a failure cannot leave
    // it for TearDown to meet.
    module_fixtures::RemoveSymbolicLink(folder + "\\linked");

    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1603u);
    std::string entry = ComponentEntry(ReportText(), installed_set::Clsid(kept));
    EXPECT_NE(entry.find("\"outcome\": \"stayed\", \"stayed\": [\"activexFolder\"]"),
              std::string::npos)
        << entry;
}

TEST_F(Unattended, ListingChangesNothingAndReportsWhatIsInstalled) {
    Snapshot before = TakeSnapshot();

    testing_support::CommandResult run = Run("/list /report:\"" + report_ + "\"");

    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(TakeSnapshot() == before) << "a listing touches nothing";
    const std::string report = ReportText();
    EXPECT_EQ(Count(report, "{\"clsid\": "), installed_set::DemoSet().size()) << report;
    for (const Component& component : installed_set::DemoSet()) {
        std::string entry = ComponentEntry(report, installed_set::Clsid(component));
        // The outcome has to follow the found list directly, so a listing that reported any other
        // outcome for an installed component would fail here.
        EXPECT_NE(entry.find("\"found\": " + FoundList(component) + ", \"outcome\": \"installed\""),
                  std::string::npos)
            << entry;
    }
}

// Wrong command lines and files that cannot be written: the code says which,
// and nothing on the machine is touched.
TEST_F(Unattended, WhatCannotBeDoneTouchesNothing) {
    // The first five are refused for the command line itself, the last three for a file that
    // cannot be created. The second one names a well-formed identifier and is still refused,
    // unlike the component above that is merely not installed. The 32000 characters stay below the
    // limit of 32767 for a Windows command line, so the program does start and has to give the
    // answer itself.
    const struct {
        std::string arguments;
        DWORD exitCode;
    } cases[] = {
        {"/quiet /all /frobnicate", 1639},
        {"/quiet /remove:{0D15EA5E-0000-4000-8000-00000000C1A5}", 1639},
        {"/quiet /remove:", 1639},
        {"/quiet /all /remove:" + installed_set::Clsid(DemoComponent(0)), 1639},
        {"/quiet /" + std::string(32000, 'x'), 1639},
        {"/quiet /all /report:\"" + folder_ + "\\no such folder\\report.json\"", 1622},
        {"/quiet /all /log:\"" + folder_ + "\\no such folder\\removal.log\"", 1622},
        {"/quiet /all /log:\"" + folder_ + "\\" + std::string(32000, 'x') + "\"", 1622},
    };
    // Taken once for all cases, so each run is compared with the untouched machine and not with
    // what the case before it left.
    Snapshot before = TakeSnapshot();
    for (const auto& c : cases) {
        // Only the first 100 characters go into the trace, or a failure would print the 32000 of
        // the long cases.
        SCOPED_TRACE(c.arguments.substr(0, 100));
        testing_support::CommandResult run = Run(c.arguments);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(TakeSnapshot() == before);
    }
}

TEST_F(Unattended, AnotherRemovalUnderWayEndsWith1618) {
    // TRUE makes this thread the owner from the start. The program then finds the mutex taken,
    // just as if another removal were at work.
    HANDLE lock = CreateMutexA(nullptr, TRUE, kLockName);
    ASSERT_NE(lock, nullptr);
    Snapshot before = TakeSnapshot();

    testing_support::CommandResult run = Run("/quiet /all /report:\"" + report_ + "\"");

    // A mutex has to be released by the thread that owns it. This comes before the assertions, so
    // that a failed one cannot leave the lock held for the tests that follow.
    ReleaseMutex(lock);
    CloseHandle(lock);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1618u);
    EXPECT_TRUE(TakeSnapshot() == before);
    // A run that is turned away still writes its report, with the code in it.
    EXPECT_NE(ReportText().find("\"exitCode\": 1618"), std::string::npos);
}

// Two removals started together: the second finds the first under way, and
// between them everything is removed once.
TEST_F(Unattended, TwoRemovalsTogetherOneRemovesTheOtherWaitsItsTurn) {
    // Enough files that the first is still at work when the second starts.
    const std::string bulk = installed_set::ComponentFolders(DemoComponent(0)).front() + "\\bulk";
    for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(testing_support::WriteFileBytes(bulk + "\\" + std::to_string(i) + ".dat", "d"));
    }
    const std::string program = testing_support::ProgramPath();
    // Started without waiting for its end, unlike Run, so that the second removal can overlap it.
    testing_support::LaunchedProcess first(
        testing_support::CommandLineOf(program, "/quiet /all /log:\"" + log_ + "\""));
    ASSERT_TRUE(first.Started());
    // The first holds the lock while it removes.
    bool held = false;
    // Tries up to 2000 times with 5 ms between, which is at least 10 seconds, and gives up early
    // if the first program has ended.
    for (int i = 0; i < 2000 && !held && first.Running(); ++i) {
        HANDLE lock = OpenMutexA(SYNCHRONIZE, FALSE, kLockName);
        if (lock != nullptr) {
            // A wait of zero only asks: WAIT_TIMEOUT means that someone else owns the mutex. Any
            // other success makes this thread the owner, so it has to be given back at once, or
            // the first removal would itself find the lock taken. Before the program creates the
            // mutex, OpenMutexA gives null and the loop goes on.
            held = WaitForSingleObject(lock, 0) == WAIT_TIMEOUT;
            if (!held) ReleaseMutex(lock);
            CloseHandle(lock);
        }
        if (!held) Sleep(5);
    }
    ASSERT_TRUE(held) << "the first removal never held the lock";
    testing_support::CommandResult second = Run("/quiet /all");

    ASSERT_TRUE(first.WaitForExit(120000));
    EXPECT_EQ(first.ExitCode(), 0u);
    EXPECT_EQ(second.exitCode, 1618u);
    for (const Component& component : installed_set::DemoSet()) {
        EXPECT_TRUE(installed_set::TracesOf(component).AllGone());
    }
    // Only the first run was given a log. The line breaks on both sides match a line that holds
    // this word alone, so the lines that end a component's removal with the same word are not
    // counted.
    EXPECT_EQ(Count(LogText(), Utf8("\r\n완료\r\n")), 1u) << "every step once";
}

// What the window callback needs, passed through its single LPARAM: the process to look for and
// the counter to raise.
struct WindowLook {
    DWORD process;
    int* seen;
};

// Always returns TRUE, since FALSE would end the enumeration at that window. A window that stays
// up is counted again in each round, so the total tells only whether it is zero.
BOOL CALLBACK CountVisibleWindowsOf(HWND window, LPARAM context) {
    auto* look = reinterpret_cast<WindowLook*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == look->process && IsWindowVisible(window)) ++*look->seen;
    return TRUE;
}

// Nothing of the program is seen during a quiet run: not with a browser
// running (which it leaves alone without /closebrowser), nor when modules fail
// to unregister (two of the set do).
TEST_F(Unattended, AQuietRunShowsNoWindow) {
    testing_support::LaunchedProcess browser(testing_support::CommandLineOf(
        testing_support::FixturePath("browser_iexplore\\iexplore.exe")));
    ASSERT_TRUE(browser.Started());
    Sleep(500);
    testing_support::LaunchedProcess run(testing_support::CommandLineOf(
        testing_support::ProgramPath(), "/quiet /all /log:\"" + log_ + "\""));
    ASSERT_TRUE(run.Started());
    int seen = 0;
    WindowLook look{run.Id(), &seen};
    // The windows have to be looked for while the program lives, so the test polls instead of
    // waiting for the exit. Once the loop ends, the exit code can be read.
    while (run.Running()) {
        EnumWindows(CountVisibleWindowsOf, reinterpret_cast<LPARAM>(&look));
        Sleep(2);
    }
    // Has to be asked before the next line, where the test ends the browser itself.
    EXPECT_TRUE(browser.Running()) << "no /closebrowser: the browser is left alone";
    browser.End(testing_support::LaunchedProcess::kEndedByTest);
    EXPECT_EQ(run.ExitCode(), 0u);
    EXPECT_EQ(seen, 0);
}

// With /closebrowser the browser goes first, also one that will not close
// its window: its process is ended.
TEST_F(Unattended, CloseBrowserEndsTheBrowserBeforeTheRemoval) {
    // The first browser closes when asked, the second ignores the request, so both ways of ending
    // it are covered.
    for (const char* options : {"", "--ignore-close"}) {
        SCOPED_TRACE(options);
        testing_support::LaunchedProcess browser(testing_support::CommandLineOf(
            testing_support::FixturePath("browser_iexplore\\iexplore.exe"), options));
        ASSERT_TRUE(browser.Started());
        Sleep(500);

        testing_support::CommandResult run = Run("/quiet /all /closebrowser");

        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_TRUE(browser.WaitForExit(5000)) << "the browser still runs";
        std::string failure;
        // The run has removed the whole set, so it is installed anew for the next round. TearDown
        // clears away the last one.
        installed_set::RemoveAll();
        ASSERT_TRUE(installed_set::Install(installed_set::DemoSet(), &failure)) << failure;
    }
}

}  // namespace
