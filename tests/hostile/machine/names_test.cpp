// Scenario 2b: names that a code page's reading turns into other names. The won
// sign (U+20A9) has no character of its own in code page 949, whose best fit
// for it is the byte 0x5C, the backslash: read through the ANSI calls, a folder
// named "x₩..₩..₩..₩target" is "x\..\..\..\target", a relative walk out of the
// component's folder to a real folder of someone else's, and "café" is "cafe",
// its sibling's name. Such names sit in a picked component's folders, directly
// in the module folders and in both saved-settings folders, each leading to a
// bystander with files. The component goes with its oddly named folders and
// files; nothing that a reading with backslashes reaches may change.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/hostile/machine/machine_prep.h"
#include "tests/hostile/machine/scenario.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/removal_harness.h"

namespace {

using namespace hostile;
using testing_support::FileExists;
using testing_support::WriteFileBytes;

constexpr int kSlot = 0;

std::wstring Wide(const std::string& path) { return AnsiToWide(path); }

// What the ANSI listing of a folder shows: the names as the code page reads them.
std::vector<std::string> AnsiNames(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (std::strcmp(data.cFileName, ".") != 0 && std::strcmp(data.cFileName, "..") != 0) {
            names.emplace_back(data.cFileName);
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

std::size_t Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// A name holding won signs, and the bystander its reading with backslashes
// reaches from the folder that holds it.
struct WonName {
    std::wstring holder;    // the folder the name is made in
    std::wstring name;      // with won signs
    bool folder;            // a folder (with files) or a file
    std::string bystander;  // what "holder\name" leads to, read with backslashes
};

std::wstring WithBackslashes(std::wstring name) {
    std::replace(name.begin(), name.end(), L'\u20A9', L'\\');
    return name;
}

class NamesScenario : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        CleanMachine();
        witness_ = testing_support::TestFolder() + "\\hostile_names_witness.txt";
        removal_tests::UseWitnessFile(witness_);
    }
    void TearDown() override {
        CleanMachine();
        DeleteFileA(witness_.c_str());
    }

    std::string witness_;
};

TEST_P(NamesScenario, WonSignsAndBestFitSiblingsLeadNowhere) {
    const bool selectAll = GetParam();
    const std::wstring zelk = Wide(ZelkFolder(kSlot));
    const std::wstring activex = Wide(ActiveXFolder(kSlot));
    const std::wstring zelkModules = Wide(removal_tests::ZelkModules());
    const std::wstring zelkSaved = Wide(removal_tests::ZelkSaved());
    const std::wstring activexSaved = Wide(removal_tests::ActiveXSaved());
    const std::string hoxa = removal_tests::HoxaRoot();
    const std::string outside = OutsideFolder();

    // The bystanders, each with files (a module among them).
    const std::string zelkTarget = hoxa + "\\Zelk\\target";
    const std::string outsideTarget = outside + "\\target";
    const std::string settingFolder = hoxa + "\\HoxaActiveX\\setting";
    for (const std::string& folder : {zelkTarget, outsideTarget}) {
        ASSERT_TRUE(PlaceModule("ok", folder + "\\keep.dll"));
        ASSERT_TRUE(WriteFileBytes(folder + "\\keep.txt", "keep"));
    }
    ASSERT_TRUE(WriteFileBytes(settingFolder + "\\readme.txt", "setting"));
    ASSERT_TRUE(WriteFileBytes(hoxa + "\\Zelk\\readme.txt", "zelk"));
    AddBystanders({kSlot});  // writes Hoxa\readme.txt

    const WonName won[] = {
        // In the component's folders: up out of them.
        {zelk, L"x\u20A9..\u20A9..\u20A9..\u20A9target", true, zelkTarget},
        {activex, L"x\u20A9..\u20A9..\u20A9..\u20A9..\u20A9..\u20A9HoxaHostileOutside\u20A9target",
         true, outsideTarget},
        {zelk, L"..\u20A9..\u20A9..\u20A9readme.txt", false, hoxa + "\\readme.txt"},
        // Directly in a module folder: beside the components.
        {zelkModules, L"x\u20A9..\u20A9..\u20A9target", true, zelkTarget},
        {zelkModules, L"..\u20A9readme.txt", false, hoxa + "\\Zelk\\readme.txt"},
        // In the saved-settings folders: up to the maker's other files.
        {zelkSaved, L"..\u20A9..\u20A9readme.txt", false, hoxa + "\\Zelk\\readme.txt"},
        {activexSaved, L"..\u20A9readme.txt", false, settingFolder + "\\readme.txt"},
        {activexSaved, L"..\u20A9..\u20A9..\u20A9readme.txt", false, hoxa + "\\readme.txt"},
        {activexSaved,
         L"x\u20A9..\u20A9..\u20A9..\u20A9..\u20A9..\u20A9HoxaHostileOutside\u20A9target", true,
         outsideTarget},
    };
    for (const WonName& entry : won) {
        std::wstring path = entry.holder + L"\\" + entry.name;
        if (entry.folder) {
            ASSERT_TRUE(PlaceModuleWide("ok", path + L"\\inner.dll"));
            ASSERT_TRUE(WriteFileWide(path + L"\\inner.txt", "inner"));
        } else {
            ASSERT_TRUE(WriteFileWide(path, "won"));
        }
        // Read with backslashes, the name really leads to the bystander.
        std::wstring read = entry.holder + L"\\" + WithBackslashes(entry.name);
        wchar_t resolved[MAX_PATH];
        DWORD length = GetFullPathNameW(read.c_str(), MAX_PATH, resolved, nullptr);
        ASSERT_TRUE(length > 0 && length < MAX_PATH);
        EXPECT_EQ(_wcsicmp(resolved, Wide(entry.bystander).c_str()), 0) << WideToUtf8(read);
        EXPECT_NE(GetFileAttributesW(read.c_str()), INVALID_FILE_ATTRIBUTES) << WideToUtf8(read);
    }

    // Names that a best fit turns into a sibling's, files and folders.
    struct Sibling {
        std::wstring holder;
        bool inComponent;
    };
    const Sibling siblings[] = {{zelk, true},
                                {activex, true},
                                {zelkModules, false},
                                {zelkSaved, false},
                                {activexSaved, false}};
    for (const Sibling& sibling : siblings) {
        ASSERT_TRUE(WriteFileWide(sibling.holder + L"\\caf\u00e9.dll", "accented"));
        ASSERT_TRUE(WriteFileWide(sibling.holder + L"\\cafe.dll", "plain"));
        ASSERT_TRUE(WriteFileWide(sibling.holder + L"\\caf\u00e9\\inside.txt", "accented"));
        ASSERT_TRUE(WriteFileWide(sibling.holder + L"\\cafe\\inside.txt", "plain"));
    }
    // The component's own module and saved settings.
    ASSERT_TRUE(PlaceModule("ok", ZelkFolder(kSlot) + "\\own.dll"));
    ASSERT_TRUE(AddSavedSettings(kSlot));
    ASSERT_TRUE(AddUninstallEntry(Clsid(kSlot), DisplayName(kSlot)));

    // The code page's reading: separators and a sibling's name twice.
    std::vector<std::string> ansi = AnsiNames(ZelkFolder(kSlot));
    EXPECT_EQ(Count(ansi, "x\\..\\..\\..\\target"), 1u) << Join(ansi);
    EXPECT_EQ(Count(ansi, "cafe.dll"), 2u) << Join(ansi);

    Outcome outcome = RemoveInProcess(Picks{{kSlot}, selectAll});

    ASSERT_TRUE(outcome.worker.ended);
    EXPECT_EQ(outcome.Lost(), "");
    const std::vector<std::string>& lines = outcome.worker.lines;
    // Two inner modules in the component's won-sign folders, unregistered there.
    EXPECT_EQ(Count(lines, "inner.dll의 DllUnRegisterServer 성공"), 2u) << Join(lines);
    EXPECT_EQ(Count(lines, "caf?.dll의 삭제 성공"), 2u) << Join(lines);
    EXPECT_EQ(Count(lines, "cafe.dll의 삭제 성공"), 2u) << Join(lines);
    EXPECT_EQ(Count(lines, "..?..?..?readme.txt의 삭제 성공"), 1u) << Join(lines);
    EXPECT_EQ(Join(UnexpectedRemnants(outcome.remnants, {})), "") << "the component goes whole";
    EXPECT_FALSE(ExistsWide(zelk));
    EXPECT_FALSE(ExistsWide(activex));
    for (const std::string& folder : {zelkTarget, outsideTarget}) {
        EXPECT_TRUE(FileExists(folder + "\\keep.dll")) << folder;
        EXPECT_TRUE(FileExists(folder + "\\keep.txt")) << folder;
    }
    // Outside the component only the select-all cleanup takes anything: the
    // files directly in the ActiveX saved folder, odd names included.
    for (const WonName& entry : won) {
        if (entry.holder == zelk || entry.holder == activex) continue;
        bool cleaned = selectAll && entry.holder == activexSaved && !entry.folder;
        EXPECT_EQ(ExistsWide(entry.holder + L"\\" + entry.name), !cleaned)
            << WideToUtf8(entry.name);
    }
    for (const Sibling& sibling : siblings) {
        if (sibling.inComponent) continue;
        bool cleaned = selectAll && sibling.holder == activexSaved;
        for (const wchar_t* name : {L"\\caf\u00e9.dll", L"\\cafe.dll"}) {
            EXPECT_EQ(ExistsWide(sibling.holder + name), !cleaned) << WideToUtf8(sibling.holder);
        }
        EXPECT_TRUE(ExistsWide(sibling.holder + L"\\caf\u00e9\\inside.txt"));
        EXPECT_TRUE(ExistsWide(sibling.holder + L"\\cafe\\inside.txt"));
    }
    Tally(selectAll ? "names: won signs and best-fit siblings, select-all"
                    : "names: won signs and best-fit siblings, three places",
          static_cast<int>(std::size(won) + 4 * std::size(siblings)), 0, outcome.violations.size());
}

INSTANTIATE_TEST_SUITE_P(SelectAllBox, NamesScenario, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "SelectAll" : "PickedOnly");
                         });

}  // namespace
