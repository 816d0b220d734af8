// Listing under the file system's own names, at any depth, and folders held
// only when neither their name nor their handle shows a link.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/fixtures/modules/fixture_support.h"
#include "tests/support/files.h"
#include "win/file_finder.h"
#include "win/file_paths.h"
#include "win/held_folder.h"

namespace {

// Real folders, files and symbolic links are made under one test folder, which is then listed and
// opened to see what gets held. The narrow and the wide constant name the same folder: the fixture
// helpers take the narrow one, the win functions the wide one. Link targets mostly lie in a
// sibling folder whose name adds Target, so a followed link would lead outside the folder under
// test. The fixture starts each test with an empty folder and afterwards removes the links before
// the trees.
const std::string kFolder = "C:\\HoxaWinFilesTest";
const std::wstring kWideFolder = L"C:\\HoxaWinFilesTest";

// The parent must exist already, as one call makes one level. A folder that is already there also
// gives false, so a leftover shows up as a failed set-up.
bool MakeWideFolder(const std::wstring& path) {
    return CreateDirectoryW(win::LongPathForm(path).c_str(), nullptr) != FALSE;
}

bool MakeWideFile(const std::wstring& path) {
    // CREATE_NEW fails on an existing file instead of reusing it. The handle shares nothing, so it
    // must be closed before the test opens the file again.
    HANDLE file = CreateFileW(win::LongPathForm(path).c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// The file system chooses the order of its entries, so the names are sorted before anyone compares
// them. A folder that cannot be listed gives the same empty result as one with no entries but the
// dots.
std::vector<std::wstring> Listing(const std::wstring& folder) {
    std::vector<std::wstring> names;
    win::FileFinder finder;
    for (bool more = finder.First(folder); more; more = finder.Next()) {
        if (!finder.IsDots()) names.push_back(finder.Name());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Folders : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what a run that ended before its TearDown may have left.
        module_fixtures::RemoveTreeFromUnixSide(kFolder);
        ASSERT_TRUE(testing_support::MakeFolders(kFolder));
    }
    void TearDown() override {
        // The links go one by one first, while the folders they stand in still exist.
        for (const std::string& link : links_) module_fixtures::RemoveSymbolicLink(link);
        module_fixtures::RemoveTreeFromUnixSide(kFolder);
        module_fixtures::RemoveTreeFromUnixSide(kFolder + "Target");
    }
    // A failed assertion leaves only this helper, not the test that called it. A link is noted for
    // TearDown once it has been made.
    void Link(const std::string& target, const std::string& link) {
        ASSERT_TRUE(module_fixtures::MakeSymbolicLink(target, link)) << link;
        links_.push_back(link);
    }
    std::vector<std::string> links_;
};

TEST_F(Folders, TheListingGivesTheNamesTheFileSystemKeeps) {
    const std::wstring names[] = {L"x\u20A9..\u20A9..\u20A9target", L"caf\u00e9", L"cafe",
                                  L"\u0e01\u0e32", L"\uD55C\uAE00"};
    for (const std::wstring& name : names) {
        ASSERT_TRUE(MakeWideFolder(win::JoinPath(kWideFolder, name)));
    }
    std::vector<std::wstring> expected(std::begin(names), std::end(names));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listing(kWideFolder), expected);
}

TEST_F(Folders, FoldersPastMaxPathAreListedAndHeld) {
    std::wstring deep = kWideFolder;
    // Each name stays below the 255 characters a single name may have; only the whole path grows
    // too long.
    for (wchar_t letter : {L'a', L'b', L'c'}) {
        deep = win::JoinPath(deep, std::wstring(200, letter));
        ASSERT_TRUE(MakeWideFolder(deep));
    }
    // The start has 19 characters and each level adds 201, which makes 622 against the 520 asked
    // for.
    ASSERT_GT(deep.size(), static_cast<std::size_t>(MAX_PATH) * 2);
    ASSERT_TRUE(MakeWideFile(win::JoinPath(deep, L"bottom.dll")));
    EXPECT_EQ(Listing(deep), std::vector<std::wstring>{L"bottom.dll"});
    win::HeldFolder held = win::HeldFolder::Open(deep);
    EXPECT_TRUE(held);
    EXPECT_EQ(held.Path(), deep);
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so that answer would fail
    // here just as a folder's would.
    EXPECT_EQ(win::AttributesOf(win::JoinPath(deep, L"bottom.dll")) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // The system's names of a folder and a file this deep are longer than a
    // first asking makes room for: the file is still known for the folder's own.
    EXPECT_TRUE(held.HoldsPlainFile(L"bottom.dll", INVALID_FILE_ATTRIBUTES));
}

TEST_F(Folders, OnlyAPlainFolderIsHeld) {
    ASSERT_TRUE(testing_support::MakeFolders(kFolder + "Target\\inside"));
    ASSERT_TRUE(testing_support::MakeFolders(kFolder + "\\plain"));
    ASSERT_TRUE(testing_support::WriteFileBytes(kFolder + "\\file", "f"));
    Link(kFolder + "Target", kFolder + "\\link");
    Link(kFolder + "Target\\missing", kFolder + "\\dangling");

    const struct {
        const wchar_t* name;
        bool held;
        // Keeps a refusal because of a link apart from an ordinary failure, such as a file or a
        // missing name, where both answers are false.
        bool refusedAsLink;
    } cases[] = {
        {L"plain", true, false},
        {L"link", false, true},
        {L"file", false, false},
        {L"missing", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        win::HeldFolder folder = win::HeldFolder::Open(win::JoinPath(kWideFolder, c.name));
        EXPECT_EQ(static_cast<bool>(folder), c.held);
        EXPECT_EQ(folder.RefusedAsLink(), c.refusedAsLink);
    }
    // The same asked of the listing's attributes: the link shows there too.
    win::HeldFolder parent = win::HeldFolder::Open(kWideFolder);
    ASSERT_TRUE(parent);
    win::FileFinder finder;
    // Counts the entries that were really checked; without it, a listing that left out both names
    // would pass with nothing compared.
    int seen = 0;
    for (bool more = finder.First(kWideFolder); more; more = finder.Next()) {
        std::wstring name = finder.Name();
        if (name != L"plain" && name != L"link") continue;
        ++seen;
        // The entry is opened by its name below the held parent, with the attributes the listing
        // has just given for it.
        win::HeldFolder folder = win::HeldFolder::OpenEntry(parent, name, finder.Attributes());
        EXPECT_EQ(static_cast<bool>(folder), name == L"plain");
        EXPECT_EQ(folder.RefusedAsLink(), name == L"link");
    }
    EXPECT_EQ(seen, 2);
}

TEST_F(Folders, AChainStopsAtItsFirstLinkOrMissingFolder) {
    ASSERT_TRUE(testing_support::MakeFolders(kFolder + "\\a\\b\\c"));
    // The target has a folder c of its own, so a chain that followed the link would find every
    // name and be held. Only stopping at the link gives the expected refusal.
    ASSERT_TRUE(testing_support::MakeFolders(kFolder + "Target\\c"));
    Link(kFolder + "Target", kFolder + "\\a\\linked");
    const struct {
        std::vector<std::wstring> names;
        bool held;
        bool refusedAsLink;
    } cases[] = {
        {{L"a", L"b", L"c"}, true, false},
        {{L"a", L"linked", L"c"}, false, true},
        {{L"a", L"missing", L"c"}, false, false},
        {{}, true, false},
    };
    // With no names the chain is the root folder alone, and that counts as held.
    for (const auto& c : cases) {
        win::HeldFolderChain chain = win::HeldFolderChain::Open(kWideFolder, c.names);
        EXPECT_EQ(static_cast<bool>(chain), c.held);
        EXPECT_EQ(chain.RefusedAsLink(), c.refusedAsLink);
    }
    // No module.dll is ever made: the last name of the path is left off, and only the folders
    // above it are opened.
    win::HeldFolderChain parents =
        win::HeldFolderChain::OpenFoldersOf(kWideFolder + L"\\a\\b\\c\\module.dll", L"");
    ASSERT_TRUE(parents);
    EXPECT_EQ(parents.Path(), kWideFolder + L"\\a\\b\\c");
    EXPECT_TRUE(win::HeldFolderChain::OpenFoldersOf(kWideFolder + L"\\a\\linked\\c\\x.dll", L"")
                    .RefusedAsLink());
    // The path would resolve to the existing folder a\b, yet it is refused, because a path with a
    // .. part does not split.
    EXPECT_FALSE(win::HeldFolderChain::OpenFoldersOf(kWideFolder + L"\\a\\..\\a\\b\\x.dll", L""));
}

// A folder that became a link after its parent was listed: the listing said
// a plain folder, and only the open handle can tell.
TEST_F(Folders, TheHandleCatchesAFolderThatBecameALinkAfterTheListing) {
    ASSERT_TRUE(testing_support::MakeFolders(kFolder + "Target"));
    ASSERT_TRUE(testing_support::MakeFolders(kFolder + "\\plain"));
    Link(kFolder + "Target", kFolder + "\\swapped");
    win::HeldFolder parent = win::HeldFolder::Open(kWideFolder);
    ASSERT_TRUE(parent);
    // The control: the same call with the same attributes holds a real folder, so the refusal
    // below comes from the link alone.
    win::HeldFolder plain = win::HeldFolder::OpenEntry(parent, L"plain", FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(plain);
    // The link is there from the start. Passing the bare directory attribute, without the reparse
    // point flag, plays the part of the outdated listing.
    win::HeldFolder swapped =
        win::HeldFolder::OpenEntry(parent, L"swapped", FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(swapped);
    EXPECT_TRUE(swapped.RefusedAsLink());
}

// Links to files list as plain files on some file systems: the open file's own
// name tells where it leads.
TEST_F(Folders, OnlyAFileOfTheFolderItselfIsPlain) {
    ASSERT_TRUE(testing_support::WriteFileBytes(kFolder + "Target\\theirs.dll", "theirs"));
    ASSERT_TRUE(testing_support::WriteFileBytes(kFolder + "\\own.dll", "own"));
    ASSERT_TRUE(testing_support::MakeFolders(kFolder + "\\folder"));
    Link(kFolder + "Target\\theirs.dll", kFolder + "\\linked.dll");
    Link(kFolder + "Target", kFolder + "\\linked folder");
    win::HeldFolder folder = win::HeldFolder::Open(kWideFolder);
    ASSERT_TRUE(folder);
    // Case does not matter, so OWN.DLL is the file own.dll. A missing name counts as plain, since
    // nothing there leads elsewhere, while a folder does not, linked or real.
    const struct {
        const wchar_t* name;
        bool plain;
    } cases[] = {
        {L"own.dll", true},        {L"OWN.DLL", true}, {L"linked.dll", false},
        {L"linked folder", false}, {L"folder", false}, {L"missing.dll", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folder.HoldsPlainFile(c.name, INVALID_FILE_ATTRIBUTES), c.plain)
            << testing::PrintToString(std::wstring(c.name));
    }
    // Asked of the listing's attributes as the walks ask.
    win::FileFinder finder;
    int seen = 0;
    for (bool more = finder.First(kWideFolder); more; more = finder.Next()) {
        std::wstring name = finder.Name();
        if (name != L"own.dll" && name != L"linked.dll") continue;
        ++seen;
        // The answer must be the same whether or not the listing marks linked.dll as a link.
        EXPECT_EQ(folder.HoldsPlainFile(name, finder.Attributes()), name == L"own.dll");
    }
    EXPECT_EQ(seen, 2);
    // Asking about the link must leave the file it leads to in place.
    EXPECT_TRUE(testing_support::FileExists(kFolder + "Target\\theirs.dll"));
}

}  // namespace
