// The handle check of the removal's walks, shown on recorded operations. A
// folder replaced by a link after detection listed it may show so only on the
// handle the walk opens for it (GetFileInformationByHandle), not by its name or
// in its parent's listing. Wine shows links by name alone, so the probe makes a
// plain folder such a link (--link-on-handle NAME: once the removal starts,
// every folder handle it opens for a folder of that name says
// FILE_ATTRIBUTE_REPARSE_POINT). For a folder inside a component's folder, the
// component's folder itself and the maker's folders on the way, the probe's
// call log and the machine show that nothing at or below the folder is listed,
// unregistered or deleted, that the rest goes as it would, and that nothing
// outside the picked components changes.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/hostile/machine/machine_prep.h"
#include "tests/hostile/machine/probe_runner.h"
#include "tests/hostile/machine/scenario.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/removal_harness.h"

namespace {

using namespace hostile;
using testing_support::FileExists;
using testing_support::FolderExists;
using testing_support::WriteFileBytes;

constexpr char kThroughLinkLine[] = "의 경로에 링크가 있어 제거하지 않음";
// A plain folder with files and a module, and a sub-folder with a file, inside
// entry 7's folder.
constexpr char kSwapped[] = "swapped";

const Picks kPicks{{7, 2}, false};

std::string SetupModule() { return ZelkFolder(7) + "\\setup.dll"; }

struct PickedFile {
    std::string path;
    bool module;  // a copy of the fixture module, which unregisters itself
};

// Every file of the picked components, which their removal takes away.
std::vector<PickedFile> PickedFiles() {
    const std::string swapped = ZelkFolder(7) + "\\" + kSwapped;
    return {{SetupModule(), true},
            {ZelkFolder(7) + "\\data\\readme.txt", false},
            {swapped + "\\notes.txt", false},
            {swapped + "\\inner.dll", true},
            {swapped + "\\deeper\\more.txt", false},
            {ZelkFolder(2) + "\\upload.ocx", true},
            {ActiveXFolder(2) + "\\upload.ax", true},
            {ActiveXFolder(2) + "\\res\\strings.txt", false}};
}

// Entry 7 in the Zelk folder, registered by its module there; entry 2 in both
// module folders; beside them entry 1, installed and not picked, and the
// bystanders.
void PrepareMachine() {
    for (const PickedFile& file : PickedFiles()) {
        ASSERT_TRUE(file.module ? PlaceModule("ok", file.path) : WriteFileBytes(file.path, "data"))
            << file.path;
    }
    ASSERT_TRUE(RegisterDirectly(SetupModule(), Clsid(7)));
    const std::string cert = ZelkFolder(1) + "\\cert.dll";
    ASSERT_TRUE(PlaceModule("ok", cert));
    ASSERT_TRUE(RegisterDirectly(cert, Clsid(1)));
    for (int slot : {7, 2, 1}) {
        ASSERT_TRUE(AddUninstallEntry(Clsid(slot), DisplayName(slot)));
        ASSERT_TRUE(AddSavedSettings(slot));
    }
    AddBystanders({7, 2});
}

// A line of the call log, or a path, folded for comparing paths: without the
// long-path prefix the removal's file calls use, ASCII letters in upper case
// (every name here is ASCII).
std::string Folded(std::string text) {
    const std::string prefix = "\\\\?\\";
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) {
        text.erase(at, prefix.size());
    }
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// The line names folder or something below it.
bool NamesAtOrBelow(const std::string& line, const std::string& folder) {
    const std::string text = Folded(line);
    const std::string path = Folded(folder);
    for (std::size_t at = text.find(path); at != std::string::npos; at = text.find(path, at + 1)) {
        std::size_t end = at + path.size();
        if (end == text.size() || text[end] == '\\' || text[end] == ' ') return true;
    }
    return false;
}

bool AnyAtOrBelow(const std::string& path, const std::vector<std::string>& folders) {
    return std::any_of(folders.begin(), folders.end(),
                       [&](const std::string& folder) { return NamesAtOrBelow(path, folder); });
}

struct LinkCase {
    const char* what;
    std::string name;                  // --link-on-handle NAME; empty: no link
    std::vector<std::string> linked;   // the folders of that name on the machine
    std::vector<std::string> holders;  // the folders that hold them
    // Components found by their folders alone, all of them behind the link: the
    // walk of their folders is what clears their registry and saved settings,
    // so those stay too.
    std::vector<int> keptSlots = {};
};

// A remnant the case expects beside what the linked folders hold.
bool ExpectedBeside(const LinkCase& link, const Footprint::Remnant& remnant) {
    for (const std::string& holder : link.holders) {
        if (remnant.entry == FileEntry(holder)) return true;
    }
    for (int slot : link.keptSlots) {
        for (const char* what :
             {": its Uninstall entry", ": its saved-settings file", ": its saved value"}) {
            if (remnant.why == DisplayName(slot) + what) return true;
        }
    }
    return false;
}

std::vector<LinkCase> Cases() {
    const std::string hoxa = removal_tests::HoxaRoot();
    return {
        {"no folder is a link", "", {}, {}},
        {"a folder in a component's folder",
         kSwapped,
         {ZelkFolder(7) + "\\" + kSwapped},
         {ZelkFolder(7)}},
        {"the component's folder", Clsid(7), {ZelkFolder(7)}, {removal_tests::ZelkModules()}},
        {"the maker's Zelk folder", "Zelk", {hoxa + "\\Zelk"}, {hoxa}},
        {"both module folders",
         "modules",
         {removal_tests::ZelkModules(), removal_tests::ActiveXModules()},
         {hoxa + "\\Zelk", hoxa + "\\HoxaActiveX"},
         {2}},
    };
}

class HandleCheck : public ::testing::Test {
protected:
    void SetUp() override {
        CleanMachine();
        witness_ = testing_support::TestFolder() + "\\handle_check_witness.txt";
        removal_tests::UseWitnessFile(witness_);
    }
    void TearDown() override {
        CleanMachine();
        DeleteFileA(witness_.c_str());
    }

    std::string witness_;
};

TEST_F(HandleCheck, AFolderThatIsALinkOnItsHandleIsNeitherWalkedNorRemoved) {
    std::size_t lost = 0;
    int links = 0;
    for (const LinkCase& link : Cases()) {
        SCOPED_TRACE(link.what);
        CleanMachine();
        removal_tests::UseWitnessFile(witness_);
        PrepareMachine();
        if (HasFatalFailure()) return;
        if (!link.name.empty()) ++links;

        ProbeRun run;
        Outcome outcome = RemoveAndCheck(kPicks, [&](int, Outcome&) {
            std::string arguments = "--pick 7,2";
            if (!link.name.empty()) arguments += " --link-on-handle \"" + link.name + "\"";
            run = RunProbe(arguments);
        });
        ASSERT_TRUE(run.ended && run.exitCode == 0) << "exit code " << run.exitCode;
        ASSERT_EQ(run.Tagged("done").size(), 1u);
        EXPECT_EQ(outcome.picked, (std::vector<int>{2, 7}));
        EXPECT_EQ(run.Tagged("picked"), (std::vector<std::string>{"2", "7"}))
            << "detection, before the removal, sees plain folders";

        // The walk opened the folders, and their handles said link.
        std::vector<std::string> reparse = run.Tagged("reparse");
        for (const std::string& folder : link.linked) {
            EXPECT_TRUE(std::any_of(
                reparse.begin(), reparse.end(),
                [&](const std::string& path) { return Folded(path) == Folded(folder); }))
                << folder << " was never opened\n"
                << Join(reparse);
        }
        EXPECT_EQ(reparse.empty(), link.linked.empty()) << Join(reparse);

        // No listing, unregistration, attribute change, deletion or removal
        // names anything at or below them.
        std::vector<std::string> touching;
        for (const char* tag : {"call", "list"}) {
            for (const std::string& line : run.Tagged(tag)) {
                if (AnyAtOrBelow(line, link.linked))
                    touching.push_back(std::string(tag) + " " + line);
            }
        }
        EXPECT_EQ(Join(touching), "");
        // Every other file of the picked components went, by a call of its own,
        // each module once a helper had started to unregister it.
        std::vector<std::string> calls;  // without their numbers, folded
        for (const std::string& call : run.Tagged("call")) {
            calls.push_back(Folded(call.substr(call.find(' ') + 1)));
        }
        for (const PickedFile& picked : PickedFiles()) {
            const std::string& file = picked.path;
            if (AnyAtOrBelow(file, link.linked)) {
                EXPECT_TRUE(FileExists(file)) << file;
                continue;
            }
            EXPECT_EQ(std::count(calls.begin(), calls.end(), Folded("DeleteFileW " + file)), 1)
                << file;
            EXPECT_FALSE(FileExists(file)) << file;
            if (picked.module) {
                EXPECT_EQ(std::count(calls.begin(), calls.end(), Folded("CreateProcessW " + file)),
                          1)
                    << file << " was unregistered by a helper of its own";
            }
        }
        // A registered module behind the link is left alone, and the log says why.
        std::vector<std::string> lines = run.Tagged("line");
        EXPECT_EQ(std::count(lines.begin(), lines.end(), SetupModule() + kThroughLinkLine),
                  AnyAtOrBelow(SetupModule(), link.linked) ? 1 : 0);

        // On the machine: the linked folders and all they hold are as before, the
        // folders that hold them stay, nothing outside the picked components
        // changed, and nothing else of them is left.
        std::vector<std::string> linkedEntries;
        for (const std::string& folder : link.linked) linkedEntries.push_back(FileEntry(folder));
        for (const Change& change : outcome.changes) {
            for (const std::string& entry : linkedEntries) {
                EXPECT_FALSE(EntryIsAtOrBelow(change.entry, entry)) << Describe(change);
            }
        }
        for (const std::string& folder : link.linked) EXPECT_TRUE(FolderExists(folder)) << folder;
        for (const std::string& folder : link.holders) EXPECT_TRUE(FolderExists(folder)) << folder;
        EXPECT_EQ(outcome.Lost(), "");
        lost += outcome.violations.size();
        std::vector<std::string> unexpected;
        for (const Footprint::Remnant& remnant : outcome.remnants) {
            bool behind = std::any_of(
                linkedEntries.begin(), linkedEntries.end(),
                [&](const std::string& entry) { return EntryIsAtOrBelow(remnant.entry, entry); });
            if (!behind && !ExpectedBeside(link, remnant)) {
                unexpected.push_back(remnant.entry + " (" + remnant.why + ")");
            }
        }
        EXPECT_EQ(Join(unexpected), "") << "left beside the linked folders";
        for (int slot : link.keptSlots) {
            EXPECT_TRUE(removal_tests::RegKeyPresent(
                HKEY_LOCAL_MACHINE,
                "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + Clsid(slot)))
                << DisplayName(slot) << " is still installed, and listed so";
        }
    }
    Tally("handle check: folders that are links on their handles only", links, 0, lost);
}

}  // namespace
