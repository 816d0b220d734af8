// Detection against the real (Wine) registry and the real module folders under
// the prefix's Program Files, with fixture modules installed by Wine's regsvr32,
// writing into a real list box. Results are read back through the list box's
// own items and through Wine's reg.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "components/catalogue.h"
#include "components/detection.h"
#include "win/code_page_text.h"
#include "components/install_locations.h"
#include "tests/fixtures/modules/fixture_support.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/process.h"

namespace {

using components::ComponentCatalogue;
using components::ComponentRecord;
using components::CountFilesInFolder;
using testing_support::MakeFolders;
using testing_support::RemoveTree;
using testing_support::WriteFileBytes;

// Sets up module folders and class registrations, runs detection into a hidden list box and
// compares three results: the box's items, the entry counter and the catalogue slots. The fixture
// owns this state and hands it to the detection functions through a view, so a test that runs
// detection twice has to reset the catalogue, the box and the counter in between. The registry is
// written through the fixture modules or raw values, and installations are checked through a
// separate reading by reg. Registry, folders and environment are shared by the whole machine or
// process, so cleaning runs both before and after each test.
constexpr const char* kMachineClasses = "SOFTWARE\\Classes\\CLSID\\";

// The default value of a class's InprocServer32 key as Wine's reg reports it.
std::string RegisteredPathByReg(const std::string& clsid) {
    // The /ve switch asks for the key's default value, the one that holds the module path.
    testing_support::CommandResult r = testing_support::Reg(
        "query \"HKLM\\SOFTWARE\\Classes\\CLSID\\" + clsid + "\\InprocServer32\" /ve");
    // A missing key and a reg that did not finish both come back as an empty path.
    if (!r.finished || r.exitCode != 0) return std::string();
    // Neither type name is contained in the other, so the order of the two searches does not
    // matter.
    for (const char* type : {"REG_SZ", "REG_EXPAND_SZ"}) {
        std::size_t at = r.output.find(type);
        if (at == std::string::npos) continue;
        // Skips the padding between type and data, then takes the rest of the line, so a path with
        // spaces stays whole. For an empty value both positions land on the line break and the
        // result is empty.
        std::size_t start = r.output.find_first_not_of(' ', at + std::string(type).size());
        std::size_t end = r.output.find_first_of("\r\n", start);
        return r.output.substr(start, end - start);
    }
    return std::string();
}

// GoogleTest builds a new fixture object for each test, so the members start at their defaults,
// while files, registry and environment carry over unless CleanMachine and TearDown restore them.
class DetectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept for the whole test because one test changes the ProgramFiles variable, and TearDown
        // restores it from this copy.
        programFiles_ = testing_support::ProgramFilesFolder();
        ASSERT_FALSE(programFiles_.empty());
        zelk_ = win::NarrowForDisplay(components::GetZelkModulesFolder());
        activex_ = win::NarrowForDisplay(components::GetActiveXModulesFolder());
        // CleanMachine deletes the Hoxa tree below Program Files by its literal name. If detection
        // looked somewhere else, the tests would fill folders that are never cleaned, so a
        // mismatch stops the test here.
        ASSERT_EQ(zelk_, programFiles_ + "\\Hoxa\\Zelk\\modules");
        ASSERT_EQ(activex_, programFiles_ + "\\Hoxa\\HoxaActiveX\\modules");
        elsewhere_ = programFiles_ + "\\HoxaDetectionTest";
        catalogue_ = components::InitialCatalogue();
        // Clears what an interrupted earlier run may have left. links_ is still empty at this
        // point, so this call deletes trees and keys without removing single links.
        CleanMachine();
        // Without WS_VISIBLE the box never appears, and with no parent its notifications reach no
        // one. LBS_HASSTRINGS makes it keep the item texts that Items() reads back.
        list_ = CreateWindowExA(0, "LISTBOX", "", WS_POPUP | LBS_HASSTRINGS | LBS_NOTIFY, 0, 0, 300,
                                300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(list_, nullptr);
    }

    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when the box may not exist yet.
        if (list_) DestroyWindow(list_);
        // The environment belongs to the process, so a value left changed or deleted would reach
        // the tests that run later.
        SetEnvironmentVariableA("ProgramFiles", programFiles_.c_str());
        CleanMachine();
        // These checks make a failed cleanup show up in the test that caused it, not in a later
        // one.
        EXPECT_FALSE(testing_support::FolderExists(programFiles_ + "\\Hoxa"));
        EXPECT_FALSE(testing_support::FolderExists(elsewhere_));
        EXPECT_FALSE(testing_support::RegKeyExists("HKLM\\SOFTWARE\\HoxaFixtureModules"));
    }

    void CleanMachine() {
        // Links go first, removed as links, so that the trees deleted next no longer hold recorded
        // links into other folders.
        for (const std::string& link : links_) {
            EXPECT_TRUE(module_fixtures::RemoveSymbolicLink(link)) << link;
        }
        links_.clear();
        RemoveTree(programFiles_ + "\\Hoxa");
        RemoveTree(elsewhere_);
        // TheProgramFilesVariableDoesNotMoveTheRoot plants its decoy modules here, outside Program
        // Files.
        RemoveTree("c:\\Hoxa");
        // Takes the identifiers from a fresh catalogue, so cleaning does not depend on what a test
        // did to catalogue_, which is also still unset if SetUp stopped early.
        for (const ComponentRecord& record : components::InitialCatalogue()) {
            module_fixtures::DeleteClassKey(record.clsid);
        }
        // The stray key that EmptySlotsAreNeverListed creates directly under CLSID; it belongs to
        // no identifier, so the loop above does not name it.
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\CLSID\\InprocServer32");
        module_fixtures::DeleteRegistrationRecords();
    }

    // Refers into catalogue_, so after a run it shows what detection wrote there.
    const ComponentRecord& Slot(int slot) const { return catalogue_[slot]; }
    const std::string& Clsid(int slot) const { return catalogue_[slot].clsid; }
    const std::string& Name(int slot) const { return catalogue_[slot].displayName; }

    // A component's folder is named exactly like its class identifier, which is how the scans tell
    // the slot.
    std::string ComponentFolder(const std::string& modulesFolder, int slot) const {
        return modulesFolder + "\\" + Clsid(slot);
    }

    // Files (and the folders on their way) below a folder, named relative to it.
    void PutFiles(const std::string& folder, const std::vector<std::string>& files) {
        // An empty file list still creates the folder. A failed assertion leaves this helper but
        // not the calling test, which goes on with the failure recorded.
        ASSERT_TRUE(MakeFolders(folder));
        for (const std::string& file : files) {
            ASSERT_TRUE(WriteFileBytes(folder + "\\" + file, "data")) << folder << "\\" << file;
        }
    }

    // The target need not exist: several tests make dangling links on purpose. A link is recorded
    // after it was made, so cleaning does not try to remove one that never came to be.
    void Link(const std::string& target, const std::string& link) {
        ASSERT_TRUE(module_fixtures::MakeSymbolicLink(target, link)) << link;
        links_.push_back(link);
    }

    void Install(const std::string& variant, const std::string& destination, int slot) {
        ASSERT_TRUE(module_fixtures::InstallModule(variant, destination, Clsid(slot)))
            << variant << " for slot " << slot;
        // Confirms through reg that the registration holds exactly this path, so a later mismatch
        // points at detection and not at the installation.
        ASSERT_EQ(RegisteredPathByReg(Clsid(slot)), destination);
    }

    // Writes the default value of a class's InprocServer32 key directly.
    void WriteDefaultValue(int slot, DWORD type, const std::string& bytes) {
        std::string path = kMachineClasses + Clsid(slot) + "\\InprocServer32";
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // With REG_NONE the key exists but has no default value, which differs from an empty
        // string value.
        if (type != REG_NONE) {
            // The bytes are stored as given, with no terminator added; callers that want one pass
            // the text through WithNul.
            EXPECT_EQ(
                RegSetValueExA(key, nullptr, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                               static_cast<DWORD>(bytes.size())),
                ERROR_SUCCESS);
        }
        // sizeof counts the terminator too: nine letters and the NUL make 10 bytes.
        const char apartment[] = "Apartment";
        RegSetValueExA(key, "ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(apartment),
                       sizeof apartment);
        RegCloseKey(key);
    }

    // The view refers to the fixture's own catalogue and counter, so results written through each
    // temporary view add up in the members. The optional reading is left out, which suits a run
    // that has read the registry beforehand.
    components::SelectionView View() { return {catalogue_, list_, entryCount_}; }

    // The registry is read first so that paths and versions are in the catalogue before anything
    // is listed. ListRegisteredOnly comes last because it must know what the scans found: a
    // registered slot already listed from a folder is not added again. Items therefore appear as
    // Zelk finds, ActiveX finds, then registered-only ones.
    void RunDetection() {
        components::ReadRegisteredModules(catalogue_);
        components::ScanZelkModules(View());
        components::ScanActiveXModules(View());
        components::ListRegisteredOnly(View());
    }

    // The list box's items; every one must be unchecked (item data 0).
    std::vector<std::string> Items() const {
        std::vector<std::string> items;
        LRESULT count = SendMessageA(list_, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            LRESULT length = SendMessageA(list_, LB_GETTEXTLEN, i, 0);
            // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes, so the buffer gets
            // one more byte and is cut back afterwards.
            std::string text(length + 1, '\0');
            SendMessageA(list_, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            text.resize(length);
            items.push_back(text);
            EXPECT_EQ(SendMessageA(list_, LB_GETITEMDATA, i, 0), 0) << text;
        }
        return items;
    }

    // Keeps the order of the slots given, so comparing with Items() checks the order and
    // duplicates as well as the names.
    std::vector<std::string> Names(const std::vector<int>& slots) const {
        std::vector<std::string> names;
        for (int slot : slots) names.push_back(Name(slot));
        return names;
    }

    // The folder's sub-folders in the order the file system lists them.
    static std::vector<std::string> ListingOrder(const std::string& folder) {
        // The scans add components in the order the file system lists them, which a test cannot
        // know beforehand; expectations built from the same listing avoid relying on a sorted
        // order.
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return names;
        do {
            std::string name = data.cFileName;
            // A link to a folder carries the directory attribute as well, so it is among the names
            // returned here.
            if (name != "." && name != ".." && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                names.push_back(name);
            }
        } while (FindNextFileA(find, &data));
        FindClose(find);
        return names;
    }

    std::vector<int> SlotsInListingOrder(const std::string& folder) const {
        std::vector<int> slots;
        for (const std::string& name : ListingOrder(folder)) {
            for (int slot = 0; slot < components::kCatalogueSlots; ++slot) {
                // The comparison is exact, letter case included, and slots without an identifier
                // are passed over.
                if (!Clsid(slot).empty() && Clsid(slot) == name) slots.push_back(slot);
            }
        }
        return slots;
    }

    std::string programFiles_;
    std::string zelk_;
    std::string activex_;
    std::string elsewhere_;  // under Program Files, outside both module folders
    ComponentCatalogue catalogue_{};
    HWND list_ = nullptr;
    // Raised by detection, never by the tests, and it can be higher than the number of items when
    // a component is found in both module folders.
    int entryCount_ = 0;
    std::vector<std::string> links_;
};

// What a module's registration should lead to. listed is false where the version is expected to be
// empty: the slot still gets its path, but no entry.
struct RegisteredCase {
    int slot;
    const char* variant;  // nullptr: registered, then the module file deleted
    const char* version;
    bool listed;
};

// A registered-only slot is listed when it has a version text. The text "0,0,0,0" counts as one,
// so slots 4 and 9 are listed while slots 1 and 3 are not.
TEST_F(DetectionTest, RegisteredModulesGiveEachSlotItsOwnPathAndVersion) {
    // Slot 6's identifier is the catalogue's lower-case one.
    const RegisteredCase cases[] = {
        {0, "ok", "3.1.0.1", true},
        {1, nullptr, "", false},  // after a slot with a version: it must not borrow it
        {2, "english_only", "3.1.0.10", true},
        {3, "no_version", "", false},
        {4, "no_file_version", "0,0,0,0", true},
        {6, "bilingual", "3.1.0.11", true},
        {9, "wrong_table", "0,0,0,0", true},
    };
    for (const RegisteredCase& c : cases) {
        std::string path = elsewhere_ + "\\slot" + std::to_string(c.slot) + "\\module.dll";
        // A case without a variant installs "false" and deletes the file afterwards, which leaves
        // a registration pointing at nothing.
        Install(c.variant ? c.variant : "false", path, c.slot);
        if (!c.variant) {
            ASSERT_TRUE(DeleteFileA(path.c_str()));
        }
    }

    RunDetection();

    std::vector<int> listed;
    for (const RegisteredCase& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        // Compared with reg's reading and with the literal path, so an error common to both
        // registry readings would still be noticed.
        EXPECT_EQ(Slot(c.slot).modulePath, RegisteredPathByReg(Clsid(c.slot)));
        EXPECT_EQ(Slot(c.slot).modulePath,
                  elsewhere_ + "\\slot" + std::to_string(c.slot) + "\\module.dll");
        EXPECT_EQ(Slot(c.slot).version, c.version);
        EXPECT_EQ(Slot(c.slot).registryOnly, c.listed ? 1 : 0);
        if (c.listed) listed.push_back(c.slot);
    }
    // Slots that were not registered must stay empty, the ones next to registered slots included.
    for (int slot : {5, 7, 8, 10, 19, 20, 21}) {
        EXPECT_EQ(Slot(slot).modulePath, "") << slot;
        EXPECT_EQ(Slot(slot).version, "") << slot;
    }
    EXPECT_EQ(Items(), Names(listed));
    EXPECT_EQ(entryCount_, static_cast<int>(listed.size()));
}

// The selection page reads the modules' versions on a thread of their own while
// the scans walk (the view's RegisteredModuleReading): what it lists and leaves
// in the catalogue is what reading them before the scans gives.
TEST_F(DetectionTest, VersionsReadBesideTheScansGiveWhatReadingThemFirstGives) {
    // Seven entries should result: 10 and 13 from the Zelk folder, 11 and 5 from the ActiveX
    // folder, then 2, 4 and 12 from the registry alone. Slot 3 has no version and stays out.
    Install("ok", ComponentFolder(zelk_, 10) + "\\module.dll", 10);
    Install("english_only", ComponentFolder(activex_, 11) + "\\module.dll", 11);
    Install("bilingual", elsewhere_ + "\\a\\module.dll", 2);
    Install("no_version", elsewhere_ + "\\b\\module.dll", 3);
    Install("no_file_version", elsewhere_ + "\\c\\module.dll", 4);
    Install("ok", elsewhere_ + "\\toolbar\\module.dll", 12);
    PutFiles(ComponentFolder(zelk_, 13), {"toolbar.dll"});
    PutFiles(ComponentFolder(activex_, 5), {"x.ocx", "deep\\y.dat"});

    RunDetection();
    const std::vector<std::string> items = Items();
    const int entries = entryCount_;
    // A copy, because catalogue_ itself is reset for the second run.
    const ComponentCatalogue readFirst = catalogue_;
    // Registered-only entries with and without a version text are among them.
    ASSERT_EQ(readFirst[2].registryOnly, 1);
    ASSERT_EQ(readFirst[4].version, "0,0,0,0");
    ASSERT_EQ(readFirst[3].registryOnly, 0);

    // Catalogue, box and counter are reset together; otherwise the second run would add to the
    // first one's items and count.
    catalogue_ = components::InitialCatalogue();
    SendMessageA(list_, LB_RESETCONTENT, 0, 0);
    entryCount_ = 0;
    {
        // Takes the place of ReadRegisteredModules. It is declared before the view that points to
        // it, and the block ends its life before the checks below read the catalogue.
        components::RegisteredModuleReading reading(catalogue_);
        const components::SelectionView view{catalogue_, list_, entryCount_, &reading};
        components::ScanZelkModules(view);
        components::ScanActiveXModules(view);
        components::ListRegisteredOnly(view);
    }

    EXPECT_EQ(Items(), items);
    EXPECT_EQ(entryCount_, entries);
    for (int slot = 0; slot < components::kCatalogueSlots; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        EXPECT_EQ(Slot(slot).modulePath, readFirst[slot].modulePath);
        EXPECT_EQ(Slot(slot).version, readFirst[slot].version);
        EXPECT_EQ(Slot(slot).zelkFileCount, readFirst[slot].zelkFileCount);
        EXPECT_EQ(Slot(slot).activexFileCount, readFirst[slot].activexFileCount);
        EXPECT_EQ(Slot(slot).registryOnly, readFirst[slot].registryOnly);
    }
}

// Three components lie in each module folder, and slot 5 is in both.
TEST_F(DetectionTest, ComponentInBothFoldersIsListedOnceAndCountedInBoth) {
    PutFiles(ComponentFolder(zelk_, 5), {"a.dll", "sub\\b.txt"});
    PutFiles(ComponentFolder(activex_, 5), {"x.ocx", "deep\\er\\y.dat", "z"});
    PutFiles(ComponentFolder(zelk_, 9), {"only.dll"});
    PutFiles(ComponentFolder(zelk_, 17), {"1", "2", "3", "4"});
    PutFiles(ComponentFolder(activex_, 8), {"nested\\one.ocx"});
    PutFiles(ComponentFolder(activex_, 16), {"p", "q"});

    RunDetection();

    std::vector<int> expected = SlotsInListingOrder(zelk_);
    // Guards the expectation itself: an empty listing would otherwise make the comparison below
    // meaningless.
    ASSERT_EQ(expected.size(), 3u);
    for (int slot : SlotsInListingOrder(activex_)) {
        // Slot 5 already has its item from the Zelk scan, so the ActiveX scan must not add a
        // second one.
        if (slot != 5) expected.push_back(slot);
    }
    EXPECT_EQ(Items(), Names(expected));
    // One more than the five items, since slot 5 counts once for each folder: 3 + 3 = 6.
    EXPECT_EQ(entryCount_, 6);
    // Files at any depth count and folders do not: slot 5's x.ocx, deep\er\y.dat and z give 3 in
    // the ActiveX folder.
    const int zelkCounts[][2] = {{5, 2}, {9, 1}, {17, 4}, {8, 0}, {16, 0}};
    const int activexCounts[][2] = {{5, 3}, {9, 0}, {17, 0}, {8, 1}, {16, 2}};
    for (const auto& [slot, count] : zelkCounts) EXPECT_EQ(Slot(slot).zelkFileCount, count) << slot;
    for (const auto& [slot, count] : activexCounts) {
        EXPECT_EQ(Slot(slot).activexFileCount, count) << slot;
    }
    for (const ComponentRecord& record : catalogue_) EXPECT_EQ(record.registryOnly, 0);
}

TEST_F(DetectionTest, RegisteredComponentFoundInAFolderIsNotListedAgain) {
    Install("ok", ComponentFolder(zelk_, 10) + "\\module.dll", 10);
    Install("english_only", ComponentFolder(activex_, 11) + "\\module.dll", 11);

    RunDetection();

    // With one component in each folder the order is fixed, Zelk before ActiveX.
    EXPECT_EQ(Items(), Names({10, 11}));
    EXPECT_EQ(entryCount_, 2);
    // The one file counted is the installed module itself.
    EXPECT_EQ(Slot(10).zelkFileCount, 1);
    EXPECT_EQ(Slot(11).activexFileCount, 1);
    EXPECT_EQ(Slot(10).version, "3.1.0.1");
    EXPECT_EQ(Slot(11).version, "3.1.0.10");
    EXPECT_EQ(Slot(10).registryOnly, 0);
    EXPECT_EQ(Slot(11).registryOnly, 0);
}

// Slot 12 "Hoxa 툴바" is a prefix, ignoring case, of slot 13 "HOXA 툴바 검색창":
// another component, so both are listed, and both can be removed.
TEST_F(DetectionTest, ARegisteredOnlyNameIsListedBesideALongerNameThatBeginsWithIt) {
    PutFiles(ComponentFolder(zelk_, 13), {"toolbar.dll"});
    Install("ok", elsewhere_ + "\\toolbar\\module.dll", 12);

    RunDetection();

    // Slot 13 comes from the Zelk scan, slot 12 from the registry step that follows it.
    EXPECT_EQ(Items(), Names({13, 12}));
    EXPECT_EQ(entryCount_, 2);
    EXPECT_EQ(Slot(12).version, "3.1.0.1");
    EXPECT_EQ(Slot(12).registryOnly, 1);
}

// A registered component already listed from its ActiveX folder is the same
// component: listed once.
TEST_F(DetectionTest, ARegisteredComponentListedFromItsFolderIsNotListedAgain) {
    PutFiles(ComponentFolder(activex_, 12), {"toolbar.dll"});
    // The registered module lies outside the component's folder, so the two must be matched by
    // slot and not by path.
    Install("ok", elsewhere_ + "\\toolbar\\module.dll", 12);

    RunDetection();

    EXPECT_EQ(Items(), Names({12}));
    EXPECT_EQ(entryCount_, 1);
    EXPECT_EQ(Slot(12).registryOnly, 0);
}

// The reverse of the prefix case: here the shorter name is in the box first and the longer one
// comes from the registry.
TEST_F(DetectionTest, RegisteredOnlyNameThatOnlyStartsLikeAListedItemIsListed) {
    PutFiles(ComponentFolder(activex_, 12), {"toolbar.dll"});
    Install("ok", elsewhere_ + "\\search\\module.dll", 13);

    RunDetection();

    EXPECT_EQ(Items(), Names({12, 13}));
    EXPECT_EQ(entryCount_, 2);
    EXPECT_EQ(Slot(13).registryOnly, 1);
}

// The variable comes from the user's profile: neither a planted value nor
// none at all (once the "c:" of drive C:'s root) moves where detection looks.
TEST_F(DetectionTest, TheProgramFilesVariableDoesNotMoveTheRoot) {
    PutFiles(ComponentFolder("c:\\Hoxa\\Zelk\\modules", 14), {"a.dll"});
    PutFiles(ComponentFolder(elsewhere_ + "\\Hoxa\\HoxaActiveX\\modules", 15), {"b.ocx"});
    PutFiles(ComponentFolder(zelk_, 16), {"seen.dll"});
    // The cast gives the braced list a single element type, which a bare nullptr would prevent. A
    // null value deletes the variable, while "" sets it to an empty text.
    for (const char* value : {static_cast<const char*>(nullptr), "", "C:\\", "elsewhere"}) {
        SCOPED_TRACE(value ? value : "undefined");
        // "elsewhere" is a marker, swapped for the real folder, whose path is known at run time.
        const std::string planted = value && std::string(value) == "elsewhere" ? elsewhere_ : "";
        ASSERT_TRUE(
            SetEnvironmentVariableA("ProgramFiles", planted.empty() ? value : planted.c_str()));
        catalogue_ = components::InitialCatalogue();
        SendMessageA(list_, LB_RESETCONTENT, 0, 0);
        entryCount_ = 0;

        RunDetection();

        EXPECT_EQ(Items(), Names({16}));
        EXPECT_EQ(Slot(14).zelkFileCount, 0);
        EXPECT_EQ(Slot(15).activexFileCount, 0);
        EXPECT_EQ(Slot(16).zelkFileCount, 1);
    }
}

// An empty identifier would name the key "CLSID\InprocServer32" (or, with the
// doubled separator, "CLSID\\InprocServer32"): a registration there belongs to
// no slot.
TEST_F(DetectionTest, EmptySlotsAreNeverListed) {
    const std::string module = elsewhere_ + "\\stray\\module.dll";
    ASSERT_TRUE(MakeFolders(elsewhere_ + "\\stray"));
    // A real module with a version, so that a slot wrongly reading the stray key would show a path
    // and a version and be listed.
    ASSERT_TRUE(CopyFileA(module_fixtures::ModulePath("ok").c_str(), module.c_str(), FALSE));
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\CLSID\\InprocServer32", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(module.c_str()),
                   static_cast<DWORD>(module.size() + 1));
    RegCloseKey(key);

    RunDetection();

    EXPECT_EQ(Items(), std::vector<std::string>());
    EXPECT_EQ(entryCount_, 0);
    for (int slot : {20, 21}) {
        EXPECT_EQ(Slot(slot).modulePath, "") << slot;
        EXPECT_EQ(Slot(slot).version, "") << slot;
        EXPECT_EQ(Slot(slot).zelkFileCount, 0) << slot;
        EXPECT_EQ(Slot(slot).activexFileCount, 0) << slot;
        EXPECT_EQ(Slot(slot).registryOnly, 0) << slot;
    }
}

// One raw registry value and what detection should make of it. bytes may hold NULs, which is why
// it is a std::string.
struct DefaultValueCase {
    const char* name;
    int slot;
    DWORD type;  // REG_NONE: the key has no default value
    std::string bytes;
    std::string modulePath;
    std::string version;
};

// The added NUL is part of size(), so the length passed to the registry includes it.
std::string WithNul(const std::string& text) { return text + '\0'; }

// Changes the letters A to Z or a to z and leaves braces, hyphens and digits alone, independent of
// the locale.
std::string AsciiCase(std::string text, bool upper) {
    for (char& c : text) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

TEST_F(DetectionTest, DefaultValuesThatAreNotShortStringsAreIgnored) {
    const std::string ok = elsewhere_ + "\\ok\\module.dll";
    ASSERT_TRUE(MakeFolders(elsewhere_ + "\\ok"));
    ASSERT_TRUE(CopyFileA(module_fixtures::ModulePath("ok").c_str(), ok.c_str(), FALSE));
    // Real modules at paths of 254 and 255 bytes: only the shorter fits the
    // 255-byte read with its NUL; the longer is never cut to a shorter path.
    auto longPath = [&](std::size_t bytes) {
        std::string tail = "\\module.dll";
        std::string folder = elsewhere_ + "\\";
        // The folder name is padded so that the whole path has exactly the wanted length. With a
        // 35-byte prefix and the 11-byte tail, 254 bytes need 208 letters. The length asked for
        // must exceed prefix and tail together, or the unsigned subtraction wraps.
        folder += std::string(bytes - folder.size() - tail.size(), 'l');
        MakeFolders(folder);
        std::string path = folder + tail;
        CopyFileA(module_fixtures::ModulePath("ok").c_str(), path.c_str(), FALSE);
        return path;
    };
    const std::string path254 = longPath(254);
    const std::string path255 = longPath(255);
    // The helper ignores its own failures, so these checks prove that both modules exist and that
    // an empty result for the longer path is due to its length.
    ASSERT_TRUE(testing_support::FileExists(path254));
    ASSERT_TRUE(testing_support::FileExists(path255));
    // Two strings, each with its NUL, and one more NUL that ends the list.
    const std::string multi = ok + std::string(1, '\0') + ok + std::string(2, '\0');

    const DefaultValueCase cases[] = {
        {"string", 0, REG_SZ, WithNul(ok), ok, "3.1.0.1"},
        {"254 bytes", 1, REG_SZ, WithNul(path254), path254, "3.1.0.1"},
        {"255 bytes", 2, REG_SZ, WithNul(path255), "", ""},
        {"binary", 3, REG_BINARY, WithNul(ok), "", ""},
        {"number", 4, REG_DWORD, std::string("\x10\x00\x00\x00", 4), "", ""},
        {"multi-string", 5, REG_MULTI_SZ, multi, "", ""},
        {"expandable", 8, REG_EXPAND_SZ, WithNul(ok), ok, "3.1.0.1"},
        {"expandable, not expanded", 9, REG_EXPAND_SZ,
         WithNul("%ProgramFiles%\\HoxaDetectionTest\\ok\\module.dll"),
         "%ProgramFiles%\\HoxaDetectionTest\\ok\\module.dll", ""},
        {"empty", 10, REG_SZ, WithNul(""), "", ""},
        {"no default value", 11, REG_NONE, "", "", ""},
        {"a folder", 14, REG_SZ, WithNul(elsewhere_ + "\\ok"), elsewhere_ + "\\ok", ""},
    };
    for (const DefaultValueCase& c : cases) WriteDefaultValue(c.slot, c.type, c.bytes);

    RunDetection();

    for (const DefaultValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Slot(c.slot).modulePath, c.modulePath);
        EXPECT_EQ(Slot(c.slot).version, c.version);
    }
    // Slots 9 and 14 keep their paths but have no version: one path holds an unexpanded variable,
    // the other names a folder. Neither is listed.
    EXPECT_EQ(Items(), Names({0, 1, 8}));
    EXPECT_EQ(entryCount_, 3);
}

// Checks the premise of the link tests, that the prefix shows a link to a folder with both
// attributes set.
TEST_F(DetectionTest, LinksAreSeenAsReparsePointsByTheListing) {
    PutFiles(elsewhere_ + "\\target", {"t.dll"});
    ASSERT_TRUE(MakeFolders(elsewhere_ + "\\links"));
    Link(elsewhere_ + "\\target", elsewhere_ + "\\links\\to folder");
    WIN32_FIND_DATAA data;
    // Without a wildcard the search describes the link itself and not what lies behind it.
    HANDLE find = FindFirstFileA((elsewhere_ + "\\links\\to folder").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    EXPECT_EQ(data.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY),
              static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY));
    // Through the link the target's file is reachable: what a count must not do.
    EXPECT_TRUE(testing_support::FileExists(elsewhere_ + "\\links\\to folder\\t.dll"));
}

TEST_F(DetectionTest, CountFilesInFolderStaysInsideTheTree) {
    // Five files, so each link wrongly followed would add 5 to a count.
    PutFiles(elsewhere_ + "\\outside", {"1", "2", "3", "4", "5"});
    const std::string tree = elsewhere_ + "\\tree";
    // Five files in all, three of them below sub. The two links to the outside folder would raise
    // the tree's count to 15 if they were followed.
    PutFiles(tree, {"a", "b.dll", "sub\\c", "sub\\deeper\\d", "sub\\deeper\\e"});
    ASSERT_TRUE(MakeFolders(tree + "\\empty\\emptier"));
    Link(elsewhere_ + "\\outside", tree + "\\linked folder");
    Link(elsewhere_ + "\\outside", tree + "\\sub\\linked again");
    Link(elsewhere_ + "\\nowhere", tree + "\\dangling");
    Link(elsewhere_ + "\\outside", elsewhere_ + "\\tree link");

    const struct {
        const char* name;
        std::string path;
        int count;
    } cases[] = {
        {"tree with links inside", tree, 5},
        {"sub-folder", tree + "\\sub", 3},
        {"only empty folders", tree + "\\empty", 0},
        {"folder that is a link", elsewhere_ + "\\tree link", 0},
        {"dangling link", tree + "\\dangling", 0},
        {"a file", tree + "\\a", 0},
        {"missing", tree + "\\missing", 0},
        {"empty path", "", 0},
    };
    for (const auto& c : cases) {
        // value() throws if the path cannot be converted, so a bad conversion fails the test
        // instead of counting some other path.
        EXPECT_EQ(CountFilesInFolder(win::WidenText(c.path).value()), c.count) << c.name;
    }
}

TEST_F(DetectionTest, FoldersThatCannotBeListedOrHoldNothingAreNotDetected) {
    // The Zelk module folder is a file: nothing is found there.
    ASSERT_TRUE(WriteFileBytes(zelk_, "not a folder"));
    PutFiles(elsewhere_ + "\\outside", {"1", "2"});
    ASSERT_TRUE(MakeFolders(activex_));
    Link(elsewhere_ + "\\nowhere", ComponentFolder(activex_, 0));
    Link(elsewhere_ + "\\outside", ComponentFolder(activex_, 1));
    PutFiles(ComponentFolder(activex_, 2), {"own.ocx"});
    // Slot 2 has one file of its own, and the two behind this link must not be added: its count
    // stays 1.
    Link(elsewhere_ + "\\outside", ComponentFolder(activex_, 2) + "\\borrowed");
    PutFiles(ComponentFolder(activex_, 3), {"a.dll", "b.dll"});
    // Folders without any file in them count 0, so slot 4 is not listed.
    ASSERT_TRUE(MakeFolders(ComponentFolder(activex_, 4) + "\\a\\b"));
    ASSERT_TRUE(MakeFolders(ComponentFolder(activex_, 4) + "\\c"));
    // Folders named like slot 5's and slot 6's classes but in the other letter case.
    const std::string lowered = AsciiCase(Clsid(5), false);
    const std::string raised = AsciiCase(Clsid(6), true);
    // Makes sure the changed names really differ from the identifiers; otherwise the two folders
    // would match exactly and prove nothing.
    ASSERT_NE(lowered, Clsid(5));
    ASSERT_NE(raised, Clsid(6));
    PutFiles(activex_ + "\\" + lowered, {"a.dll"});
    PutFiles(activex_ + "\\" + raised, {"a.dll"});
    ASSERT_TRUE(WriteFileBytes(ComponentFolder(activex_, 7), "a file named like a class"));

    RunDetection();

    std::vector<std::string> items = Items();
    // Both sides are sorted because the listing order is the file system's. SlotsInListingOrder
    // would not do here: it also returns folders that must not be listed, such as slot 4's.
    std::sort(items.begin(), items.end());
    std::vector<std::string> expected = Names({2, 3});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(items, expected);
    EXPECT_EQ(entryCount_, 2);
    EXPECT_EQ(Slot(2).activexFileCount, 1);
    EXPECT_EQ(Slot(3).activexFileCount, 2);
    for (int slot : {0, 1, 4, 5, 6, 7}) {
        EXPECT_EQ(Slot(slot).activexFileCount, 0) << slot;
        EXPECT_EQ(Slot(slot).zelkFileCount, 0) << slot;
    }
    // Nothing was done to the linked folder's files.
    EXPECT_TRUE(testing_support::FileExists(elsewhere_ + "\\outside\\1"));
}

// The Zelk module folder is a dangling link: it cannot be listed.
TEST_F(DetectionTest, ModuleFolderThatIsADanglingLinkYieldsNothing) {
    // Creates the parent alone, because the link itself takes the place of the modules folder.
    ASSERT_TRUE(MakeFolders(programFiles_ + "\\Hoxa\\Zelk"));
    ASSERT_TRUE(MakeFolders(elsewhere_));
    Link(elsewhere_ + "\\nowhere", zelk_);
    PutFiles(ComponentFolder(activex_, 19), {"bho.dll"});

    RunDetection();

    // A Zelk folder that cannot be listed must not keep the ActiveX scan from running.
    EXPECT_EQ(Items(), Names({19}));
    EXPECT_EQ(entryCount_, 1);
}

}  // namespace

namespace {

// The removal never walks a module folder that is a link, so detection lists
// nothing found through one: the user would be offered what cannot be removed.
TEST_F(DetectionTest, ModuleFolderThatIsALinkIsNotScanned) {
    ASSERT_TRUE(MakeFolders(programFiles_ + "\\Hoxa\\Zelk"));
    PutFiles(ComponentFolder(elsewhere_ + "\\real modules", 3), {"down.dll"});
    Link(elsewhere_ + "\\real modules", zelk_);
    PutFiles(ComponentFolder(activex_, 19), {"bho.dll"});
    // Shows that the file can be reached through the link, so the count of 0 below comes from the
    // scan leaving the link alone and not from a broken setup.
    ASSERT_TRUE(testing_support::FileExists(ComponentFolder(zelk_, 3) + "\\down.dll"));

    RunDetection();

    EXPECT_EQ(Items(), Names({19}));
    EXPECT_EQ(entryCount_, 1);
    EXPECT_EQ(catalogue_[3].zelkFileCount, 0);
}

}  // namespace
