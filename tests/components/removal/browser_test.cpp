// Browser shutdown against a stand-in browser (a top-level "IEFrame" window
// titled "Internet Explorer" in a process named iexplore.exe or IEXPLORE.EXE),
// with the browser version taken from Wine's own shdocvw.dll and the "Version"
// value as each case sets it. Programs that only look like the browser by name
// are copies of the stand-in made for their test; the probe runs the shutdown
// under the Windows version a case has Wine report to it.
#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "components/browser_shutdown.h"
#include "tests/support/removal_harness.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/launched_process.h"
#include "tests/support/process.h"

namespace {

using removal_tests::SetRegString;
using testing_support::FixturePath;
using testing_support::TestFolder;

const char kBrowserKey[] = "SOFTWARE\\Microsoft\\Internet Explorer";

// The "Version" value as the prefix has it, put back when the test ends.
class BrowserVersionValue {
public:
    // When the key cannot be opened, had_ stays false and the destructor removes the value instead
    // of writing one.
    BrowserVersionValue() {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kBrowserKey, 0, KEY_QUERY_VALUE, &key) !=
            ERROR_SUCCESS) {
            return;
        }
        char buffer[256] = {};
        // One byte of the zeroed buffer is held back, so the text is terminated even if the value
        // was stored without a NUL.
        DWORD size = sizeof buffer - 1;
        had_ = RegQueryValueExA(key, "Version", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer),
                                &size) == ERROR_SUCCESS;
        original_ = buffer;
        RegCloseKey(key);
    }
    ~BrowserVersionValue() {
        if (had_) {
            Set(original_);
        } else {
            Remove();
        }
    }
    // Static, so a test changes the value without touching the copy that the live object holds for
    // restoring.
    static void Set(const std::string& text) {
        ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, kBrowserKey, "Version", text));
    }
    static void Remove() {
        HKEY key = nullptr;
        // KEY_SET_VALUE is the right that deleting a value needs. If the key does not open, there
        // is no value to remove and nothing is reported.
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kBrowserKey, 0, KEY_SET_VALUE, &key) ==
            ERROR_SUCCESS) {
            RegDeleteValueA(key, "Version");
            RegCloseKey(key);
        }
    }

private:
    bool had_ = false;
    std::string original_;
};

// What Wine's own shell library reports, read here by its full path.
DLLVERSIONINFO SystemLibraryVersion() {
    DLLVERSIONINFO version{};
    // DllGetVersion goes by cbSize to know which structure it was handed, so it must be set before
    // the call. If the function is not found, the version numbers stay zero.
    version.cbSize = sizeof version;
    HMODULE library = LoadLibraryA((removal_tests::SystemFolder() + "\\shdocvw.dll").c_str());
    auto getVersion = reinterpret_cast<DLLGETVERSIONPROC>(
        reinterpret_cast<void*>(GetProcAddress(library, "DllGetVersion")));
    if (getVersion != nullptr) getVersion(&version);
    if (library != nullptr) FreeLibrary(library);
    return version;
}

// The probe's own Wine settings (HKCU\Software\Wine\AppDefaults\components_probe.exe),
// removed when the test ends, however it ends.
class ProbeAppDefaults {
public:
    static constexpr const char* kKey = "Software\\Wine\\AppDefaults\\components_probe.exe";
    ProbeAppDefaults() { SHDeleteKeyA(HKEY_CURRENT_USER, kKey); }
    ~ProbeAppDefaults() { SHDeleteKeyA(HKEY_CURRENT_USER, kKey); }
    // The Windows version Wine reports to the probe ("winxp"); nullptr: Wine's default.
    static void SetWindowsVersion(const char* version) {
        if (version == nullptr) {
            HKEY key = nullptr;
            if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
                RegDeleteValueA(key, "Version");
                RegCloseKey(key);
            }
            return;
        }
        ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kKey, "Version", version));
    }
};

testing_support::CommandResult RunProbe(const std::string& arguments) {
    return testing_support::RunCommand(
        testing_support::CommandLineOf(FixturePath("probe\\components_probe.exe"), arguments));
}

struct StandIn {
    std::unique_ptr<testing_support::LaunchedProcess> process;
    std::string log;
    HWND window = nullptr;

    ~StandIn() {
        // Released by hand because members are destroyed only after this body has run, and a file
        // that a process still holds open may refuse deletion.
        process.reset();
        if (!log.empty()) DeleteFileA(log.c_str());
    }

    bool Running() const { return process->Running(); }
    // The exit code once the process has ended (within a generous limit for a
    // loaded machine), else 259.
    DWORD ExitCode() const {
        process->WaitForExit(20000);
        return process->ExitCode();
    }
    int CloseMessages() const {
        std::string text = testing_support::ReadFileBytes(log);
        int count = 0;
        for (std::size_t at = text.find("close"); at != std::string::npos;
             at = text.find("close", at + 1)) {
            ++count;
        }
        return count;
    }
};

// Carries the process id into the EnumWindows callback and the window found back out; found stays
// null when no window matches.
struct WindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindProcessWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // Returning TRUE continues the enumeration. The first window of the wanted process ends it, so
    // the search takes one window per process.
    if (owner != search->processId) return TRUE;
    search->found = window;
    return FALSE;
}

// Starts the stand-in from image (a copy of it, under the name the case wants)
// and waits for its window.
std::unique_ptr<StandIn> Launch(const std::string& image, const std::string& arguments,
                                const std::string& logName) {
    auto standIn = std::make_unique<StandIn>();
    standIn->log = TestFolder() + "\\" + logName;
    // A log left by an earlier run would add its close messages to this run's count.
    DeleteFileA(standIn->log.c_str());
    standIn->process = std::make_unique<testing_support::LaunchedProcess>(
        testing_support::CommandLineOf(image, "--log \"" + standIn->log + "\" " + arguments));
    // Returning null here destroys standIn, whose destructor releases the process object and
    // deletes the log. The same holds when no window appears.
    if (!standIn->process->Started()) return nullptr;
    for (int wait = 0; wait < 400 && standIn->window == nullptr; ++wait) {
        WindowSearch search{standIn->process->Id(), nullptr};
        EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
        standIn->window = search.found;
        if (standIn->window == nullptr) Sleep(25);
    }
    if (standIn->window == nullptr) return nullptr;
    return standIn;
}

std::string LowerImage() { return FixturePath("browser_iexplore\\iexplore.exe"); }
// Same program name in the other letter case, so a case-sensitive comparison of process names
// would miss one of the two.
std::string UpperImage() { return FixturePath("browser_IEXPLORE\\IEXPLORE.EXE"); }

// A copy of the stand-in under another folder and name, made for one test.
class ImageCopy {
public:
    ImageCopy(const std::string& folder, const std::string& name) : folder_(folder) {
        testing_support::MakeFolders(folder);
        path_ = folder + "\\" + name;
        // The FALSE allows overwriting, so a copy left by an interrupted run does not make this
        // one fail. The result is kept for the test to assert, since a constructor cannot return
        // it.
        copied_ = CopyFileA(LowerImage().c_str(), path_.c_str(), FALSE) != FALSE;
    }
    ~ImageCopy() {
        DeleteFileA(path_.c_str());
        RemoveDirectoryA(folder_.c_str());
    }
    bool Copied() const { return copied_; }
    const std::string& Path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
    bool copied_ = false;
};

TEST(BrowserImageName, IsTheFileNameAloneInAnyLetterCase) {
    struct Case {
        const char* path;
        bool browser;
    };
    const Case cases[] = {
        {"C:\\Program Files\\Internet Explorer\\iexplore.exe", true},
        {"C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE", true},
        {"C:\\Program Files\\Internet Explorer\\IExplore.Exe", true},
        {"C:/Program Files/Internet Explorer/iexplore.exe", true},
        {"C:\\mixed/iexplore.exe", true},
        {"iexplore.exe", true},
        {"C:\\tools\\iexplore.exe.helper.exe", false},
        {"C:\\tools\\iexplore.exe\\helper.exe", false},
        {"C:\\tools/iexplore.exe/helper.exe", false},
        {"C:\\tools\\myiexplore.exe", false},
        {"C:\\tools\\iexplore.exe ", false},
        {"C:\\tools\\iexplore", false},
        {"C:\\tools\\iexplore.exe\\", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(components::IsBrowserImagePath(c.path), c.browser);
    }
}

TEST(BrowserVersion, ComesFromTheSystemLibraryAndTheVersionValue) {
    DLLVERSIONINFO system = SystemLibraryVersion();
    // The last case below expects 6 from the library alone, so the test stops here if the library
    // says otherwise.
    ASSERT_EQ(system.dwMajorVersion, 6u) << "Wine's shdocvw.dll reports 6, as Windows does";

    BrowserVersionValue restore;
    struct Case {
        const char* value;  // nullptr: no value
        DWORD major;
        DWORD minor;
    };
    // A number counts only when a dot follows it: "9.11.9600.17843" gives 9 and 11, "9.11" gives 9
    // and 0, and "11" gives 0 and 0. Text that is no number gives 0 without stopping the next
    // part, so "beta.7.1" has minor 7. A number too large is held at 2147483647. An empty value
    // still overrides the library; only a missing one leaves the library's 6.
    const Case cases[] = {
        {"8.0.6001.18702", 8, 0},
        {"9.11.9600.17843", 9, 11},
        {"11", 0, 0},
        {"9.11", 9, 0},
        {"", 0, 0},
        {"beta.7.1", 0, 7},
        {"7..1", 7, 0},
        {"99999999999999999999.3.0", 2147483647, 3},
        {nullptr, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value == nullptr ? "no Version value" : c.value);
        if (c.value != nullptr) {
            BrowserVersionValue::Set(c.value);
        } else {
            BrowserVersionValue::Remove();
        }
        // Zeroed for each case, so a number from the case before cannot pass for this one's
        // result.
        DLLVERSIONINFO version{};
        EXPECT_TRUE(components::GetBrowserVersion(version));
        EXPECT_EQ(version.dwMajorVersion, c.major);
        EXPECT_EQ(version.dwMinorVersion, c.minor);
    }
}

TEST(BrowserVersion, AShellLibraryPlantedBesideTheProgramIsNeverLoaded) {
    BrowserVersionValue restore;
    BrowserVersionValue::Set("8.0.6001.18702");
    // Wine prefers its own shdocvw to one found beside a program; Windows takes
    // the program's folder first. Tell Wine to behave so for the probe.
    ProbeAppDefaults probeDefaults;
    ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER,
                             std::string(ProbeAppDefaults::kKey) + "\\DllOverrides", "shdocvw",
                             "native,builtin"));

    testing_support::CommandResult bare = RunProbe("bare-shdocvw");
    ASSERT_TRUE(bare.finished);
    EXPECT_EQ(bare.output, "major 10 minor 77\r\n") << "a bare name would load the planted one";

    testing_support::CommandResult version = RunProbe("browser-version");
    ASSERT_TRUE(version.finished);
    EXPECT_EQ(version.output, "known 1 major 8 minor 0\r\n");
}

TEST(BrowserWindows, OnlyBrowserFrameWindowsAreAskedToClose) {
    auto frame = Launch(LowerImage(), "--ignore-close --class IEFRAME", "browser_frame_upper.log");
    auto other = Launch(LowerImage(), "--ignore-close --class IEFrameX", "browser_frame_other.log");
    ASSERT_TRUE(frame && other);

    // The function under test is itself the enumeration callback, so this is a single pass and one
    // message per matching window.
    EnumWindows(components::PostCloseToBrowserFrame, 0);
    // The close is posted, not sent, so the receiving process needs time to take it from its queue
    // and log it.
    Sleep(500);

    EXPECT_EQ(frame->CloseMessages(), 1) << "the class name is compared ignoring case";
    EXPECT_EQ(other->CloseMessages(), 0);
}

TEST(BrowserWindows, BringBrowserToFrontShowsAndRestoresTheWindow) {
    for (const char* start : {"--hidden", "--minimized"}) {
        SCOPED_TRACE(start);
        auto browser =
            Launch(LowerImage(), std::string("--ignore-close ") + start, "browser_front.log");
        ASSERT_TRUE(browser);
        // The stand-in may be found before its first ShowWindow has taken effect.
        auto inStartState = [&] {
            return std::string(start) == "--hidden" ? !IsWindowVisible(browser->window)
                                                    : IsIconic(browser->window) != FALSE;
        };
        for (int wait = 0; wait < 100 && !inStartState(); ++wait) Sleep(50);
        // Without this, a window that had not yet been hidden or minimized would satisfy the
        // checks below with no help from the function.
        ASSERT_TRUE(inStartState());

        components::BringBrowserToFront();

        // The show is asynchronous: it takes effect when the browser answers,
        // which on a loaded machine can take some seconds.
        for (DWORD waited = GetTickCount(); GetTickCount() - waited < 20000; Sleep(20)) {
            // Both conditions are needed: a minimized window still counts as visible, so
            // visibility alone would end the wait too early.
            if (IsWindowVisible(browser->window) && !IsIconic(browser->window)) break;
        }
        EXPECT_TRUE(IsWindowVisible(browser->window));
        EXPECT_FALSE(IsIconic(browser->window));
    }
}

TEST(CloseBrowsers, AsksWindowsToCloseThenEndsEveryBrowserProcess) {
    BrowserVersionValue restore;
    // A major version of 9 takes the path with closing rounds; the versions below 7 in the next
    // test skip it.
    BrowserVersionValue::Set("9.11.9600.17843");
    const std::string longFolder =
        TestFolder() + "\\browser under a long path " + std::string(80, 'x');
    ImageCopy longCopy(longFolder, "iexplore.exe");
    // The same program under a name that is no browser's: its window looks like a browser frame,
    // but its process must be left alone.
    ImageCopy otherCopy(TestFolder() + "\\not_a_browser", "viewer.exe");
    ASSERT_TRUE(longCopy.Copied() && otherCopy.Copied());
    ASSERT_GT(longCopy.Path().size(), 100u);

    auto lower = Launch(LowerImage(), "", "browser_lower.log");
    auto upper = Launch(UpperImage(), "", "browser_upper.log");
    auto stubborn = Launch(longCopy.Path(), "--ignore-close", "browser_stubborn.log");
    auto viewer = Launch(otherCopy.Path(), "--ignore-close", "browser_viewer.log");
    ASSERT_TRUE(lower && upper && stubborn && viewer);

    components::CloseBrowsers();

    EXPECT_EQ(lower->ExitCode(), 7u) << "closed on WM_CLOSE";
    EXPECT_EQ(upper->ExitCode(), 7u) << "closed on WM_CLOSE";
    // One message is enough for a browser that obeys: its window is gone before a later round
    // could ask again.
    EXPECT_EQ(lower->CloseMessages(), 1);
    EXPECT_EQ(stubborn->ExitCode(), 0u) << "then its process is ended, long path and all";
    // The last round's message may still wait in the stubborn browser's queue
    // when its process is ended; the viewer lives on and counts every round.
    EXPECT_GE(stubborn->CloseMessages(), 11) << "a window that ignores WM_CLOSE costs 12 rounds";
    // The upper bound catches an extra round, which the lower bound alone would let through.
    EXPECT_LE(stubborn->CloseMessages(), 12);
    EXPECT_TRUE(viewer->Running()) << "another program's frame window is asked, never ended";
    // Messages may still be in the viewer's queue when CloseBrowsers returns, so the count is
    // polled for up to 20 seconds. The exact comparison after the loop then catches both too few
    // rounds and too many already logged.
    for (DWORD waited = GetTickCount();
         viewer->CloseMessages() < 12 && GetTickCount() - waited < 20000; Sleep(20)) {
    }
    EXPECT_EQ(viewer->CloseMessages(), 12);
}

TEST(CloseBrowsers, AnOldOrUnknownBrowserIsEndedAtOnce) {
    BrowserVersionValue restore;
    for (const char* value : {"6.0.2900.2180", "5.5"}) {
        SCOPED_TRACE(value);
        BrowserVersionValue::Set(value);
        // Declared inside the loop, so each version gets fresh processes and fresh logs under the
        // same names.
        auto lower = Launch(LowerImage(), "", "browser_lower.log");
        auto upper = Launch(UpperImage(), "", "browser_upper.log");
        ASSERT_TRUE(lower && upper);

        DWORD started = GetTickCount();
        components::CloseBrowsers();
        // Taken before the exit codes are read, since ExitCode may itself wait up to five seconds
        // and would spoil the measurement.
        DWORD took = GetTickCount() - started;

        EXPECT_EQ(lower->ExitCode(), 0u) << "ended, whatever the letter case of its name";
        EXPECT_EQ(upper->ExitCode(), 0u) << "ended, whatever the letter case of its name";
        EXPECT_EQ(lower->CloseMessages(), 0) << "no WM_CLOSE below version 7";
        EXPECT_EQ(upper->CloseMessages(), 0);
        EXPECT_LT(took, 600u) << "no closing round was run";
    }
}

TEST(CloseBrowsers, EndsOnlyProcessesNamedAsTheBrowser) {
    BrowserVersionValue restore;
    BrowserVersionValue::Set("6.0.2900.2180");  // no closing rounds: straight to the ending
    ImageCopy longerName(TestFolder() + "\\browser_bystander", "iexplore.exe.helper.exe");
    ImageCopy inBrowserFolder(TestFolder() + "\\iexplore.exe", "helper.exe");
    ASSERT_TRUE(longerName.Copied() && inBrowserFolder.Copied());

    auto lower = Launch(LowerImage(), "", "browser_lower.log");
    auto upper = Launch(UpperImage(), "", "browser_upper.log");
    auto nameHolder = Launch(longerName.Path(), "", "browser_name_holder.log");
    auto folderDweller = Launch(inBrowserFolder.Path(), "", "browser_folder_dweller.log");
    ASSERT_TRUE(lower && upper && nameHolder && folderDweller);

    components::CloseBrowsers();

    EXPECT_EQ(lower->ExitCode(), 0u) << "ended";
    EXPECT_EQ(upper->ExitCode(), 0u) << "ended, whatever the letter case of its name";
    // A process ended beside the browsers would be gone by now or within moments.
    EXPECT_FALSE(nameHolder->process->WaitForExit(2000))
        << "a name that merely begins with the browser's is another program's";
    EXPECT_FALSE(folderDweller->process->WaitForExit(2000))
        << "a folder named as the browser holds another program";
}

// The probe runs CloseBrowsers under the Windows version each case has Wine
// report. A browser process started suspended has not loaded its modules yet,
// so its module list cannot be read from outside, as a 64-bit browser's cannot
// be read by this 32-bit program: only the system can name its image.
TEST(CloseBrowsers, FromVistaOnTheSystemNamesTheImages) {
    BrowserVersionValue restore;
    BrowserVersionValue::Set("6.0.2900.2180");
    ProbeAppDefaults probeDefaults;
    struct Case {
        const char* windowsVersion;  // nullptr: Wine's default, a recent Windows
        const char* reported;
        bool suspendedEnded;
    };
    const Case cases[] = {
        {nullptr, "vista 1 win95 0\r\n", true},
        {"winxp", "vista 0 win95 0\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowsVersion == nullptr ? "Wine's default" : c.windowsVersion);
        ProbeAppDefaults::SetWindowsVersion(c.windowsVersion);
        testing_support::CommandResult version = RunProbe("version");
        ASSERT_TRUE(version.finished);
        ASSERT_EQ(version.output, c.reported);

        auto running = Launch(LowerImage(), "", "browser_running.log");
        testing_support::LaunchOptions suspended;
        suspended.flags = CREATE_SUSPENDED;
        testing_support::LaunchedProcess starting(testing_support::CommandLineOf(LowerImage()),
                                                  suspended);
        ASSERT_TRUE(running && starting.Started());

        testing_support::CommandResult closed = RunProbe("close-browsers");
        ASSERT_TRUE(closed.finished);
        EXPECT_EQ(closed.exitCode, 0u);

        EXPECT_EQ(running->ExitCode(), 0u) << "a running browser is ended either way";
        if (c.suspendedEnded) {
            EXPECT_TRUE(starting.WaitForExit(20000));
            EXPECT_EQ(starting.ExitCode(), 0u) << "ended: the system named its image";
        } else {
            EXPECT_FALSE(starting.WaitForExit(2000))
                << "before Vista only the module list names an image, and it has none yet";
        }
    }
}

}  // namespace
