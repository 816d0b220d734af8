// The program started by a launcher whose environment names another folder as
// the program files folder (ProgramFiles and its companions), as any program
// of the user may arrange: an elevated process takes its environment from the
// user's profile. That folder holds the maker's folders with components of
// its own and copies of the real one's files. The program looks only in the
// system's own program files folder: it lists the component installed there
// and none of the planted ones, and its removal of everything takes the real
// component and leaves the planted folder byte for byte as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/fixtures/modules/fixture_support.h"
#include "tests/program/end_to_end/installed_set.h"
#include "tests/program/end_to_end/wizard_process.h"
#include "tests/program/end_to_end/wizard_steps.h"
#include "tests/support/desktop.h"
#include "tests/support/files.h"
#include "tests/support/launched_process.h"
#include "tests/support/paths.h"
#include "tests/support/removal_harness.h"
#include "win/unique_handle.h"

namespace {

using e2e::DemoComponent;
using e2e::Page;
using installed_set::Component;

constexpr char kPlantedRoot[] = "C:\\HoxaPlantedRoot";
constexpr char kPlantedCommon[] = "C:\\HoxaPlantedRoot\\Common Files";

// Every variable a 32-bit process on 64-bit Windows may take its program files
// folders from, all pointing at the planted folder.
const std::vector<std::pair<std::string, std::string>> kPlantedVariables = {
    {"ProgramFiles", kPlantedRoot},
    {"ProgramFiles(x86)", kPlantedRoot},
    {"ProgramW6432", kPlantedRoot},
    {"CommonProgramFiles", kPlantedCommon},
    {"CommonProgramFiles(x86)", kPlantedCommon},
    {"CommonProgramW6432", kPlantedCommon},
};

// What a child started with that environment prints of it.
constexpr char kProbeCommand[] =
    "cmd.exe /c echo [%ProgramFiles%] [%ProgramFiles(x86)%] [%CommonProgramFiles%]";
const std::string kProbeExpected =
    std::string("[") + kPlantedRoot + "] [" + kPlantedRoot + "] [" + kPlantedCommon + "]";

// The component installed in the system's program files folder, and the
// components found only in the planted one (in both module folders; in the
// ActiveX one only).
constexpr int kRealSlot = 0;
const std::vector<int> kPlantedOnlySlots = {3, 17};

// A path of the installed set (below %ProgramFiles% of this process, which
// the launcher leaves alone) at the same place below the planted folder.
std::string Planted(const std::string& path) {
    return kPlantedRoot + path.substr(testing_support::ProgramFilesFolder().size());
}

class PlantedRootRun : public ::testing::Test {
protected:
    void SetUp() override {
        installed_set::RemoveAll();
        testing_support::RemoveTree(kPlantedRoot);
        ASSERT_FALSE(testing_support::FolderExists(kPlantedRoot));
        ASSERT_NE(testing_support::ProgramFilesFolder(), kPlantedRoot);
        witness_ = testing_support::TestFolder() + "\\e2e_planted_root_witness.txt";
        removal_tests::UseWitnessFile(witness_);
        // Taken after the witness variable is set, so the program's modules see it too.
        environment_ = testing_support::EnvironmentBlockWith(kPlantedVariables);
        launch_.environment = environment_.c_str();
    }

    void TearDown() override {
        installed_set::RemoveAll();
        testing_support::RemoveTree(kPlantedRoot);
        DeleteFileA(witness_.c_str());
    }

    // The maker's folders below the planted folder: each planted-only
    // component and the real one as their installers would have left them
    // there (module fixtures, other files, saved files in both saved folders;
    // nothing registered), and the shared saved files.
    void PlantMakerFolders() {
        std::vector<const Component*> planted = {&DemoComponent(kRealSlot)};
        for (int slot : kPlantedOnlySlots) planted.push_back(&DemoComponent(slot));
        for (const Component* component : planted) {
            for (const std::string& folder : installed_set::ComponentFolders(*component)) {
                const std::string module = Planted(folder) + "\\" + component->module;
                ASSERT_TRUE(testing_support::MakeFolders(Planted(folder)));
                ASSERT_TRUE(CopyFileA(module_fixtures::ModulePath(component->variant).c_str(),
                                      module.c_str(), FALSE))
                    << module;
                for (const std::string& file : component->otherFiles) {
                    ASSERT_TRUE(testing_support::WriteFileBytes(Planted(folder) + "\\" + file,
                                                                "planted " + file));
                }
            }
            const std::string saved = installed_set::SavedName(*component);
            for (const std::string& savedFolder :
                 {installed_set::ZelkSaved(), installed_set::ActiveXSaved()}) {
                ASSERT_TRUE(testing_support::WriteFileBytes(Planted(savedFolder) + "\\" + saved,
                                                            "planted " + saved));
            }
        }
        for (const std::string& shared :
             {installed_set::SharedZelkFile(), installed_set::SharedActiveXFile()}) {
            ASSERT_TRUE(testing_support::WriteFileBytes(Planted(shared), "planted shared"));
        }
        plantedBefore_ = removal_tests::SnapshotTree(kPlantedRoot);
        ASSERT_FALSE(plantedBefore_.empty());
    }

    // The probe started as the program is: what it prints of the environment.
    std::string ProbeOutput() {
        const std::string path = testing_support::TestFolder() + "\\e2e_planted_root_probe.txt";
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        win::UniqueFile output(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!output.Valid()) return "(no output file)";
        testing_support::LaunchOptions probe = launch_;
        probe.flags = CREATE_NO_WINDOW;
        probe.output = output.Get();
        {
            testing_support::LaunchedProcess process(kProbeCommand, probe);
            if (!process.WaitForExit(30000)) return "(the probe did not end)";
        }
        output.Reset();
        std::string text = testing_support::ReadFileBytes(path);
        DeleteFileA(path.c_str());
        while (!text.empty() &&
               (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
            text.pop_back();
        }
        return text;
    }

    void ExpectPlantedFolderUnchanged() {
        std::map<std::string, std::string> after = removal_tests::SnapshotTree(kPlantedRoot);
        for (const auto& [path, content] : plantedBefore_) {
            auto found = after.find(path);
            EXPECT_TRUE(found != after.end() && found->second == content)
                << kPlantedRoot << "\\" << path << " was changed or removed";
        }
        for (const auto& [path, content] : after) {
            EXPECT_TRUE(plantedBefore_.count(path)) << path << " appeared in the planted folder";
        }
    }

    e2e::WizardProcess wizard_;
    std::string witness_;
    std::string environment_;
    testing_support::LaunchOptions launch_;
    std::map<std::string, std::string> plantedBefore_;
};

TEST_F(PlantedRootRun, OnlyTheRealComponentIsListedAndRemoved) {
    const Component& real = DemoComponent(kRealSlot);
    std::string failure;
    ASSERT_TRUE(installed_set::Install({real}, &failure)) << failure;
    PlantMakerFolders();
    ASSERT_EQ(ProbeOutput(), kProbeExpected) << "the planted environment reaches the child";

    ASSERT_TRUE(e2e::OpenSelectionPage(wizard_, launch_));
    EXPECT_EQ(desktop::ListItems(e2e::CheckList(wizard_)),
              std::vector<std::string>{installed_set::DisplayName(real)});
    EXPECT_TRUE(e2e::ButtonsBecome(wizard_, "back=on next=off finish=hidden,off cancel=on"));
    desktop::Screenshot(wizard_.Frame(), "selection_page_planted_root");

    // The removal of everything the page lists, shared settings and all.
    ASSERT_TRUE(desktop::Click(wizard_.Control(Page::kSelection, IDC_SELECT_ALL)));
    ASSERT_TRUE(desktop::WaitFor([&] { return e2e::EntryChecked(wizard_, 0); }));
    ASSERT_TRUE(desktop::Click(wizard_.Button(IDC_NEXT)));
    ASSERT_TRUE(wizard_.WaitForPage(Page::kFinish, 60000))
        << "on display: " << e2e::PageName(wizard_.PageOnDisplay());
    std::vector<std::string> log = e2e::LogLines(wizard_);
    ASSERT_TRUE(e2e::ClickWhenEnabled(wizard_.Button(IDC_FINISH)));
    DWORD exitCode = 1234;
    ASSERT_TRUE(wizard_.WaitForExit(20000, &exitCode)) << "Finish did not end the program";
    EXPECT_EQ(exitCode, 0u);

    installed_set::Traces traces = installed_set::TracesOf(real);
    EXPECT_TRUE(traces.AllGone()) << traces.Describe();
    installed_set::SharedTraces shared = installed_set::SharedTracesNow();
    EXPECT_TRUE(shared.zelkFile);
    EXPECT_FALSE(shared.activexFile) << "everything picked empties the real ActiveX saved folder";
    EXPECT_FALSE(shared.value);
    EXPECT_EQ(removal_tests::WitnessLines(witness_),
              std::vector<std::string>{installed_set::RegisteredModule(real)})
        << "only the real module is unregistered";
    EXPECT_EQ(std::count(log.begin(), log.end(), e2e::StartLine(real)), 2)
        << "the folder pass and the registered modules' pass\n"
        << e2e::SideBySide({}, log);
    for (int slot : kPlantedOnlySlots) {
        EXPECT_EQ(std::count(log.begin(), log.end(), e2e::StartLine(DemoComponent(slot))), 0)
            << e2e::SideBySide({}, log);
    }
    ExpectPlantedFolderUnchanged();
}

TEST_F(PlantedRootRun, PlantedComponentsAloneAreNotFound) {
    PlantMakerFolders();
    ASSERT_EQ(ProbeOutput(), kProbeExpected) << "the planted environment reaches the child";

    ASSERT_TRUE(e2e::OpenSelectionPage(wizard_, launch_));
    EXPECT_TRUE(e2e::ButtonsBecome(wizard_, "back=off next=off finish=on cancel=hidden,on"))
        << "nothing found";
    EXPECT_FALSE(IsWindowVisible(e2e::CheckList(wizard_)));
    EXPECT_TRUE(desktop::ListItems(e2e::CheckList(wizard_)).empty());
    desktop::Screenshot(wizard_.Frame(), "selection_page_planted_root_alone");

    ASSERT_TRUE(e2e::ClickWhenEnabled(wizard_.Button(IDC_FINISH)));
    EXPECT_TRUE(wizard_.WaitForExit(20000)) << "Finish ends the program";
    ExpectPlantedFolderUnchanged();
}

}  // namespace
