// The Program Files root and the two module folders, for the values
// %ProgramFiles% can take in this process.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "components/install_locations.h"

namespace {

using components::ExpandProgramFiles;
using components::GetActiveXModulesFolder;
using components::GetZelkModulesFolder;

const std::string kKorean = "프";  // two bytes in code page 949

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

struct LocationCase {
    const char* name;
    std::optional<std::string> programFiles;  // nothing: the variable is not defined
    std::string root;
    std::string zelk;
    std::string activex;
};

class ProgramFilesVariable : public ::testing::Test {
protected:
    void SetUp() override {
        char buffer[1024];
        DWORD length = GetEnvironmentVariableA("ProgramFiles", buffer, sizeof buffer);
        ASSERT_GT(length, 0u);
        ASSERT_LT(length, sizeof buffer);
        saved_ = std::string(buffer, length);
    }
    void TearDown() override { SetEnvironmentVariableA("ProgramFiles", saved_.c_str()); }

    void Set(const std::optional<std::string>& value) {
        ASSERT_TRUE(SetEnvironmentVariableA("ProgramFiles", value ? value->c_str() : nullptr));
    }

    std::string saved_;
};

TEST_F(ProgramFilesVariable, RootAndFoldersFollowTheVariable) {
    const std::string root241 = "C:\\" + Repeat("a", 238);
    const std::string root242 = "C:\\" + Repeat("a", 239);
    const LocationCase cases[] = {
        {"defined", std::string("C:\\Program Files (x86)"), "C:\\Program Files (x86)",
         "C:\\Program Files (x86)\\Hoxa\\Zelk\\modules",
         "C:\\Program Files (x86)\\Hoxa\\HoxaActiveX\\modules"},
        {"undefined", std::nullopt, "c:", "c:\\Hoxa\\Zelk\\modules",
         "c:\\Hoxa\\HoxaActiveX\\modules"},
        {"Korean root", "D:\\" + kKorean, "D:\\" + kKorean,
         "D:\\" + kKorean + "\\Hoxa\\Zelk\\modules",
         "D:\\" + kKorean + "\\Hoxa\\HoxaActiveX\\modules"},
        {"network root", std::string("\\\\server\\share"), "\\\\server\\share",
         "\\\\server\\share\\Hoxa\\Zelk\\modules", "\\\\server\\share\\Hoxa\\HoxaActiveX\\modules"},
        // The Zelk folder of a 241-byte root is 259 bytes: the longest a MAX_PATH
        // buffer holds; the ActiveX folder's longer tail does not fit.
        {"Zelk folder fills MAX_PATH", root241, root241, root241 + "\\Hoxa\\Zelk\\modules", ""},
        {"Zelk folder one byte over", root242, root242, "", ""},
        {"root of 255 bytes", "C:\\" + Repeat("b", 252), "C:\\" + Repeat("b", 252), "", ""},
        {"root of 256 bytes", "C:\\" + Repeat("b", 253), "", "", ""},
        {"root of 300 bytes", "C:\\" + Repeat("b", 297), "", "", ""},
        {"Korean root of 255 bytes", "C:\\" + Repeat(kKorean, 126), "C:\\" + Repeat(kKorean, 126),
         "", ""},
        {"Korean root of 257 bytes", "C:\\" + Repeat(kKorean, 127), "", "", ""},
        {"Korean root of 256 bytes", "C:\\a" + Repeat(kKorean, 126), "", "", ""},
        {"root of 1100 bytes", "C:\\" + Repeat("b", 1097), "", "", ""},
        {"Korean root of 1203 bytes", "C:\\" + Repeat(kKorean, 600), "", "", ""},
        {"relative root", std::string("Program Files"), "Program Files", "", ""},
        {"drive-relative root", std::string("c:Program Files"), "c:Program Files", "", ""},
    };
    for (const LocationCase& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.programFiles);
        EXPECT_EQ(ExpandProgramFiles(), c.root);
        EXPECT_EQ(GetZelkModulesFolder(), c.zelk);
        EXPECT_EQ(GetActiveXModulesFolder(), c.activex);
    }
}

// An empty value would make every folder path start at the root of whatever
// drive is current.
TEST_F(ProgramFilesVariable, EmptyValueGivesNoFolders) {
    Set(std::string());
    EXPECT_EQ(GetZelkModulesFolder(), "");
    EXPECT_EQ(GetActiveXModulesFolder(), "");
}

// Each call expands again: nothing caches the folders.
TEST_F(ProgramFilesVariable, EveryCallReadsTheVariableAgain) {
    Set(std::string("C:\\First"));
    EXPECT_EQ(GetZelkModulesFolder(), "C:\\First\\Hoxa\\Zelk\\modules");
    Set(std::string("C:\\Second"));
    EXPECT_EQ(GetZelkModulesFolder(), "C:\\Second\\Hoxa\\Zelk\\modules");
    EXPECT_EQ(GetActiveXModulesFolder(), "C:\\Second\\Hoxa\\HoxaActiveX\\modules");
}

}  // namespace
