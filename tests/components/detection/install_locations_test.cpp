// The Program Files root and the maker's folders: the system's own folder,
// whatever %ProgramFiles% says, and folders held only when no part from "Hoxa"
// down is a link.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "components/install_locations.h"
#include "tests/fixtures/modules/fixture_support.h"
#include "tests/support/files.h"
#include "win/code_page_text.h"

namespace {

using components::GetActiveXModulesFolder;
using components::GetZelkModulesFolder;
using components::HoldMakerFolder;
using components::MakerFolder;
using components::MakerFolderPath;
using components::ProgramFilesRoot;

std::wstring Wide(const std::string& text) { return win::WidenText(text).value(); }

// %ProgramFiles% as Wine gave it to this 32-bit process when it started, put
// back after each case: the system's folder for a 32-bit program.
class ProgramFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char buffer[1024];
        DWORD length = GetEnvironmentVariableA("ProgramFiles", buffer, sizeof buffer);
        ASSERT_GT(length, 0u);
        ASSERT_LT(length, sizeof buffer);
        started_ = std::string(buffer, length);
        ASSERT_EQ(started_, "C:\\Program Files (x86)");
    }
    void TearDown() override {
        SetEnvironmentVariableA("ProgramFiles", started_.c_str());
        for (const std::string& link : links_) module_fixtures::RemoveSymbolicLink(link);
        module_fixtures::RemoveTreeFromUnixSide(started_ + "\\Hoxa");
        module_fixtures::RemoveTreeFromUnixSide("C:\\HoxaInstallLocationsTest");
    }

    void Link(const std::string& target, const std::string& link) {
        ASSERT_TRUE(module_fixtures::MakeSymbolicLink(target, link)) << link;
        links_.push_back(link);
    }

    std::string started_;
    std::vector<std::string> links_;
};

TEST_F(ProgramFiles, TheRootIsTheSystemsFolderWhateverTheVariableSays) {
    const std::optional<std::string> values[] = {
        std::nullopt,  // not defined: once the "c:" of drive C:'s own root
        std::string(),
        std::string("C:\\Planted"),
        std::string("Program Files"),
        "C:\\" + std::string(300, 'p'),
    };
    const std::wstring root = Wide(started_);
    for (const std::optional<std::string>& value : values) {
        SCOPED_TRACE(value ? "\"" + *value + "\"" : "undefined");
        ASSERT_TRUE(SetEnvironmentVariableA("ProgramFiles", value ? value->c_str() : nullptr));
        EXPECT_EQ(ProgramFilesRoot(), root);
        EXPECT_EQ(GetZelkModulesFolder(), root + L"\\Hoxa\\Zelk\\modules");
        EXPECT_EQ(GetActiveXModulesFolder(), root + L"\\Hoxa\\HoxaActiveX\\modules");
        EXPECT_EQ(MakerFolderPath(MakerFolder::kZelkSaved), root + L"\\Hoxa\\Zelk\\setting\\saved");
        EXPECT_EQ(MakerFolderPath(MakerFolder::kActiveXSaved),
                  root + L"\\Hoxa\\HoxaActiveX\\setting\\saved");
    }
}

TEST_F(ProgramFiles, AMakerFolderIsHeldOnlyWhenNoPartFromHoxaDownIsALink) {
    const std::string hoxa = started_ + "\\Hoxa";
    const std::string elsewhere = "C:\\HoxaInstallLocationsTest";
    const struct {
        const char* name;
        std::string link;  // made a link to a copy of what it stands for; empty: none
        bool zelkModulesHeld;
        bool activexSavedHeld;
    } cases[] = {
        {"plain folders", "", true, true},
        {"Hoxa a link", hoxa, false, false},
        {"Zelk a link", hoxa + "\\Zelk", false, true},
        {"Zelk modules a link", hoxa + "\\Zelk\\modules", false, true},
        {"HoxaActiveX a link", hoxa + "\\HoxaActiveX", true, false},
        {"ActiveX setting a link", hoxa + "\\HoxaActiveX\\setting", true, false},
        {"ActiveX saved a link", hoxa + "\\HoxaActiveX\\setting\\saved", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        module_fixtures::RemoveTreeFromUnixSide(hoxa);
        module_fixtures::RemoveTreeFromUnixSide(elsewhere);
        ASSERT_TRUE(testing_support::MakeFolders(hoxa + "\\Zelk\\modules"));
        ASSERT_TRUE(testing_support::MakeFolders(hoxa + "\\HoxaActiveX\\setting\\saved"));
        if (!c.link.empty()) {
            // The link leads to a folder tree just like the one it replaces.
            std::string target = elsewhere + "\\target";
            ASSERT_TRUE(testing_support::MakeFolders(target + "\\Zelk\\modules"));
            ASSERT_TRUE(testing_support::MakeFolders(target + "\\HoxaActiveX\\setting\\saved"));
            ASSERT_TRUE(testing_support::MakeFolders(target + "\\modules"));
            ASSERT_TRUE(testing_support::MakeFolders(target + "\\setting\\saved"));
            ASSERT_TRUE(testing_support::MakeFolders(target + "\\saved"));
            module_fixtures::RemoveTreeFromUnixSide(c.link);
            Link(target, c.link);
        }
        win::HeldFolderChain zelk = HoldMakerFolder(MakerFolder::kZelkModules);
        win::HeldFolderChain saved = HoldMakerFolder(MakerFolder::kActiveXSaved);
        EXPECT_EQ(static_cast<bool>(zelk), c.zelkModulesHeld);
        EXPECT_EQ(static_cast<bool>(saved), c.activexSavedHeld);
        if (zelk) {
            EXPECT_EQ(zelk.Path(), GetZelkModulesFolder());
        }
        EXPECT_EQ(zelk.RefusedAsLink(), !c.zelkModulesHeld);
        for (const std::string& link : links_) module_fixtures::RemoveSymbolicLink(link);
        links_.clear();
    }
}

TEST_F(ProgramFiles, AMissingFolderIsNotHeldAndIsNoLink) {
    module_fixtures::RemoveTreeFromUnixSide(started_ + "\\Hoxa");
    ASSERT_TRUE(testing_support::MakeFolders(started_ + "\\Hoxa\\Zelk"));
    win::HeldFolderChain zelk = HoldMakerFolder(MakerFolder::kZelkModules);
    EXPECT_FALSE(zelk);
    EXPECT_FALSE(zelk.RefusedAsLink());
}

// While the folders are held nobody can rename one and put a link in its
// place; once they are let go, the rename goes through.
TEST_F(ProgramFiles, AHeldFolderCannotBeRenamedAway) {
    const std::string zelk = started_ + "\\Hoxa\\Zelk";
    ASSERT_TRUE(testing_support::MakeFolders(zelk + "\\modules"));
    const std::string moved = started_ + "\\Hoxa\\Moved";
    {
        win::HeldFolderChain held = HoldMakerFolder(MakerFolder::kZelkModules);
        ASSERT_TRUE(held);
        EXPECT_FALSE(MoveFileA(zelk.c_str(), moved.c_str()));
        EXPECT_FALSE(MoveFileA((zelk + "\\modules").c_str(), (zelk + "\\other").c_str()));
        EXPECT_TRUE(testing_support::FolderExists(zelk + "\\modules"));
    }
    EXPECT_TRUE(MoveFileA(zelk.c_str(), moved.c_str()));
}

// The machine's own record of the folder (its 32-bit view for this 32-bit
// program), put back when the case ends.
class ProgramFilesRecord {
public:
    ProgramFilesRecord() {
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key_);
        char buffer[MAX_PATH] = {};
        DWORD size = sizeof buffer - 1;
        had_ = key_ != nullptr &&
               RegQueryValueExA(key_, kValue, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer),
                                &size) == ERROR_SUCCESS;
        saved_ = buffer;
    }
    ~ProgramFilesRecord() {
        if (key_ == nullptr) return;
        if (had_) Set(saved_);
        RegCloseKey(key_);
    }
    bool Valid() const { return had_; }
    bool Set(const std::string& value) {
        return RegSetValueExA(key_, kValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                              static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
    }

private:
    static constexpr const char* kKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    static constexpr const char* kValue = "ProgramFilesDir";
    HKEY key_ = nullptr;
    bool had_ = false;
    std::string saved_;
};

// Without a folder the system names for certain there is no root, and no
// fallback such as drive C:'s own "Hoxa", which any user may create.
TEST_F(ProgramFiles, WithoutAFolderTheSystemNamesNothingIsLookedFor) {
    ASSERT_TRUE(testing_support::MakeFolders("C:\\Hoxa\\Zelk\\modules"));
    ProgramFilesRecord record;
    ASSERT_TRUE(record.Valid());
    for (const char* value : {"C:\\HoxaInstallLocationsTest\\missing", "Program Files"}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(record.Set(value));
        EXPECT_EQ(ProgramFilesRoot(), L"");
        EXPECT_EQ(GetZelkModulesFolder(), L"");
        EXPECT_FALSE(HoldMakerFolder(MakerFolder::kZelkModules));
    }
    ASSERT_TRUE(record.Set(started_));
    EXPECT_EQ(ProgramFilesRoot(), Wide(started_));
    module_fixtures::RemoveTreeFromUnixSide("C:\\Hoxa");
}

}  // namespace
