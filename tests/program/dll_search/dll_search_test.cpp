// Where the program takes its DLLs from. It is run elevated, often from a
// downloads folder: a DLL planted there under a system DLL's name must never
// load. The program imports at load time only DLLs that Windows always takes
// from its system folder, and binds the others at run time from there.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/process.h"
#include "tests/support/desktop.h"
#include "tests/support/launched_process.h"
#include "tests/support/wizard_windows.h"

namespace {

std::string ProgramFolder() { return testing_support::TestFolder() + "\\.."; }

// The copy beside the planted DLLs has a name of its own, so that the Wine
// settings the test makes for it reach no other run of the program.
constexpr char kProgramCopy[] = "PlantedHoxaActiveXManager.exe";

std::vector<std::string> PlantedNames() {
    std::vector<std::string> names;
    std::istringstream list(HOXA_PLANTED_DLLS);
    for (std::string name; list >> name;) names.push_back(name + ".dll");
    return names;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

TEST(DllSearch, ProgramImportsOnlyDllsWindowsTakesFromTheSystemFolder) {
    std::string program = testing_support::UnixPath(ProgramFolder() + "\\HoxaActiveXManager.exe");
    ASSERT_FALSE(program.empty());
    testing_support::CommandResult dump =
        testing_support::RunUnixCommand("/usr/bin/i686-w64-mingw32-objdump -p '" + program + "'");
    ASSERT_TRUE(dump.finished);
    ASSERT_EQ(dump.exitCode, 0u) << dump.output;
    const std::set<std::string> known = {"kernel32.dll", "user32.dll",  "gdi32.dll",
                                         "advapi32.dll", "shell32.dll", "shlwapi.dll",
                                         "ole32.dll",    "msvcrt.dll",  "comdlg32.dll"};
    std::istringstream lines(dump.output);
    int imports = 0;
    for (std::string line; std::getline(lines, line);) {
        std::size_t at = line.find("DLL Name: ");
        if (at == std::string::npos) continue;
        std::string name = Lower(line.substr(at + 10));
        name.erase(name.find_last_not_of(" \r\n\t") + 1);
        ++imports;
        EXPECT_EQ(known.count(name), 1u) << name << " is imported at load time";
    }
    EXPECT_GT(imports, 0) << dump.output;
}

// A folder holding a copy of the program, the control loader and the planted DLLs.
class PlantingFolder {
public:
    PlantingFolder() {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        path_ = std::string(temp) + "hoxa-planted-" + std::to_string(GetCurrentProcessId());
        testing_support::RemoveTree(path_);
        testing_support::MakeFolders(path_);
        std::string fixtures = testing_support::FixturePath("planted");
        ok_ = Copy(ProgramFolder() + "\\HoxaActiveXManager.exe", kProgramCopy) &&
              Copy(fixtures + "\\planting_loader.exe", "planting_loader.exe");
        for (const std::string& name : PlantedNames())
            ok_ = ok_ && Copy(fixtures + "\\" + name, name);
    }
    ~PlantingFolder() { testing_support::RemoveTree(path_); }

    bool Ready() const { return ok_; }
    const std::string& Path() const { return path_; }
    std::string Witness(const std::string& dll) const { return path_ + "\\" + dll + ".loaded"; }
    void ClearWitnesses() const {
        for (const std::string& name : PlantedNames()) {
            DeleteFileA(Witness(name).c_str());
            DeleteFileA((path_ + "\\" + name + ".imported").c_str());
        }
    }

private:
    bool Copy(const std::string& from, const std::string& name) {
        return CopyFileA(from.c_str(), (path_ + "\\" + name).c_str(), FALSE) != FALSE;
    }

    std::string path_;
    bool ok_ = false;
};

// Wine takes its own builtin DLL over a native one of the same name wherever
// that lies; Windows takes the first file the search finds. Asking Wine for
// native DLLs first, for the two programs of the test only, lets the search
// order decide, as on Windows.
class NativeDllsFirst {
public:
    explicit NativeDllsFirst(std::vector<std::string> programs) : programs_(std::move(programs)) {
        for (const std::string& program : programs_) {
            HKEY key = nullptr;
            if (RegCreateKeyExA(HKEY_CURRENT_USER, (Key(program) + "\\DllOverrides").c_str(), 0,
                                nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                                nullptr) != ERROR_SUCCESS) {
                continue;
            }
            for (const std::string& dll : PlantedNames()) {
                std::string name = dll.substr(0, dll.size() - 4);
                RegSetValueExA(key, name.c_str(), 0, REG_SZ,
                               reinterpret_cast<const BYTE*>("native,builtin"), 15);
            }
            RegCloseKey(key);
        }
    }
    ~NativeDllsFirst() {
        for (const std::string& program : programs_) {
            RegDeleteTreeA(HKEY_CURRENT_USER, Key(program).c_str());
        }
    }

private:
    static std::string Key(const std::string& program) {
        return "Software\\Wine\\AppDefaults\\" + program;
    }
    std::vector<std::string> programs_;
};

TEST(DllSearch, DllsPlantedBesideTheProgramAreNeverLoaded) {
    PlantingFolder folder;
    ASSERT_TRUE(folder.Ready()) << folder.Path();
    NativeDllsFirst nativeFirst({"planting_loader.exe", kProgramCopy});

    std::string names;
    for (const std::string& name : PlantedNames()) names += " " + name;
    std::string loader = "\"" + folder.Path() + "\\planting_loader.exe\"";

    // The control: a program that loads these names by the default search
    // takes the planted copies, so a missing witness below means something.
    ASSERT_TRUE(testing_support::RunCommand(loader + names).finished);
    for (const std::string& name : PlantedNames()) {
        EXPECT_TRUE(testing_support::FileExists(folder.Witness(name)))
            << "the default search does not take " << name
            << " from the program's folder here, so the case proves nothing";
    }
    folder.ClearWitnesses();

    // The same loads after the search was narrowed as the program's start-up
    // narrows it find the system's DLLs.
    ASSERT_TRUE(testing_support::RunCommand(loader + " --restricted" + names).finished);
    for (const std::string& name : PlantedNames()) {
        EXPECT_FALSE(testing_support::FileExists(folder.Witness(name)))
            << name << " was loaded from the program's folder after the search was narrowed";
    }
    folder.ClearWitnesses();

    // The program, started from that folder and walked to its end: with
    // nothing of the maker's installed, the selection page offers Finish.
    {
        using wizard_windows::Page;
        testing_support::LaunchedProcess program(
            testing_support::CommandLineOf(folder.Path() + "\\" + kProgramCopy),
            testing_support::LaunchOptions{folder.Path()});
        ASSERT_TRUE(program.Started());
        HWND frame = desktop::WaitForTopLevelWindowOfProcess(program.Id());
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(desktop::WaitFor(
            [&] { return wizard_windows::PageOnDisplay(frame) == Page::kWelcome; }));
        PostMessageA(frame, WM_COMMAND, MAKEWPARAM(IDC_NEXT, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(frame, IDC_NEXT)));
        HWND finish = GetDlgItem(frame, IDC_FINISH);
        ASSERT_TRUE(desktop::WaitFor([&] {
            return wizard_windows::PageOnDisplay(frame) == Page::kSelection &&
                   IsWindowVisible(finish);
        }));
        PostMessageA(frame, WM_COMMAND, MAKEWPARAM(IDC_FINISH, BN_CLICKED),
                     reinterpret_cast<LPARAM>(finish));
        ASSERT_TRUE(program.WaitForExit(10000));
    }
    // Wine's own user32 and gdi32 import some of these names at process start,
    // before any code of the program runs (on Windows they do not, and the
    // program's own load-time imports are the test above): those leave the
    // ".imported" witness, which says nothing of the program.
    for (const std::string& name : PlantedNames()) {
        EXPECT_FALSE(testing_support::FileExists(folder.Witness(name)))
            << name << " planted beside the program was loaded";
    }
}

}  // namespace
