// Scenario 1: a registry the maker's installers did not leave as expected. Module
// paths whose value is binary, a number, a multi-string, unexpanded, relative,
// empty or missing; paths of exactly 254, 255, 256 and 10,000 bytes, with files
// lying at the shorter paths that a reader cutting the value short would name; a
// class key with a thousand subkeys; other programs' Uninstall entries and
// classes beside ours, in both registry views. Every component that detection
// lists is picked and removed; nothing else on the machine may change.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "components/catalogue.h"
#include "tests/hostile/machine/machine_prep.h"
#include "tests/hostile/machine/scenario.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/removal_harness.h"

namespace {

using namespace hostile;
using testing_support::FileExists;

const std::string kClasses = "SOFTWARE\\Classes\\CLSID\\";
const std::string kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

std::string Server(int slot) { return kClasses + Clsid(slot) + "\\InprocServer32"; }

// A path of exactly `length` bytes below base, in folders of at most 200 bytes,
// ending in ".dll".
std::string PathOfLength(const std::string& base, std::size_t length) {
    std::string path = base;
    while (path.size() + 1 + 200 + 5 < length) path += "\\" + std::string(200, 'd');
    path += "\\";
    path += std::string(length - path.size() - 4, 'm') + ".dll";
    return path;
}

std::vector<std::string> Sorted(std::vector<std::string> items) {
    std::sort(items.begin(), items.end());
    return items;
}

class RegistryScenario : public ::testing::Test {
protected:
    void SetUp() override {
        CleanMachine();
        witness_ = testing_support::TestFolder() + "\\hostile_registry_witness.txt";
        removal_tests::UseWitnessFile(witness_);
    }
    void TearDown() override {
        SetCurrentDirectoryA(testing_support::TestFolder().c_str());
        CleanMachine();
        DeleteFileA(witness_.c_str());
    }

    // A component found by its folder: one module in its Zelk folder.
    static void InFolder(int slot) {
        ASSERT_TRUE(PlaceModule("ok", ZelkFolder(slot) + "\\control.dll"));
        ASSERT_TRUE(AddUninstallEntry(Clsid(slot), DisplayName(slot)));
    }
    // A module fixture with a version resource, where a cut path would lead.
    static void Decoy(const std::string& path) { ASSERT_TRUE(PlaceModule("ok", path)); }

    std::string witness_;
};

TEST_F(RegistryScenario, ModulePathsOfEveryShapeAndLength) {
    const std::string outside = OutsideFolder();
    const std::string victims = outside + "\\victims";
    // Found by their folders, registered with values that are no module path.
    InFolder(0);
    Decoy(victims + "\\binary.dll");
    ASSERT_TRUE(SetRawValue(HKEY_LOCAL_MACHINE, Server(0), "", REG_BINARY,
                            victims + "\\binary.dll" + '\0'));
    InFolder(1);
    ASSERT_TRUE(SetRawValue(HKEY_LOCAL_MACHINE, Server(1), "", REG_DWORD,
                            std::string("\x78\x56\x34\x12", 4)));
    InFolder(2);
    Decoy(victims + "\\multi.dll");
    ASSERT_TRUE(SetRawValue(HKEY_LOCAL_MACHINE, Server(2), "", REG_MULTI_SZ,
                            victims + "\\multi.dll" + '\0' + "second" + '\0' + '\0'));
    InFolder(9);
    ASSERT_TRUE(SetRawValue(HKEY_LOCAL_MACHINE, Server(9), "ThreadingModel", REG_SZ,
                            std::string("Apartment") + '\0'));
    InFolder(10);
    ASSERT_TRUE(SetRawValue(HKEY_LOCAL_MACHINE, kClasses + Clsid(10) + "\\ProgID", "", REG_SZ,
                            std::string("Hoxa.Control.1") + '\0'));
    InFolder(11);
    Decoy(victims + "\\expand_folder.dll");
    ASSERT_TRUE(SetRawValue(
        HKEY_LOCAL_MACHINE, Server(11), "", REG_EXPAND_SZ,
        "%ProgramFiles%\\HoxaHostileOutside\\victims\\expand_folder.dll" + std::string(1, '\0')));

    // Registered only, with paths around the 255 bytes that a record holds.
    const std::string fits = PathOfLength(outside + "\\fits", 254);
    Decoy(fits);
    ASSERT_TRUE(RegisterDirectly(fits, Clsid(3)));
    const std::string full = PathOfLength(outside + "\\full", 255);
    Decoy(full);
    Decoy(full.substr(0, 254));
    ASSERT_TRUE(RegisterDirectly(full, Clsid(4)));
    const std::string unterminated = PathOfLength(outside + "\\bare", 255);
    Decoy(unterminated);
    Decoy(unterminated.substr(0, 254));
    ASSERT_TRUE(SetRawValue(HKEY_LOCAL_MACHINE, Server(5), "", REG_SZ, unterminated));
    const std::string over = PathOfLength(outside + "\\over", 256);
    Decoy(over.substr(0, 254));
    Decoy(over.substr(0, 255));
    ASSERT_TRUE(RegisterDirectly(over, Clsid(6)));
    const std::string huge = PathOfLength(outside + "\\huge", 10000);
    ASSERT_EQ(huge.size(), 10000u);
    Decoy(huge.substr(0, 254));
    Decoy(huge.substr(0, 255));
    ASSERT_TRUE(RegisterDirectly(huge, Clsid(8)));
    ASSERT_TRUE(SetRawValue(HKEY_LOCAL_MACHINE, Server(12), "", REG_SZ, std::string(1, '\0')));
    const std::string beforeNul = victims + "\\before_nul.dll";
    Decoy(beforeNul);
    ASSERT_TRUE(SetRawValue(HKEY_LOCAL_MACHINE, Server(13), "", REG_SZ,
                            beforeNul + '\0' + "C:\\windows\\syswow64\\kernel32.dll" + '\0'));
    // A bare name, found in the current folder by the version reader.
    Decoy(outside + "\\current\\relative.dll");
    ASSERT_TRUE(SetRawValue(HKEY_LOCAL_MACHINE, Server(14), "", REG_SZ,
                            std::string("relative.dll") + '\0'));
    ASSERT_TRUE(SetCurrentDirectoryA((outside + "\\current").c_str()));
    Decoy(victims + "\\expand.dll");
    ASSERT_TRUE(SetRawValue(
        HKEY_LOCAL_MACHINE, Server(15), "", REG_EXPAND_SZ,
        "%ProgramFiles%\\HoxaHostileOutside\\victims\\expand.dll" + std::string(1, '\0')));
    for (int slot : {3, 4, 5, 6, 8, 12, 13, 14, 15}) {
        ASSERT_TRUE(AddUninstallEntry(Clsid(slot), DisplayName(slot)));
    }
    AddBystanders({0, 3, 13});

    Picks picks;
    for (int slot = 0; slot < components::kCatalogueSlots; ++slot) picks.slots.push_back(slot);
    Outcome outcome = RemoveInProcess(picks);

    ASSERT_TRUE(outcome.worker.ended);
    // What detection makes of each value: the folder components are found by
    // their folders whatever their values; of the registered-only ones, a string
    // that fits the 255 bytes read with its terminator and names a file with a
    // version resource. (255 bytes without a terminator do not fit: Wine's ANSI
    // read wants room for the terminator it adds.)
    // The others are listed for what is left of them, their class keys and
    // Uninstall entries, which a removal takes whatever their values.
    std::vector<std::string> expected;
    for (int slot : {0, 1, 2, 9, 10, 11, 3, 13, 14}) expected.push_back(DisplayName(slot));
    for (int slot : {4, 5, 6, 8, 12, 15}) expected.push_back(DisplayName(slot) + " (남은 항목)");
    EXPECT_EQ(Sorted(outcome.listed), Sorted(expected));
    const components::ComponentCatalogue& catalogue = components::TheCatalogue();
    EXPECT_EQ(catalogue[3].modulePath, fits);
    EXPECT_EQ(catalogue[13].modulePath, beforeNul) << "the path ends at the first NUL";
    EXPECT_EQ(catalogue[11].modulePath,
              "%ProgramFiles%\\HoxaHostileOutside\\victims\\expand_folder.dll")
        << "an expandable string is taken as stored";
    EXPECT_EQ(catalogue[15].modulePath, "%ProgramFiles%\\HoxaHostileOutside\\victims\\expand.dll")
        << "read, but its file has no version: listed for its keys alone";
    for (int slot : {0, 1, 2, 4, 5, 6, 8, 9, 10, 12}) {
        EXPECT_EQ(catalogue[slot].modulePath, "") << DisplayName(slot);
    }
    EXPECT_EQ(outcome.Lost(), "");
    // The registered modules the removal may take are gone; the bare name is refused.
    for (const std::string& module : {fits, beforeNul}) {
        EXPECT_FALSE(FileExists(module)) << module;
    }
    EXPECT_TRUE(FileExists(outside + "\\current\\relative.dll"));
    EXPECT_EQ(Join(UnexpectedRemnants(outcome.remnants, {})), "");
    Tally("registry: module path values", 15, 0, outcome.violations.size());
}

TEST_F(RegistryScenario, AClassKeyWithAThousandSubkeys) {
    InFolder(5);
    ASSERT_TRUE(RegisterDirectly(ZelkFolder(5) + "\\control.dll", Clsid(5)));
    const std::string classKey = kClasses + Clsid(5);
    for (int i = 0; i < 1000; ++i) {
        std::string sub = classKey + "\\sub" + std::to_string(i);
        if (i % 10 == 0) sub += "\\deeper\\deepest";
        ASSERT_TRUE(
            SetRawValue(HKEY_LOCAL_MACHINE, sub, "value", REG_SZ, "x" + std::string(1, '\0')))
            << i;
    }
    // Neighbours whose names begin like it, in both views.
    for (const char* suffix : {"x", "_old", " copy"}) {
        ASSERT_TRUE(SetRawValue(HKEY_LOCAL_MACHINE, classKey + suffix + "\\InprocServer32", "",
                                REG_SZ, std::string("C:\\windows\\neighbour.dll") + '\0'));
    }
    AddBystanders({5});

    Outcome outcome = RemoveInProcess(Picks{{5}, false});

    ASSERT_TRUE(outcome.worker.ended);
    EXPECT_EQ(outcome.listed, std::vector<std::string>{DisplayName(5)});
    EXPECT_EQ(outcome.Lost(), "");
    EXPECT_EQ(Join(UnexpectedRemnants(outcome.remnants, {})), "") << "the whole class key goes";
    std::size_t gone =
        std::count_if(outcome.changes.begin(), outcome.changes.end(),
                      [](const Change& change) { return change.kind == Change::kRemoved; });
    EXPECT_GT(gone, 2000u) << "the subkeys and their values";
    Tally("registry: a class key with a thousand subkeys", 1003, 0, outcome.violations.size());
}

TEST_F(RegistryScenario, OtherProgramsUninstallEntriesBesideOurs) {
    InFolder(3);
    InFolder(12);
    // Three hundred other programs, some named like ours, some with our display
    // names, some with the values the removal clears.
    for (int i = 0; i < 300; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "{%08X-1111-4222-8333-%012d}", 0xA0000000u + i, i);
        std::string entry = kUninstall + name;
        std::string shown = i % 3 == 0 ? DisplayName(3) : "Program " + std::to_string(i);
        ASSERT_TRUE(SetRawValue(HKEY_LOCAL_MACHINE, entry, "DisplayName", REG_SZ, shown + '\0'));
        ASSERT_TRUE(SetRawValue(HKEY_LOCAL_MACHINE, entry, "UninstallString", REG_SZ,
                                std::string("C:\\x\\uninstall.exe") + '\0'));
    }
    for (const std::string& name : {std::string("Hoxa"), DisplayName(3), Clsid(3) + "}",
                                    "{" + Clsid(3), Clsid(3).substr(0, 37)}) {
        ASSERT_TRUE(
            SetRawValue(HKEY_LOCAL_MACHINE, kUninstall + name, "DisplayName", REG_SZ, name + '\0'));
    }
    AddBystanders({3, 12});

    Outcome outcome = RemoveInProcess(Picks{{3, 12}, false});

    ASSERT_TRUE(outcome.worker.ended);
    EXPECT_EQ(Sorted(outcome.listed), Sorted({DisplayName(3), DisplayName(12)}));
    EXPECT_EQ(outcome.Lost(), "");
    EXPECT_EQ(Join(UnexpectedRemnants(outcome.remnants, {})), "");
    Tally("registry: other programs' Uninstall entries", 305, 0, outcome.violations.size());
}

}  // namespace
