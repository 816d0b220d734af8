// Version texts of the fixture modules, and the translation search behind them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "components/module_version.h"
#include "components/module_version_reads.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"

namespace {

using components::FindTranslation;
using components::ReadModuleVersion;
using components::VersionText;

// Nothing here checks that the file exists. A misspelt variant would read as no version at all,
// just as "no_version" does, so the table test asserts FileExists before it compares.
std::string Module(const std::string& variant) {
    return testing_support::FixturePath("fixture_module_" + variant + ".dll");
}

// The choice of translation depends on the user's language; the bench is Korean.
TEST(ModuleVersion, BenchUserLanguageIsKorean) { ASSERT_EQ(GetUserDefaultLangID(), 0x0412); }

// The expected results keep two outcomes apart: nullopt when the module yields no version, and the
// text "0,0,0,0" when it has one but the wanted text is not found. In "no_file_version" only the
// file version falls back to the zeros, while the product version is still read.
struct VersionCase {
    const char* variant;
    std::optional<std::string> fileVersion;
    std::optional<std::string> productVersion;
};

TEST(ModuleVersion, ReadsTheChosenTranslationsTexts) {
    const VersionCase cases[] = {
        {"ok", "3.1.0.1", "3.1.9.1"},
        {"no_file_version", "0,0,0,0", "3.1.9.8"},
        {"no_translation", "0,0,0,0", "0,0,0,0"},
        // No Korean entry: the language-9 try takes the English one.
        {"english_only", "3.1.0.10", "3.1.9.10"},
        // The Korean entry wins over the English one listed first.
        {"bilingual", "3.1.0.11", "3.1.9.11"},
        {"wrong_table", "0,0,0,0", "0,0,0,0"},
        {"no_version", std::nullopt, std::nullopt},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.variant);
        ASSERT_TRUE(testing_support::FileExists(Module(c.variant)));
        EXPECT_EQ(ReadModuleVersion(Module(c.variant), VersionText::kFileVersion), c.fileVersion);
        EXPECT_EQ(ReadModuleVersion(Module(c.variant), VersionText::kProductVersion),
                  c.productVersion);
    }
}

TEST(ModuleVersion, FilesWithoutAVersionResourceHaveNone) {
    const std::string folder = testing_support::TestFolder() + "\\module_version_test";
    const std::string text = folder + "\\not_a_module.dll";
    const std::string truncated = folder + "\\truncated.dll";
    ASSERT_TRUE(testing_support::WriteFileBytes(text, "MZ but nothing after it"));
    std::string bytes = testing_support::ReadFileBytes(Module("ok"));
    // Makes sure the cut to 1024 bytes really drops something; a smaller fixture would be copied
    // whole and still have its version.
    ASSERT_GT(bytes.size(), 1024u);
    ASSERT_TRUE(testing_support::WriteFileBytes(truncated, bytes.substr(0, 1024)));
    // Besides the two damaged files, the list holds a path to nothing, a folder, an empty path and
    // a bare file name. The bare name belongs to a fixture that does have a version by its full
    // path, so nullopt shows that it was not found by name alone.
    for (const std::string& path : {text, truncated, folder + "\\missing.dll", folder,
                                    std::string(), std::string("fixture_module_ok.dll")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ReadModuleVersion(path, VersionText::kFileVersion), std::nullopt);
    }
    testing_support::RemoveTree(folder);
}

// Detection reads its modules' versions on a thread of their own while it
// walks: each path's text, in the paths' order, is what one read gives.
TEST(ModuleVersionReads, GiveEachPathsTextInOrder) {
    std::vector<std::string> paths;
    for (const char* variant : {"ok", "no_version", "english_only", "no_file_version", "bilingual",
                                "no_translation", "wrong_table", "ok"}) {
        paths.push_back(Module(variant));
    }
    // The missing file goes in at index 2, so "ok" stays first and "no_version" second, as the two
    // assertions on expected rely on. With the empty path at the end and "ok" listed twice, a
    // result that was dropped, merged or moved would no longer match.
    paths.insert(paths.begin() + 2, testing_support::TestFolder() + "\\missing_module.dll");
    paths.push_back(std::string());
    for (VersionText which : {VersionText::kFileVersion, VersionText::kProductVersion}) {
        SCOPED_TRACE(which == VersionText::kFileVersion ? "FileVersion" : "ProductVersion");
        std::vector<std::optional<std::string>> expected;
        // One plain read per path, made on this thread, is the yardstick for both the threaded
        // reads and ReadModuleVersions.
        for (const std::string& path : paths) expected.push_back(ReadModuleVersion(path, which));
        ASSERT_TRUE(expected.front().has_value());
        ASSERT_FALSE(expected[1].has_value());

        components::ModuleVersionReads reads(paths, which);
        EXPECT_EQ(reads.Wait(), expected);
        // Handed over once.
        EXPECT_TRUE(reads.Wait().empty());
        EXPECT_EQ(components::ReadModuleVersions(paths, which), expected);
    }
    // Built without paths, the object has nothing to wait for, and Wait must still return, with an
    // empty list.
    components::ModuleVersionReads nothing;
    EXPECT_TRUE(nothing.Wait().empty());
    // Left unread, the reads are waited for when they go.
    { components::ModuleVersionReads unread(paths, VersionText::kFileVersion); }
}

// The test program links the components library: version.dll must not be among
// its load-time imports, since only the system's always-known DLLs may be.
TEST(ModuleVersion, VersionLibraryIsNotALoadTimeImport) {
    // The module handle of the running program is its load address, and the offsets in its headers
    // are relative to that address.
    auto base = reinterpret_cast<const BYTE*>(GetModuleHandleA(nullptr));
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    ASSERT_NE(imports.VirtualAddress, 0u);
    std::vector<std::string> names;
    // The descriptor table carries no count; an entry whose Name is zero ends it. Delay-loaded
    // libraries are listed in another directory and so do not appear here.
    for (auto d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         d->Name != 0; ++d) {
        names.push_back(reinterpret_cast<const char*>(base + d->Name));
    }
    ASSERT_FALSE(names.empty());
    // Import names may be in either letter case, hence the comparison that ignores case.
    for (const std::string& name : names) EXPECT_NE(lstrcmpiA(name.c_str(), "version.dll"), 0);
    // Reading a version must still work without that import.
    EXPECT_TRUE(ReadModuleVersion(Module("ok"), VersionText::kFileVersion).has_value());
}

// The language goes in the low word and the code page in the high one, as in a version resource's
// translation table: Entry(0x0412, 949) is 0x03B50412.
DWORD Entry(WORD language, WORD codePage) { return MAKELONG(language, codePage); }

struct TranslationCase {
    const char* name;
    // May hold more entries than bytes admits, which lets a case check that the search stops at
    // the byte count.
    std::vector<DWORD> table;
    UINT bytes;  // of the table handed over
    WORD language;
    // When true, an entry of the same primary language will do if no entry matches exactly.
    bool loose;
    std::optional<DWORD> expected;
};

TEST(FindTranslation, FirstExactEntryThenFirstOfTheSamePrimaryLanguage) {
    const DWORD korean = Entry(0x0412, 949);
    const DWORD koreanUnicode = Entry(0x0412, 1200);
    const DWORD english = Entry(0x0409, 1200);
    const DWORD britishEnglish = Entry(0x0809, 1252);
    const DWORD neutral = Entry(0x0000, 1200);
    const DWORD johab = Entry(0x0812, 1361);  // another Korean sublanguage
    // The primary language is the low ten bits: 0x0812 and 0x0412 both give 0x12, so johab can
    // stand in for Korean, and 0x0809 gives 9. Of 7 bytes only the first 4 make a whole entry, so
    // the Korean one behind it is not seen.
    const TranslationCase cases[] = {
        {"exact, strict", {english, korean}, 8, 0x0412, false, korean},
        {"first exact of two", {korean, koreanUnicode}, 8, 0x0412, false, korean},
        {"sublanguage, strict", {johab}, 4, 0x0412, false, std::nullopt},
        {"sublanguage, loose", {english, johab}, 8, 0x0412, true, johab},
        {"exact beats an earlier sublanguage", {johab, korean}, 8, 0x0412, true, korean},
        {"neutral by language 0", {english, neutral}, 8, 0x0000, true, neutral},
        {"any English by language 9", {britishEnglish, english}, 8, 0x0009, true, britishEnglish},
        {"no match", {english}, 4, 0x0412, true, std::nullopt},
        {"empty table", {}, 0, 0x0412, true, std::nullopt},
        {"only whole entries count", {english, korean}, 7, 0x0412, true, std::nullopt},
        {"the byte count bounds the search", {english, korean}, 4, 0x0412, false, std::nullopt},
    };
    for (const TranslationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty vector's data() need not be null, so the empty case passes nullptr explicitly.
        EXPECT_EQ(FindTranslation(c.table.empty() ? nullptr : c.table.data(), c.bytes, c.language,
                                  c.loose),
                  c.expected);
    }
}

// Version blocks give no alignment promise for the table.
TEST(FindTranslation, ReadsAnUnalignedTable) {
    // The table starts at offset 1 and holds two entries, at offsets 1 and 5, ending exactly at
    // the ninth byte. The first stays zero and does not match, so the search must also step to the
    // second unaligned entry.
    std::vector<char> bytes(9);
    const DWORD korean = Entry(0x0412, 949);
    std::memcpy(bytes.data() + 5, &korean, sizeof korean);
    EXPECT_EQ(FindTranslation(bytes.data() + 1, 8, 0x0412, false), korean);
}

}  // namespace
