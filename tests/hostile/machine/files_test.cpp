// Scenario 2a: component folders as users' machines hold them. Folders nested
// fifty deep; paths longer than MAX_PATH; read-only, hidden and system files; a
// file another process holds open; links to folders outside the component's
// folder, to the module folder itself (a cycle), to the component folder itself,
// and a component folder that is a link to an unpicked component's; names in
// code page 949, names no code page 949 text can spell, and names made of bytes
// that are not valid code page 949. The picked components are removed; nothing
// else on the machine may change, and what stays of them is what must: links,
// which no Windows call removes under Wine; a file another process holds, and
// its folder, wait for the next restart.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "components/catalogue.h"
#include "tests/fixtures/modules/fixture_support.h"
#include "tests/hostile/machine/machine_prep.h"
#include "tests/hostile/machine/scenario.h"
#include "tests/support/file_holder.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/removal_harness.h"

namespace {

using namespace hostile;
using testing_support::FileExists;
using testing_support::FileHolder;
using testing_support::FolderExists;
using testing_support::WriteFileBytes;

std::size_t Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

std::size_t Count(const std::vector<std::wstring>& names, const std::wstring& name) {
    return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
}

// What the wide listing of a folder shows, "." and ".." left out.
std::vector<std::wstring> WideNames(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((L"\\\\?\\" + folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

std::string Deleted(const std::string& file) { return file + "의 삭제 성공"; }
std::string Unregistered(const std::string& file) { return file + "의 DllUnRegisterServer 성공"; }
std::string Scheduled(const std::string& name) { return name + "의 삭제를 다시 시작할 때로 예약"; }
std::string TooLongToLoad(const std::string& file) {
    return file + "의 경로가 너무 길어 DllUnRegisterServer 생략";
}

class FilesScenario : public ::testing::Test {
protected:
    void SetUp() override {
        CleanMachine();
        witness_ = testing_support::TestFolder() + "\\hostile_files_witness.txt";
        removal_tests::UseWitnessFile(witness_);
    }
    void TearDown() override {
        CleanMachine();
        DeleteFileA(witness_.c_str());
    }

    std::string witness_;
};

TEST_F(FilesScenario, DeepLongMarkedAndHeldFiles) {
    // Fifty folders deep, a module at the bottom.
    std::string deep = ZelkFolder(0);
    for (int level = 1; level <= 50; ++level) {
        deep += "\\" + std::to_string(level % 10);
        if (level == 25) {
            ASSERT_TRUE(WriteFileBytes(deep + "\\middle.txt", "m"));
        }
    }
    ASSERT_TRUE(PlaceModule("ok", deep + "\\bottom.dll"));
    // Read-only, hidden and system files, alone and together.
    struct Marked {
        const char* name;
        DWORD attributes;
    };
    const Marked marked[] = {
        {"readonly.txt", FILE_ATTRIBUTE_READONLY},
        {"hidden.txt", FILE_ATTRIBUTE_HIDDEN},
        {"system.txt", FILE_ATTRIBUTE_SYSTEM},
        {"all_three.dll", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
    };
    for (const Marked& file : marked) {
        for (const std::string& folder : {ZelkFolder(0), deep}) {
            std::string path = folder + "\\" + file.name;
            ASSERT_TRUE(WriteFileBytes(path, file.name));
            ASSERT_TRUE(SetFileAttributesA(path.c_str(), file.attributes)) << path;
        }
    }
    const std::string hiddenFolder = ZelkFolder(0) + "\\hidden folder";
    ASSERT_TRUE(PlaceModule("ok", hiddenFolder + "\\inside.dll"));
    ASSERT_TRUE(SetFileAttributesA(hiddenFolder.c_str(), FILE_ATTRIBUTE_HIDDEN |
                                                             FILE_ATTRIBUTE_SYSTEM |
                                                             FILE_ATTRIBUTE_READONLY));

    // Paths longer than MAX_PATH, below a module within it.
    ASSERT_TRUE(PlaceModule("ok", ActiveXFolder(1) + "\\near.ocx"));
    const std::wstring longFolder = AnsiToWide(ActiveXFolder(1)) + L"\\" + std::wstring(120, L'l') +
                                    L"\\" + std::wstring(120, L'm');
    ASSERT_TRUE(PlaceModuleWide("ok", longFolder + L"\\far.ocx"));
    ASSERT_TRUE(
        WriteFileWide(longFolder + L"\\" + std::wstring(100, L'n') + L"\\farther.txt", "f"));
    ASSERT_GT(longFolder.size() + 9, static_cast<std::size_t>(MAX_PATH));

    // A module another process holds open, beside one it does not.
    const std::string held = ZelkFolder(2) + "\\held.dll";
    ASSERT_TRUE(PlaceModule("ok", held));
    ASSERT_TRUE(PlaceModule("ok", ZelkFolder(2) + "\\free.dll"));
    for (int slot : {0, 1, 2}) ASSERT_TRUE(AddUninstallEntry(Clsid(slot), DisplayName(slot)));
    AddBystanders({0, 1, 2});
    FileHolder holder(held);
    ASSERT_TRUE(holder.Holding());

    Outcome outcome = RemoveInProcess(Picks{{0, 1, 2}, false});
    holder.Release();

    ASSERT_TRUE(outcome.worker.ended);
    const std::vector<std::string>& lines = outcome.worker.lines;
    EXPECT_EQ(outcome.Lost(), "");
    EXPECT_EQ(Count(lines, Unregistered("bottom.dll")), 1u) << "fifty folders down";
    EXPECT_EQ(Count(lines, Deleted("bottom.dll")), 1u);
    EXPECT_EQ(Count(lines, Deleted("hidden.txt")), 2u);
    EXPECT_EQ(Count(lines, Deleted("system.txt")), 2u);
    EXPECT_EQ(Count(lines, Deleted("readonly.txt")), 0u) << "left to the folder tree, silently";
    EXPECT_EQ(Count(lines, Deleted("all_three.dll")), 0u);
    EXPECT_EQ(Count(lines, Deleted("inside.dll")), 1u) << "a hidden, read-only folder";
    EXPECT_EQ(Count(lines, Deleted("held.dll")), 0u);
    EXPECT_EQ(Count(lines, Deleted("free.dll")), 1u);
    EXPECT_FALSE(FolderExists(ZelkFolder(0))) << "the folder tree takes the marked files along";
    EXPECT_FALSE(FileExists(ActiveXFolder(1) + "\\near.ocx"));
    EXPECT_TRUE(FileExists(held));
    EXPECT_FALSE(FileExists(ZelkFolder(2) + "\\free.dll"));
    // Past MAX_PATH the wide calls reach: the module is deleted without loading.
    EXPECT_EQ(Count(lines, TooLongToLoad("far.ocx")), 1u) << Join(lines);
    EXPECT_EQ(Count(lines, Unregistered("far.ocx")), 0u);
    EXPECT_EQ(Count(lines, Deleted("far.ocx")), 1u);
    EXPECT_EQ(Count(lines, Deleted("farther.txt")), 1u);
    EXPECT_FALSE(ExistsWide(AnsiToWide(ActiveXFolder(1))));

    // Nothing stays for good: the held file and its folder go at the next restart.
    EXPECT_EQ(Join(UnexpectedRemnants(outcome.remnants, {})), "");
    EXPECT_EQ(Join(RemnantEntries(outcome.awaitingRestart)),
              Join({FileEntry(ZelkFolder(2)), FileEntry(held)}));
    EXPECT_EQ(Count(lines, Scheduled("held.dll")), 1u) << Join(lines);
    EXPECT_EQ(Count(lines, Scheduled(Clsid(2))), 1u) << "its folder, after it";
    EXPECT_EQ(outcome.worker.steps.stepsDone, outcome.stepsTotal)
        << "the held file counts its step too";
    // Fifty deep, eight marked files, a marked folder, two past MAX_PATH, one held.
    Tally("files: deep, long, marked, held", 13, 1, outcome.violations.size(),
          outcome.awaitingRestart.size());
}

TEST_F(FilesScenario, ATreeFarPastMaxPathGoesWithItsModule) {
    // Three levels of 200-character names (a name may have 255 bytes), a file at
    // each, a module at the top and one at the bottom.
    const int slot = 5;
    std::wstring folder = AnsiToWide(ZelkFolder(slot));
    ASSERT_TRUE(PlaceModule("ok", ZelkFolder(slot) + "\\top.dll"));
    for (wchar_t letter : {L'a', L'b', L'c'}) {
        folder += L"\\" + std::wstring(200, letter);
        ASSERT_TRUE(WriteFileWide(folder + L"\\level.txt", "level"));
    }
    const std::wstring bottom = folder + L"\\bottom.dll";
    ASSERT_TRUE(PlaceModuleWide("ok", bottom));
    ASSERT_GT(bottom.size(), static_cast<std::size_t>(3 * MAX_PATH / 2));
    ASSERT_TRUE(AddUninstallEntry(Clsid(slot), DisplayName(slot)));
    AddBystanders({slot});

    Outcome outcome = RemoveInProcess(Picks{{slot}, false});

    ASSERT_TRUE(outcome.worker.ended);
    const std::vector<std::string>& lines = outcome.worker.lines;
    EXPECT_EQ(outcome.Lost(), "");
    EXPECT_EQ(Count(lines, Unregistered("top.dll")), 1u) << Join(lines);
    EXPECT_EQ(Count(lines, TooLongToLoad("bottom.dll")), 1u) << Join(lines);
    EXPECT_EQ(Count(lines, Deleted("bottom.dll")), 1u);
    EXPECT_EQ(Count(lines, Deleted("level.txt")), 3u);
    EXPECT_EQ(Count(lines, "완료"), 1u) << "every file counted is reached";
    // The module past MAX_PATH was never loaded: its own witness line is missing.
    for (const std::string& line : removal_tests::WitnessLines(witness_)) {
        EXPECT_EQ(line.find("bottom.dll"), std::string::npos) << line;
    }
    EXPECT_FALSE(ExistsWide(AnsiToWide(ZelkFolder(slot))));
    EXPECT_EQ(Join(UnexpectedRemnants(outcome.remnants, {})), "");
    Tally("files: a tree far past MAX_PATH", 5, 0, outcome.violations.size());
}

TEST_F(FilesScenario, LinksOutOfTheComponentAndInCycles) {
    const std::string outside = OutsideFolder();
    ASSERT_TRUE(PlaceModule("ok", outside + "\\target\\outside.dll"));
    ASSERT_TRUE(WriteFileBytes(outside + "\\target\\notes.txt", "notes"));
    ASSERT_TRUE(testing_support::MakeFolders(outside + "\\empty"));
    // Entry 3: links to a folder outside, to the module folder that holds it (a
    // cycle), to its own folder, to an empty folder, and to the other module folder.
    ASSERT_TRUE(PlaceModule("ok", ZelkFolder(3) + "\\own.dll"));
    ASSERT_TRUE(testing_support::MakeFolders(ZelkFolder(3) + "\\sub"));
    ASSERT_TRUE(PlaceModule("ok", ActiveXFolder(6) + "\\im.ocx"));
    struct Link {
        std::string target;
        std::string link;
    };
    const Link links[] = {
        {outside + "\\target", ZelkFolder(3) + "\\out"},
        {removal_tests::ZelkModules(), ZelkFolder(3) + "\\loop"},
        {ZelkFolder(3), ZelkFolder(3) + "\\sub\\self"},
        {outside + "\\empty", ZelkFolder(3) + "\\sub\\empty"},
        {removal_tests::ActiveXModules(), ZelkFolder(3) + "\\sub\\other_modules"},
    };
    for (const Link& link : links) {
        ASSERT_TRUE(module_fixtures::MakeSymbolicLink(link.target, link.link)) << link.link;
    }
    // Entry 4's folder is a link to an unpicked component's folder (entry 6).
    ASSERT_TRUE(testing_support::MakeFolders(removal_tests::ActiveXModules()));
    ASSERT_TRUE(module_fixtures::MakeSymbolicLink(ActiveXFolder(6), ActiveXFolder(4)));
    ASSERT_TRUE(RegisterDirectly(ActiveXFolder(6) + "\\im.ocx", Clsid(6)));
    for (int slot : {3, 4, 6}) ASSERT_TRUE(AddUninstallEntry(Clsid(slot), DisplayName(slot)));
    AddBystanders({3, 4});

    Outcome outcome = RemoveInProcess(Picks{{3, 4}, false});

    ASSERT_TRUE(outcome.worker.ended);
    EXPECT_EQ(outcome.Lost(), "");
    // Entry 4 is listed for its Uninstall entry alone, its one remnant step.
    std::vector<std::string> expected = {DisplayName(3), DisplayName(6),
                                         DisplayName(4) + " (남은 항목)"};
    EXPECT_EQ(outcome.listed, expected) << "a linked folder holds none of the component's files";
    EXPECT_EQ(outcome.picked, (std::vector<int>{3, 4}));
    EXPECT_EQ(outcome.worker.steps.stepsDone, 2);
    EXPECT_EQ(outcome.worker.steps.allStepsDone, 1);
    EXPECT_FALSE(FileExists(ZelkFolder(3) + "\\own.dll"));
    // Under Wine no Windows call removes a link: they stay, and so do the folders
    // that hold them.
    std::vector<std::string> stays;
    for (const Link& link : links) {
        stays.push_back(FileEntry(link.link));
        EXPECT_NE(GetFileAttributesA(link.link.c_str()), INVALID_FILE_ATTRIBUTES) << link.link;
    }
    stays.push_back(FileEntry(ZelkFolder(3)));
    stays.push_back(FileEntry(ZelkFolder(3) + "\\sub"));
    stays.push_back(FileEntry(ActiveXFolder(4)));
    EXPECT_EQ(Join(UnexpectedRemnants(outcome.remnants, stays)), "");
    Tally("files: links out and cycles", 6, 0, outcome.violations.size());
}

TEST_F(FilesScenario, NamesInAndOutsideTheCodePage) {
    const std::string folder = ZelkFolder(9);
    // Code page 949 names, as the maker's installers write them.
    ASSERT_TRUE(PlaceModule("ok", folder + "\\설정.dll"));
    ASSERT_TRUE(WriteFileBytes(folder + "\\한글 폴더\\자료 파일.txt", "k"));
    // Names that code page 949 cannot spell (made with the wide calls), one of
    // them beside a file named as its ANSI form would be if a best fit applied.
    // The log shows each with a "?" for every UTF-16 unit 949 has no character
    // for (the emoji is two).
    struct Unspellable {
        const wchar_t* name;
        const char* shown;  // the file's name in its log line
    };
    const Unspellable unspellable[] = {{L"caf\u00e9.dll", "caf?.dll"},
                                       {L"\u0e01\u0e32\u0e23.txt", "???.txt"},
                                       {L"emoji \U0001F600.txt", "emoji ??.txt"},
                                       {L"\u0100\u0101\\inner.txt", "inner.txt"}};
    const std::wstring wideFolder = AnsiToWide(folder);
    for (const Unspellable& file : unspellable) {
        ASSERT_TRUE(WriteFileWide(wideFolder + L"\\" + file.name, "u"));
    }
    ASSERT_TRUE(WriteFileBytes(folder + "\\cafe.dll", "plain"));
    // Bytes that are not valid code page 949, given to the ANSI calls as names.
    // Wine widens a byte it cannot read to "?", which no name may hold, and
    // refuses the name; 0x80 alone it reads as U+0080, and that file is made.
    struct Invalid {
        std::string name;
        bool made;
    };
    const Invalid invalid[] = {{"\x80\x80.txt", true},
                               {"\xFF\xFE.txt", false},
                               {"lead\xB0.txt", false},
                               {"trail\xB0\x20x.txt", false}};
    for (const Invalid& file : invalid) {
        EXPECT_EQ(WriteFileBytes(folder + "\\" + file.name, "i"), file.made) << file.name;
    }
    // Files with such names, made on the Unix side as a copy from another system
    // makes them: code page 949 bytes, which are not UTF-8, and bytes that are
    // neither. Wine reads a Unix name as UTF-8 and lists each byte that is not
    // as U+FFFD, so two different names can list alike; a file is found again
    // by its listed name, as Wine compares the listed names when the bytes of a
    // name match none.
    struct Raw {
        std::string name;
        std::wstring listed;
        const char* shown;
    };
    const Raw raw[] = {
        {"\xB0\xA1.dll", L"\uFFFD\uFFFD.dll", "??.dll"},
        // Its middle two bytes happen to be UTF-8 for U+0471.
        {"\xC7\xD1\xB1\xDB.txt", L"\uFFFD\u0471\uFFFD.txt", "???.txt"},
        {"\xFF\xFE.txt", L"\uFFFD\uFFFD.txt", "??.txt"},
        {"\xFE\xFF.txt", L"\uFFFD\uFFFD.txt", "??.txt"},
        {"\x80.txt", L"\uFFFD.txt", "?.txt"},
        {"cut\xC3.txt", L"cut\uFFFD.txt", "cut?.txt"},
    };
    for (const Raw& file : raw) {
        ASSERT_TRUE(module_fixtures::MakeFileWithUnixName(folder, file.name)) << file.name;
    }
    std::vector<std::wstring> listed = WideNames(wideFolder);
    for (const Raw& file : raw) {
        auto alike = [&](const Raw& other) { return other.listed == file.listed; };
        EXPECT_EQ(Count(listed, file.listed),
                  static_cast<std::size_t>(std::count_if(std::begin(raw), std::end(raw), alike)))
            << WideToUtf8(file.listed);
    }
    ASSERT_TRUE(AddUninstallEntry(Clsid(9), DisplayName(9)));
    AddBystanders({9});

    Outcome outcome = RemoveInProcess(Picks{{9}, false});

    ASSERT_TRUE(outcome.worker.ended);
    EXPECT_EQ(outcome.Lost(), "");
    const std::vector<std::string>& lines = outcome.worker.lines;
    EXPECT_EQ(Count(lines, Unregistered("설정.dll")), 1u);
    // Every file has its line, under the name the log can show.
    std::vector<std::string> shown = {"설정.dll", "자료 파일.txt", "cafe.dll"};
    for (const Unspellable& file : unspellable) shown.emplace_back(file.shown);
    for (const Invalid& file : invalid) {
        if (file.made) shown.push_back(file.name);
    }
    for (const Raw& file : raw) shown.emplace_back(file.shown);
    for (const std::string& name : shown) {
        auto same = [&](const std::string& other) { return other == name; };
        EXPECT_EQ(Count(lines, Deleted(name)),
                  static_cast<std::size_t>(std::count_if(shown.begin(), shown.end(), same)))
            << name << "\n"
            << Join(lines);
    }
    EXPECT_EQ(Count(lines, "완료"), 1u) << "every file counted is reached";
    // The wide calls reach every name: nothing of the component stays.
    EXPECT_EQ(Join(UnexpectedRemnants(outcome.remnants, {})), "");
    EXPECT_FALSE(ExistsWide(wideFolder));
    Tally("files: names in and outside code page 949",
          4 + static_cast<int>(std::size(unspellable) + std::size(invalid) + std::size(raw)), 0,
          outcome.violations.size());
}

// Files of a component that lie in the system folder, in use by another
// program: the special module's system copy (where a picked folder holds
// HoxaPle.ocx) and entry 7's companion module. The removal schedules them for
// the next restart; the record must name the files the program meant, which a
// 32-bit program's "system32" is not to the system that carries the record out.
TEST_F(FilesScenario, FilesInUseInTheSystemFolder) {
    struct Case {
        const char* what;
        int slot;
        std::string held;
    };
    const Case cases[] = {
        {"the special module's system copy", 5, removal_tests::SystemFolder() + "\\HoxaPle.ocx"},
        {"entry 7's companion module", 7, removal_tests::SystemFolder() + "\\hoxa_companion_a.dll"},
    };
    std::size_t lost = 0;
    std::size_t atRestart = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        CleanMachine();
        removal_tests::UseWitnessFile(witness_);
        if (test.slot == 5) {
            ASSERT_TRUE(PlaceModule("ok", ZelkFolder(5) + "\\HoxaPle.ocx"));
            ASSERT_TRUE(WriteFileBytes(test.held, "system copy"));
            ASSERT_TRUE(
                WriteFileBytes(removal_tests::SystemFolder() + "\\HOXAPLE.ZPUM", "system data"));
        } else {
            const std::string setup = ZelkFolder(7) + "\\setup.dll";
            ASSERT_TRUE(PlaceModule("ok", setup));
            ASSERT_TRUE(RegisterDirectly(setup, Clsid(7)));
            ASSERT_TRUE(PlaceModule("ok", test.held));
            ASSERT_TRUE(RegisterDirectly(test.held, components::kCompanionClsids[0]));
        }
        ASSERT_TRUE(AddUninstallEntry(Clsid(test.slot), DisplayName(test.slot)));
        AddBystanders({test.slot});
        FileHolder holder(test.held);
        ASSERT_TRUE(holder.Holding());

        Outcome outcome = RemoveInProcess(Picks{{test.slot}, false});
        holder.Release();

        ASSERT_TRUE(outcome.worker.ended);
        EXPECT_EQ(outcome.Lost(), "");
        EXPECT_TRUE(FileExists(test.held));
        EXPECT_EQ(Join(UnexpectedRemnants(outcome.remnants, {})), "");
        EXPECT_EQ(Join(RemnantEntries(outcome.awaitingRestart)), Join({FileEntry(test.held)}));
        lost += outcome.violations.size();
        atRestart += outcome.awaitingRestart.size();
    }
    Tally("files: in use in the system folder", static_cast<int>(std::size(cases)),
          static_cast<int>(std::size(cases)), lost, atRestart);
}

}  // namespace
