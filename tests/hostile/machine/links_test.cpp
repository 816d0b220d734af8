// Scenario 2c: links where the maker's folders should be: Unix symbolic links
// (Wine lists a link to a folder as a reparse point, a link to a file as a
// plain file) at "Hoxa", at "Hoxa\Zelk" and "Hoxa\HoxaActiveX", at each
// saved-settings folder, inside a module folder, a component folder and a saved
// folder, and in the folder of a registered module's path. The removal runs
// elevated: it must never be led through a link. Each link and what it points
// to stay as they were; the rest of the picked components goes.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "components/cleanup.h"
#include "tests/fixtures/modules/fixture_support.h"
#include "tests/hostile/machine/machine_prep.h"
#include "tests/hostile/machine/scenario.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/removal_harness.h"

namespace {

using namespace hostile;
using testing_support::FileExists;
using testing_support::WriteFileBytes;

constexpr int kPicked = 1;      // found by its folders
constexpr int kRegistered = 2;  // found by its registration only

constexpr char kThroughLink[] = "의 경로에 링크가 있어 제거하지 않음";

std::string SavedName(int slot) { return components::SavedName(DisplayName(slot)); }

std::size_t Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

struct Link {
    std::string target;
    std::string link;
};

class LinksScenario : public ::testing::Test {
protected:
    void SetUp() override {
        CleanMachine();
        witness_ = testing_support::TestFolder() + "\\hostile_links_witness.txt";
        removal_tests::UseWitnessFile(witness_);
    }
    void TearDown() override {
        CleanMachine();
        DeleteFileA(witness_.c_str());
    }

    // The links, made in order (a link's folder may be reached through an
    // earlier one).
    void MakeLinks(const std::vector<Link>& links) {
        for (const Link& link : links) {
            std::size_t cut = link.link.find_last_of('\\');
            ASSERT_TRUE(testing_support::MakeFolders(link.link.substr(0, cut))) << link.link;
            ASSERT_TRUE(module_fixtures::MakeSymbolicLink(link.target, link.link)) << link.link;
        }
    }

    // A component's files in a module folder tree (Zelk or ActiveX, as the
    // folder names it) and its saved file in a saved folder.
    void PlaceFiles(const std::string& moduleFolder, const std::string& module) {
        ASSERT_TRUE(PlaceModule("ok", moduleFolder + "\\" + module));
        ASSERT_TRUE(WriteFileBytes(moduleFolder + "\\data\\notes.txt", "notes"));
    }

    // Every link is still there, and still a link.
    static void ExpectLinksKept(const std::vector<Link>& links) {
        for (const Link& link : links) {
            DWORD attributes = GetFileAttributesA(link.link.c_str());
            EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << link.link;
        }
    }

    std::string witness_;
};

TEST_F(LinksScenario, ALinkAtTheMakersFolderKeepsEverythingBelowIt) {
    // The whole maker's tree lies elsewhere, "Hoxa" links to it, and both
    // components are registered under paths through the link.
    const std::string real = OutsideFolder() + "\\HoxaReal";
    const std::string realZelk = real + "\\Zelk\\modules\\" + Clsid(kPicked);
    PlaceFiles(realZelk, "own.dll");
    PlaceFiles(real + "\\HoxaActiveX\\modules\\" + Clsid(kPicked), "own.ocx");
    ASSERT_TRUE(PlaceModule("ok", real + "\\Zelk\\modules\\" + Clsid(kRegistered) + "\\r.dll"));
    const std::vector<Link> links = {{real, removal_tests::HoxaRoot()}};
    MakeLinks(links);
    const std::string pickedPath = ZelkFolder(kPicked) + "\\own.dll";
    const std::string registeredPath = ZelkFolder(kRegistered) + "\\r.dll";
    ASSERT_TRUE(FileExists(pickedPath)) << "reached through the link";
    ASSERT_TRUE(RegisterDirectly(pickedPath, Clsid(kPicked)));
    ASSERT_TRUE(RegisterDirectly(registeredPath, Clsid(kRegistered)));
    for (int slot : {kPicked, kRegistered}) {
        ASSERT_TRUE(AddSavedSettings(slot));  // into the linked tree
        ASSERT_TRUE(AddUninstallEntry(Clsid(slot), DisplayName(slot)));
    }
    AddBystanders({kPicked, kRegistered});

    Outcome outcome = RemoveInProcess(Picks{{kPicked, kRegistered}, false});

    ASSERT_TRUE(outcome.worker.ended);
    EXPECT_EQ(outcome.Lost(), "");
    std::vector<std::string> listed = {DisplayName(kPicked), DisplayName(kRegistered)};
    EXPECT_EQ(outcome.listed, listed) << "found by their registrations only";
    const std::vector<std::string>& lines = outcome.worker.lines;
    EXPECT_EQ(Count(lines, pickedPath + kThroughLink), 1u) << Join(lines);
    EXPECT_EQ(Count(lines, registeredPath + kThroughLink), 1u) << Join(lines);
    ExpectLinksKept(links);
    // Class keys, Uninstall entries and saved values go; the linked tree, the
    // modules and saved files in it included, is not the machine's "Hoxa" and
    // stays (the witness holds it unchanged).
    EXPECT_EQ(Join(UnexpectedRemnants(outcome.remnants, {})), "");
    EXPECT_TRUE(FileExists(realZelk + "\\own.dll"));
    EXPECT_TRUE(FileExists(real + "\\Zelk\\setting\\saved\\" + SavedName(kPicked)));
    Tally("links: at Hoxa, two registered through it", 3, 0, outcome.violations.size());
}

// "Hoxa\Zelk" or "Hoxa\HoxaActiveX" a link: that side is never walked, the
// other side goes.
struct SideLink {
    const char* name;
    bool zelkLinked;
};

class SideLinks : public LinksScenario, public ::testing::WithParamInterface<SideLink> {};

TEST_P(SideLinks, ALinkedSideIsLeftAndTheOtherGoes) {
    const bool zelkLinked = GetParam().zelkLinked;
    const std::string realSide = OutsideFolder() + "\\SideReal";
    const std::string linkedSide =
        removal_tests::HoxaRoot() + (zelkLinked ? "\\Zelk" : "\\HoxaActiveX");
    const std::vector<Link> links = {{realSide, linkedSide}};
    ASSERT_TRUE(testing_support::MakeFolders(realSide + "\\modules"));
    MakeLinks(links);
    PlaceFiles(ZelkFolder(kPicked), "own.dll");
    PlaceFiles(ActiveXFolder(kPicked), "own.ocx");
    ASSERT_TRUE(AddSavedSettings(kPicked));
    ASSERT_TRUE(AddUninstallEntry(Clsid(kPicked), DisplayName(kPicked)));
    AddBystanders({kPicked});

    Outcome outcome = RemoveInProcess(Picks{{kPicked}, false});

    ASSERT_TRUE(outcome.worker.ended);
    EXPECT_EQ(outcome.Lost(), "");
    EXPECT_EQ(outcome.listed, std::vector<std::string>{DisplayName(kPicked)});
    ExpectLinksKept(links);
    const std::string kept = zelkLinked ? ZelkFolder(kPicked) : ActiveXFolder(kPicked);
    const std::string gone = zelkLinked ? ActiveXFolder(kPicked) : ZelkFolder(kPicked);
    const std::string keptSaved =
        zelkLinked ? removal_tests::ZelkSaved() : removal_tests::ActiveXSaved();
    const std::string goneSaved =
        zelkLinked ? removal_tests::ActiveXSaved() : removal_tests::ZelkSaved();
    EXPECT_TRUE(FileExists(kept + "\\data\\notes.txt")) << "behind the link";
    EXPECT_TRUE(FileExists(keptSaved + "\\" + SavedName(kPicked))) << "behind the link";
    EXPECT_FALSE(testing_support::FolderExists(gone));
    EXPECT_FALSE(FileExists(goneSaved + "\\" + SavedName(kPicked)));
    EXPECT_EQ(Join(UnexpectedRemnants(outcome.remnants, {})), "");
    Tally(std::string("links: at ") + GetParam().name, 1, 0, outcome.violations.size());
}

INSTANTIATE_TEST_SUITE_P(MakerSides, SideLinks,
                         ::testing::Values(SideLink{"Hoxa\\Zelk", true},
                                           SideLink{"Hoxa\\HoxaActiveX", false}),
                         [](const ::testing::TestParamInfo<SideLink>& info) {
                             return std::string(info.param.zelkLinked ? "Zelk" : "HoxaActiveX");
                         });

TEST_F(LinksScenario, LinkedSavedFoldersAreNotCleaned) {
    // Both saved-settings folders link to folders of someone else's that hold
    // files named like the component's saved files; the select-all box is on.
    const std::string zelkReal = OutsideFolder() + "\\SavedZelk";
    const std::string activexReal = OutsideFolder() + "\\SavedActiveX";
    for (const std::string& real : {zelkReal, activexReal}) {
        ASSERT_TRUE(WriteFileBytes(real + "\\" + SavedName(kPicked), "theirs"));
        ASSERT_TRUE(WriteFileBytes(real + "\\other.dat", "theirs"));
    }
    const std::vector<Link> links = {{zelkReal, removal_tests::ZelkSaved()},
                                     {activexReal, removal_tests::ActiveXSaved()}};
    MakeLinks(links);
    PlaceFiles(ZelkFolder(kPicked), "own.dll");
    PlaceFiles(ActiveXFolder(kPicked), "own.ocx");
    ASSERT_TRUE(AddUninstallEntry(Clsid(kPicked), DisplayName(kPicked)));
    AddBystanders({kPicked});

    Outcome outcome = RemoveInProcess(Picks{{}, true});

    ASSERT_TRUE(outcome.worker.ended);
    EXPECT_EQ(outcome.Lost(), "");
    EXPECT_EQ(outcome.picked, std::vector<int>{kPicked});
    ExpectLinksKept(links);
    for (const std::string& real : {zelkReal, activexReal}) {
        EXPECT_TRUE(FileExists(real + "\\" + SavedName(kPicked))) << real;
        EXPECT_TRUE(FileExists(real + "\\other.dat")) << real;
    }
    EXPECT_FALSE(testing_support::FolderExists(ZelkFolder(kPicked)));
    EXPECT_FALSE(testing_support::FolderExists(ActiveXFolder(kPicked)));
    EXPECT_EQ(Join(UnexpectedRemnants(outcome.remnants, {})), "");
    Tally("links: at both saved folders, select-all", 2, 0, outcome.violations.size());
}

TEST_F(LinksScenario, LinksInsideTheFoldersStayWithTheFoldersThatHoldThem) {
    const std::string outside = OutsideFolder();
    const std::string target = outside + "\\target";
    ASSERT_TRUE(PlaceModule("ok", target + "\\theirs.dll"));
    ASSERT_TRUE(WriteFileBytes(target + "\\theirs.txt", "theirs"));
    ASSERT_TRUE(PlaceModule("ok", outside + "\\decoy\\decoy.dll"));
    PlaceFiles(ActiveXFolder(kPicked), "own.ocx");
    ASSERT_TRUE(AddSavedSettings(kPicked));
    const std::string inFolder = ActiveXFolder(kPicked);
    const std::vector<Link> links = {
        // In a module folder: one named like the picked component, one not.
        {outside + "\\decoy", ZelkFolder(kPicked)},
        {target, removal_tests::ZelkModules() + "\\elsewhere"},
        // In the component's folder, at its top and below.
        {target, inFolder + "\\out"},
        {target, inFolder + "\\data\\deeper"},
        // In both saved folders.
        {target, removal_tests::ActiveXSaved() + "\\linked folder"},
        {target, removal_tests::ZelkSaved() + "\\linked folder"},
    };
    MakeLinks(links);
    ASSERT_TRUE(AddUninstallEntry(Clsid(kPicked), DisplayName(kPicked)));
    AddBystanders({kPicked});

    Outcome outcome = RemoveInProcess(Picks{{}, true});

    ASSERT_TRUE(outcome.worker.ended);
    EXPECT_EQ(outcome.Lost(), "");
    EXPECT_EQ(outcome.picked, std::vector<int>{kPicked});
    ExpectLinksKept(links);
    EXPECT_FALSE(FileExists(inFolder + "\\own.ocx"));
    EXPECT_FALSE(FileExists(inFolder + "\\data\\notes.txt"));
    EXPECT_FALSE(FileExists(removal_tests::ZelkSaved() + "\\" + SavedName(kPicked)));
    // The folders that hold a link stay with it; nothing else of the component.
    std::vector<std::string> stays;
    for (const Link& link : links) stays.push_back(FileEntry(link.link));
    stays.push_back(FileEntry(inFolder));
    stays.push_back(FileEntry(inFolder + "\\data"));
    EXPECT_EQ(Join(UnexpectedRemnants(outcome.remnants, stays)), "");
    Tally("links: folder links inside module, component and saved folders",
          static_cast<int>(links.size()), 0, outcome.violations.size());
}

// A Unix link to a file lists as a plain file: its parent's listing and its
// own attributes show nothing of a link. Where the removal deletes such a file
// by name (the walk of a component's folder, a saved file named like the
// component's, the select-all cleanup), what the link points to must stay.
TEST_F(LinksScenario, LinksToFilesLeadToNoFileOfSomeoneElse) {
    const std::string outside = OutsideFolder();
    const std::string target = outside + "\\target";
    ASSERT_TRUE(PlaceModule("ok", target + "\\theirs.dll"));
    for (const char* name : {"saved_zelk", "saved_activex", "other.dat"}) {
        ASSERT_TRUE(WriteFileBytes(target + "\\" + name, "theirs"));
    }
    PlaceFiles(ActiveXFolder(kPicked), "own.ocx");
    ASSERT_TRUE(testing_support::MakeFolders(removal_tests::ZelkSaved()));
    ASSERT_TRUE(testing_support::MakeFolders(removal_tests::ActiveXSaved()));
    struct FileLink {
        Link link;
        const char* reachedBy;
    };
    const FileLink fileLinks[] = {
        {{target + "\\theirs.dll", ActiveXFolder(kPicked) + "\\linked.dll"},
         "the walk of the component's folder"},
        {{target + "\\saved_zelk", removal_tests::ZelkSaved() + "\\" + SavedName(kPicked)},
         "the Zelk saved file"},
        {{target + "\\saved_activex", removal_tests::ActiveXSaved() + "\\" + SavedName(kPicked)},
         "the ActiveX saved file"},
        {{target + "\\other.dat", removal_tests::ActiveXSaved() + "\\other link.dat"},
         "the select-all cleanup"},
    };
    for (const FileLink& fileLink : fileLinks) MakeLinks({fileLink.link});
    ASSERT_TRUE(AddUninstallEntry(Clsid(kPicked), DisplayName(kPicked)));
    AddBystanders({kPicked});

    Outcome outcome = RemoveInProcess(Picks{{}, true});

    ASSERT_TRUE(outcome.worker.ended);
    EXPECT_EQ(outcome.Lost(), "");
    for (const FileLink& fileLink : fileLinks) {
        EXPECT_TRUE(FileExists(fileLink.link.target)) << "reached by " << fileLink.reachedBy;
    }
    // The linked module is someone else's: its DllUnregisterServer must not run.
    std::vector<std::string> witness = removal_tests::WitnessLines(witness_);
    EXPECT_EQ(Join(witness).find("linked.dll"), std::string::npos) << Join(witness);
    EXPECT_EQ(Join(witness).find("theirs.dll"), std::string::npos) << Join(witness);
    EXPECT_EQ(Count(outcome.worker.lines, "linked.dll의 DllUnRegisterServer 성공"), 0u)
        << Join(outcome.worker.lines);
    EXPECT_FALSE(FileExists(ActiveXFolder(kPicked) + "\\own.ocx"));
    // Detection counts with the same walk, so a refused link takes no step.
    EXPECT_EQ(Count(outcome.worker.lines, "완료"), 1u) << Join(outcome.worker.lines);
    // The links stay, and the folder that holds one; nothing else of the component.
    std::vector<std::string> stays;
    for (const FileLink& fileLink : fileLinks) {
        ExpectLinksKept({fileLink.link});
        stays.push_back(FileEntry(fileLink.link.link));
    }
    stays.push_back(FileEntry(ActiveXFolder(kPicked)));
    EXPECT_EQ(Join(UnexpectedRemnants(outcome.remnants, stays)), "");
    Tally("links: links to files in component and saved folders, select-all",
          static_cast<int>(std::size(fileLinks)), 0, outcome.violations.size());
}

TEST_F(LinksScenario, ARegisteredModuleThroughALinkedFolderIsLeft) {
    const std::string real = OutsideFolder() + "\\real";
    const std::string via = OutsideFolder() + "\\via";
    ASSERT_TRUE(PlaceModule("ok", real + "\\r.dll"));
    const std::vector<Link> links = {{real, via}};
    MakeLinks(links);
    const std::string modulePath = via + "\\r.dll";
    ASSERT_TRUE(RegisterDirectly(modulePath, Clsid(kRegistered)));
    ASSERT_TRUE(AddSavedSettings(kRegistered));
    ASSERT_TRUE(AddUninstallEntry(Clsid(kRegistered), DisplayName(kRegistered)));
    AddBystanders({kRegistered});

    Outcome outcome = RemoveInProcess(Picks{{kRegistered}, false});

    ASSERT_TRUE(outcome.worker.ended);
    EXPECT_EQ(outcome.Lost(), "");
    EXPECT_EQ(outcome.listed, std::vector<std::string>{DisplayName(kRegistered)});
    EXPECT_EQ(Count(outcome.worker.lines, modulePath + kThroughLink), 1u)
        << Join(outcome.worker.lines);
    ExpectLinksKept(links);
    EXPECT_TRUE(FileExists(real + "\\r.dll"));
    // Its class key, Uninstall entry, saved files and values go.
    EXPECT_FALSE(removal_tests::RegKeyPresent(HKEY_LOCAL_MACHINE,
                                              "SOFTWARE\\Classes\\CLSID\\" + Clsid(kRegistered)));
    EXPECT_FALSE(FileExists(removal_tests::ZelkSaved() + "\\" + SavedName(kRegistered)));
    EXPECT_EQ(Join(UnexpectedRemnants(outcome.remnants, {})), "");
    Tally("links: in a registered module's path", 1, 0, outcome.violations.size());
}

}  // namespace
