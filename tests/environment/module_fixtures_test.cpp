// The component module fixtures behave as their README says, seen through
// Wine's regsvr32 and reg: other tests build on these promises.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/modules/fixture_support.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/process.h"

namespace {

// Most tests register only the first class. The second is there for modules with two classes and
// for one module taking a class over from another.
constexpr const char* kFirst = "{5A1E0001-0000-4000-8000-00000000F1A1}";
constexpr const char* kSecond = "{5A1E0002-0000-4000-8000-00000000F1A2}";

// The key that holds the path of the DLL serving a class, so its presence stands for "registered"
// and its content tells which copy is named.
std::string ClassKey(const std::string& clsid) {
    return "HKLM\\SOFTWARE\\Classes\\CLSID\\" + clsid + "\\InprocServer32";
}

class ModuleFixtures : public ::testing::Test {
protected:
    // The folder name must be set before Clean, which deletes that tree. Cleaning first removes
    // what an interrupted run left behind. The witness path travels in the environment because the
    // modules run inside regsvr32, a child process that inherits it.
    void SetUp() override {
        folder_ = testing_support::ProgramFilesFolder() + "\\HoxaFixtureCheck";
        witness_ = folder_ + "\\witness.txt";
        Clean();
        ASSERT_TRUE(testing_support::MakeFolders(folder_));
        SetEnvironmentVariableA("HOXA_FIXTURE_WITNESS", witness_.c_str());
        module_fixtures::SuppressCrashDialog();
    }
    // A null value deletes a variable. The sleep time is set by one test only but cleared after
    // every test, so it can't slow down another.
    void TearDown() override {
        SetEnvironmentVariableA("HOXA_FIXTURE_WITNESS", nullptr);
        SetEnvironmentVariableA("HOXA_FIXTURE_SLEEP_MS", nullptr);
        Clean();
    }
    // Runs before and after each test, so it must cope with keys and files that aren't there; no
    // result is checked.
    void Clean() {
        module_fixtures::DeleteClassKey(kFirst);
        module_fixtures::DeleteClassKey(kSecond);
        module_fixtures::DeleteRegistrationRecords();
        testing_support::RemoveTree(folder_);
    }

    // Only builds the path; InstallModule puts the file there. The name follows the variant, so
    // different variants can lie side by side.
    std::string Copy(const std::string& variant) { return folder_ + "\\" + variant + ".dll"; }

    // The quotes keep a path with spaces in one argument, and /s stops regsvr32 from waiting on a
    // message box.
    testing_support::CommandResult Unregister(const std::string& path) {
        return testing_support::RunCommand("regsvr32.exe /u /s \"" + path + "\"");
    }

    std::string Witness() { return testing_support::ReadFileBytes(witness_); }

    std::string folder_;
    std::string witness_;
};

TEST_F(ModuleFixtures, RegistrationNamesTheCopyAndIsRecorded) {
    const std::string path = Copy("ok");
    // One module can serve several classes, given as a list separated by semicolons.
    ASSERT_TRUE(module_fixtures::InstallModule("ok", path, std::string(kFirst) + ";" + kSecond));
    for (const char* clsid : {kFirst, kSecond}) {
        testing_support::CommandResult r =
            testing_support::Reg("query \"" + ClassKey(clsid) + "\"");
        EXPECT_EQ(r.exitCode, 0u) << clsid;
        EXPECT_NE(r.output.find(path), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("Apartment"), std::string::npos) << r.output;
    }
    // The record is a registry value whose name is the full path of the copy, so two copies have
    // separate records.
    EXPECT_TRUE(testing_support::RegValueExists("HKLM\\SOFTWARE\\HoxaFixtureModules", path));
    // Without classes to register the module refuses.
    EXPECT_FALSE(module_fixtures::RegisterModule(path, ""));
}

// What one variant should leave behind. The three outcomes are separate because they don't go
// together: "fail" and "crash" write their witness line and still keep the registration.
struct UnregisterCase {
    const char* variant;
    bool succeeds;   // regsvr32 /u reports success
    bool witnessed;  // a line with the module's path was appended
    bool registrationKept;
};

TEST_F(ModuleFixtures, UnregistrationVariants) {
    SetEnvironmentVariableA("HOXA_FIXTURE_SLEEP_MS", "300");
    const UnregisterCase cases[] = {
        {"ok", true, true, false},
        {"false", true, true, false},
        {"fail", false, true, true},
        {"no_unregister", false, false, true},
        {"slow", true, true, false},
        {"crash", false, true, true},
        {"refuse_load", false, false, true},
        {"no_version", true, true, false},
        // Its process ends with code 0 inside the call: regsvr32 itself says
        // success, and nothing was unregistered.
        {"exit", true, true, true},
    };
    for (const UnregisterCase& c : cases) {
        SCOPED_TRACE(c.variant);
        const std::string path = Copy(c.variant);
        ASSERT_TRUE(module_fixtures::InstallModule(c.variant, path, kFirst));
        DeleteFileA(witness_.c_str());
        DWORD start = GetTickCount();
        testing_support::CommandResult r = Unregister(path);
        DWORD elapsed = GetTickCount() - start;
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode == 0, c.succeeds) << r.exitCode;
        std::string witness = Witness();
        EXPECT_EQ(witness.find(path + "\r\n") == 0, c.witnessed) << witness;
        EXPECT_EQ(testing_support::RegKeyExists(ClassKey(kFirst)), c.registrationKept);
        if (std::string(c.variant) == "slow") {
            EXPECT_GE(elapsed, 250u);
        }
        if (std::string(c.variant) == "refuse_load") {
            EXPECT_EQ(witness, "refused-load " + path + "\r\n");
        }
        module_fixtures::DeleteClassKey(kFirst);
        module_fixtures::DeleteRegistrationRecords();
    }
}

// A module removes only the registrations that still name it.
TEST_F(ModuleFixtures, UnregistrationLeavesClassesAnotherModuleTookOver) {
    const std::string first = Copy("ok");
    const std::string second = Copy("false");
    ASSERT_TRUE(module_fixtures::InstallModule("ok", first, std::string(kFirst) + ";" + kSecond));
    // Registering the second copy overwrites the path under the shared class, so the first copy is
    // then named only by its own class.
    ASSERT_TRUE(module_fixtures::InstallModule("false", second, kSecond));
    // Leaving the taken-over class alone is no failure: regsvr32 still reports success.
    EXPECT_EQ(Unregister(first).exitCode, 0u);
    EXPECT_FALSE(testing_support::RegKeyExists(ClassKey(kFirst)));
    testing_support::CommandResult r = testing_support::Reg("query \"" + ClassKey(kSecond) + "\"");
    // The key has to name the second copy, since its mere presence wouldn't show who owns the
    // class.
    EXPECT_NE(r.output.find(second), std::string::npos) << r.output;
    EXPECT_FALSE(testing_support::RegValueExists("HKLM\\SOFTWARE\\HoxaFixtureModules", first));
    EXPECT_TRUE(testing_support::RegValueExists("HKLM\\SOFTWARE\\HoxaFixtureModules", second));
}

TEST_F(ModuleFixtures, LinksAreMadeAndRemovedWithoutTouchingTheirTargets) {
    ASSERT_TRUE(testing_support::WriteFileBytes(folder_ + "\\target\\kept.txt", "x"));
    const std::string link = folder_ + "\\link";
    const std::string dangling = folder_ + "\\dangling";
    ASSERT_TRUE(module_fixtures::MakeSymbolicLink(folder_ + "\\target", link));
    // A link may point at nothing, and a later check makes sure that creating it didn't create its
    // target.
    ASSERT_TRUE(module_fixtures::MakeSymbolicLink(folder_ + "\\nothing", dangling));
    // The attributes are those of the link itself, not of the folder it leads to, which is why the
    // reparse flag can be seen here.
    EXPECT_EQ(GetFileAttributesA(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT,
              static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT));
    EXPECT_FALSE(testing_support::FolderExists(folder_ + "\\nothing"));
    // A real folder is refused, so a wrong path can't cost a test its files.
    EXPECT_FALSE(module_fixtures::RemoveSymbolicLink(folder_ + "\\target"));
    EXPECT_TRUE(module_fixtures::RemoveSymbolicLink(link));
    EXPECT_TRUE(module_fixtures::RemoveSymbolicLink(dangling));
    EXPECT_EQ(GetFileAttributesA(link.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(testing_support::FileExists(folder_ + "\\target\\kept.txt"));
    // The tree is removed after both links are gone, and the kept file has been checked by then.
    testing_support::RemoveTree(folder_);
    EXPECT_FALSE(testing_support::FolderExists(folder_));
}

}  // namespace
