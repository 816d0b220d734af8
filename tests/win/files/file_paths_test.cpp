// Full paths, their long-path form and their parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/file_paths.h"

namespace {

// Tables of literal paths go through the path helpers, with no file system involved. Conversion
// and splitting take only full paths: the long form answers anything else with an empty string,
// the split with false. Joining is the plain step that puts a folder and a name together.
TEST(FilePaths, LongPathFormTakesOnlyFullPaths) {
    const struct {
        const wchar_t* path;
        const wchar_t* longForm;
    } cases[] = {
        {L"C:\\x\\y.dll", L"\\\\?\\C:\\x\\y.dll"},
        {L"c:/x/y", L"\\\\?\\c:\\x\\y"},
        {L"\\\\server\\share\\x", L"\\\\?\\UNC\\server\\share\\x"},
        {L"C:\\", L"\\\\?\\C:\\"},
        {L"x\\y", L""},
        {L"C:x", L""},
        {L"\\x", L""},
        {L"\\\\?\\C:\\x", L""},
        {L"\\\\.\\pipe\\x", L""},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(win::LongPathForm(c.path), c.longForm) << c.path;
}

TEST(FilePaths, SplitFullPathGivesTheFoldersAPathLeadsThrough) {
    const struct {
        const wchar_t* path;
        bool split;
        const wchar_t* root;
        std::vector<std::wstring> names;
    } cases[] = {
        {L"C:\\a\\b.dll", true, L"C:\\", {L"a", L"b.dll"}},
        {L"c:/a/b/c", true, L"c:\\", {L"a", L"b", L"c"}},
        {L"C:\\only.dll", true, L"C:\\", {L"only.dll"}},
        {L"\\\\server\\share\\x\\y", true, L"\\\\server\\share\\", {L"x", L"y"}},
        // Parts the system would fold away: the path would not lead where it reads.
        {L"C:\\a\\..\\b.dll", false, L"", {}},
        {L"C:\\a\\.\\b.dll", false, L"", {}},
        {L"C:\\a\\\\b.dll", false, L"", {}},
        {L"C:\\a\\", false, L"", {}},
        {L"C:\\", false, L"", {}},
        {L"\\\\server\\share", false, L"", {}},
        {L"\\\\server\\share\\", false, L"", {}},
        {L"relative\\b.dll", false, L"", {}},
        {L"", false, L"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "path " << testing::PrintToString(std::wstring(c.path)));
        win::SplitPath split;
        // The assertion ends the whole test at the first wrong answer, so root and names are not
        // compared after a split that went wrong.
        ASSERT_EQ(win::SplitFullPath(c.path, split), c.split);
        // For a refused path the row's root and names are only fillers; what the split leaves in
        // its output then is not checked.
        if (!c.split) continue;
        EXPECT_EQ(split.root, c.root);
        EXPECT_EQ(split.names, c.names);
    }
}

TEST(FilePaths, JoinPathPutsOneSeparatorBetween) {
    EXPECT_EQ(win::JoinPath(L"C:\\a", L"b"), L"C:\\a\\b");
    EXPECT_EQ(win::JoinPath(L"C:\\a\\", L"b"), L"C:\\a\\b");
    EXPECT_EQ(win::JoinPath(L"C:\\", L"b"), L"C:\\b");
}

}  // namespace
