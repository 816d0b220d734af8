// Detection of what is left of components, as the selection page runs it, on
// the real (Wine) registry and file system: what it must not list as a
// remnant entry, the other products' entries beside the maker's, what a
// removal could not take, and a component the other steps already listed.
// (What it lists, and the removal of it, is in tests/components/removal.)
#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include "components/catalogue.h"
#include "tests/fixtures/modules/fixture_support.h"
#include "tests/support/files.h"
#include "tests/support/page_picks.h"
#include "tests/support/paths.h"
#include "tests/support/removal_harness.h"

namespace {

using namespace removal_tests;
using testing_support::FileExists;
using testing_support::FolderExists;
using testing_support::MakeFolders;
using testing_support::WriteFileBytes;

using Lines = std::vector<std::string>;

const std::string kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const std::string kSavedKey = "Software\\AppDataLow\\Software\\Hoxa\\HoxaActiveX\\saved";
const std::string kRecordKey = "SOFTWARE\\Hoxa\\HoxaActiveX\\RemovalUnderWay";
// Another product's class, beside the maker's.
const std::string kStrangerClsid = "{0D15EA5E-0000-4000-8000-00000000C1A5}";

const components::ComponentRecord& Slot(int slot) { return components::TheCatalogue()[slot]; }
const std::string& Clsid(int slot) { return Slot(slot).clsid; }
const std::string& Name(int slot) { return Slot(slot).displayName; }
std::string SavedName(int slot) {
    std::string name = Name(slot);
    for (char& c : name) {
        if (c == ' ') c = '_';
    }
    return name;
}

std::string Lowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

class RemnantDetection : public ::testing::Test {
protected:
    void SetUp() override { CleanMachine(); }
    void TearDown() override { CleanMachine(); }

    void CleanMachine() {
        // A link to a file is listed as a plain file, and one left dangling not
        // at all: the links go by name before the folders they are in.
        for (const std::string& link : links_) {
            EXPECT_TRUE(module_fixtures::RemoveSymbolicLink(link)) << link;
        }
        links_.clear();
        RemoveTestState();
        ResetComponentState();
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, ("SOFTWARE\\Classes\\CLSID\\" + kStrangerClsid).c_str());
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, (kUninstall + kStrangerClsid).c_str());
    }

    void Link(const std::string& target, const std::string& link) {
        ASSERT_TRUE(module_fixtures::MakeSymbolicLink(target, link)) << link;
        links_.push_back(link);
    }

    static std::string ZelkFolder(int slot) { return ZelkModules() + "\\" + Clsid(slot); }
    static std::string ActiveXFolder(int slot) { return ActiveXModules() + "\\" + Clsid(slot); }

    std::vector<std::string> links_;
};

TEST_F(RemnantDetection, OtherProductsEntriesListNothing) {
    const std::string strangerModule = HoxaRoot() + "\\Stranger\\stranger.dll";
    ASSERT_TRUE(CopyFixture("fixture_module_no_version.dll", strangerModule));
    for (const std::string& modules : {ZelkModules(), ActiveXModules()}) {
        ASSERT_TRUE(MakeFolders(modules + "\\" + kStrangerClsid + "\\empty"));
        ASSERT_TRUE(MakeFolders(modules + "\\Common"));
    }
    // The maker's class identifier in another letter case names another folder.
    ASSERT_TRUE(MakeFolders(ActiveXModules() + "\\" + Lowered(Clsid(5))));
    ASSERT_NE(Lowered(Clsid(5)), Clsid(5));
    ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, kUninstall + kStrangerClsid, "DisplayName", "x"));
    ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE,
                             "SOFTWARE\\Classes\\CLSID\\" + kStrangerClsid + "\\InprocServer32", "",
                             strangerModule));
    for (const std::string& saved : {ZelkSaved(), ActiveXSaved()}) {
        ASSERT_TRUE(WriteFileBytes(saved + "\\Other_product", "saved"));
    }
    ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kSavedKey, "Other_product", "1"));
    ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kSavedKey, "Other_product_expirecheck", "1"));
    ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, kRecordKey + "\\" + kStrangerClsid, "Module 1",
                             strangerModule));

    EXPECT_EQ(DetectLikeTheSelectionPage(), Lines{});
    for (const components::ComponentRecord& record : components::TheCatalogue()) {
        EXPECT_EQ(record.remnantCount, 0) << record.index;
    }
}

// Listed, they would be offered at every start and never go.
TEST_F(RemnantDetection, WhatARemovalCannotTakeIsNotListed) {
    const std::string elsewhere = HoxaRoot() + "\\Elsewhere";
    ASSERT_TRUE(MakeFolders(elsewhere + "\\empty"));
    ASSERT_TRUE(WriteFileBytes(elsewhere + "\\settings", "not the maker's"));
    ASSERT_TRUE(MakeFolders(ZelkModules()));
    Link(elsewhere + "\\empty", ZelkFolder(0));
    ASSERT_TRUE(MakeFolders(ActiveXFolder(1) + "\\sub"));
    Link(elsewhere + "\\empty", ActiveXFolder(1) + "\\sub\\linked");
    ASSERT_TRUE(MakeFolders(ZelkSaved()));
    Link(elsewhere + "\\settings", ZelkSaved() + "\\" + SavedName(2));
    // Already scheduled for deletion at the next restart.
    ASSERT_TRUE(MakeFolders(ActiveXFolder(4)));
    ASSERT_TRUE(MoveFileExA(ActiveXFolder(4).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
    ASSERT_TRUE(FolderExists(ZelkFolder(0)));
    ASSERT_TRUE(FileExists(ZelkSaved() + "\\" + SavedName(2)));

    EXPECT_EQ(DetectLikeTheSelectionPage(), Lines{});
    EXPECT_TRUE(FileExists(elsewhere + "\\settings"));
    EXPECT_TRUE(FolderExists(elsewhere + "\\empty"));
}

TEST_F(RemnantDetection, AComponentListedByItsModulesIsNotListedAgain) {
    ASSERT_TRUE(WriteFileBytes(ZelkFolder(2) + "\\upload.ocx", "module"));
    ASSERT_TRUE(WriteFileBytes(ZelkSaved() + "\\" + SavedName(2), "saved"));
    ASSERT_TRUE(WriteFileBytes(ActiveXFolder(6) + "\\messenger.dll", "module"));
    ASSERT_TRUE(MakeFolders(ZelkFolder(6) + "\\empty"));
    const std::string player = HoxaRoot() + "\\Player\\player.dll";
    ASSERT_TRUE(CopyFixture("fixture_module_ok.dll", player));
    ASSERT_TRUE(module_fixtures::RegisterModule(player, Clsid(8)));
    for (int slot : {2, 6, 8}) {
        ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, kUninstall + Clsid(slot), "DisplayName", "x"));
    }

    EXPECT_EQ(DetectLikeTheSelectionPage(), (Lines{Name(2), Name(6), Name(8)}));
    for (int slot : {2, 6, 8}) EXPECT_EQ(Slot(slot).remnantCount, 0) << slot;
}

}  // namespace
