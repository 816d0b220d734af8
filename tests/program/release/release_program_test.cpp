// The release program (./scripts/release) against the test build's program:
// stripped of every debug section and symbol and without the standard
// library's bounds checks, but the same program to the system: the same DLLs
// imported and the same resources, manifest included, byte for byte.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/paths.h"

namespace {

// The file's bytes and what its headers say, read as data.
class ProgramFile {
public:
    explicit ProgramFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const auto* dos = At<IMAGE_DOS_HEADER>(0);
        if (!dos || dos->e_magic != IMAGE_DOS_SIGNATURE) return;
        nt_ = At<IMAGE_NT_HEADERS32>(dos->e_lfanew);
        if (!nt_ || nt_->Signature != IMAGE_NT_SIGNATURE ||
            nt_->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
            nt_ = nullptr;
            return;
        }
        size_t first = dos->e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                       nt_->FileHeader.SizeOfOptionalHeader;
        for (WORD i = 0; i < nt_->FileHeader.NumberOfSections; ++i) {
            const auto* section =
                At<IMAGE_SECTION_HEADER>(first + i * sizeof(IMAGE_SECTION_HEADER));
            if (!section) {
                nt_ = nullptr;
                return;
            }
            sections_.push_back(*section);
        }
    }

    bool Valid() const { return nt_ != nullptr; }
    const IMAGE_FILE_HEADER& Header() const { return nt_->FileHeader; }

    // A name longer than eight characters (".debug_info", ".eh_frame") is
    // "/N" in its header: N is its offset in the string table, which follows
    // the symbols (18 bytes each).
    std::vector<std::string> SectionNames() const {
        std::vector<std::string> names;
        const size_t strings = static_cast<size_t>(nt_->FileHeader.PointerToSymbolTable) +
                               size_t{18} * nt_->FileHeader.NumberOfSymbols;
        for (const IMAGE_SECTION_HEADER& section : sections_) {
            const char* header = reinterpret_cast<const char*>(section.Name);
            std::string name(header, strnlen(header, IMAGE_SIZEOF_SHORT_NAME));
            if (name.size() > 1 && name[0] == '/') {
                name = TextAt(strings + std::strtoul(name.c_str() + 1, nullptr, 10));
            }
            names.push_back(name);
        }
        return names;
    }

    // The DLLs the import directory names, in lower case.
    std::set<std::string> ImportedDlls() const {
        std::set<std::string> dlls;
        const IMAGE_DATA_DIRECTORY& directory =
            nt_->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (DWORD rva = directory.VirtualAddress; rva != 0;
             rva += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
            const auto* entry = At<IMAGE_IMPORT_DESCRIPTOR>(FileOffset(rva));
            if (!entry || entry->Name == 0) break;
            std::string name = TextAt(FileOffset(entry->Name));
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            dlls.insert(name);
        }
        return dlls;
    }

    bool Contains(const std::string& text) const {
        return std::search(bytes_.begin(), bytes_.end(), text.begin(), text.end()) != bytes_.end();
    }

private:
    // Null when the file is too short for a T at the offset.
    template <typename T>
    const T* At(size_t offset) const {
        if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T)) return nullptr;
        return reinterpret_cast<const T*>(bytes_.data() + offset);
    }
    // Past the end of the file when no section holds the address.
    size_t FileOffset(DWORD rva) const {
        for (const IMAGE_SECTION_HEADER& section : sections_) {
            DWORD size = std::max(section.Misc.VirtualSize, section.SizeOfRawData);
            if (rva >= section.VirtualAddress && rva - section.VirtualAddress < size) {
                return section.PointerToRawData + (rva - section.VirtualAddress);
            }
        }
        return bytes_.size();
    }
    std::string TextAt(size_t offset) const {
        if (offset >= bytes_.size()) return std::string();
        const char* start = bytes_.data() + offset;
        return std::string(start, strnlen(start, bytes_.size() - offset));
    }

    std::vector<char> bytes_;
    const IMAGE_NT_HEADERS32* nt_ = nullptr;
    std::vector<IMAGE_SECTION_HEADER> sections_;
};

// Every resource of a program: (type, name, language) to its bytes.
using ResourceKey = std::tuple<std::string, std::string, WORD>;
using Resources = std::map<ResourceKey, std::string>;

std::string IdText(LPCSTR id) {
    return IS_INTRESOURCE(id) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(id))
                              : std::string(id);
}

BOOL CALLBACK OnLanguage(HMODULE module, LPCSTR type, LPCSTR name, WORD language, LONG_PTR found) {
    HRSRC resource = FindResourceExA(module, type, name, language);
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    (*reinterpret_cast<Resources*>(found))[{IdText(type), IdText(name), language}] =
        bytes ? std::string(bytes, SizeofResource(module, resource)) : std::string();
    return TRUE;
}
BOOL CALLBACK OnName(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR found) {
    EnumResourceLanguagesA(module, type, name, OnLanguage, found);
    return TRUE;
}
BOOL CALLBACK OnType(HMODULE module, LPSTR type, LONG_PTR found) {
    EnumResourceNamesA(module, type, OnName, found);
    return TRUE;
}

Resources ResourcesOf(const std::string& path) {
    Resources found;
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module) {
        EnumResourceTypesA(module, OnType, reinterpret_cast<LONG_PTR>(&found));
        FreeLibrary(module);
    }
    return found;
}

bool IsDebugSection(const std::string& name) { return name.rfind(".debug", 0) == 0; }

// Text that the standard library's bounds checks leave in a program.
constexpr char kBoundsCheckText[] = "__n < this->size()";

class ReleaseProgram : public ::testing::Test {
protected:
    const std::string testBuildPath_ =
        testing_support::TestFolder() + "\\..\\HoxaActiveXManager.exe";
    const std::string releasePath_ = testing_support::ProgramPath();
    ProgramFile testBuild_{testBuildPath_};
    ProgramFile release_{releasePath_};

    void SetUp() override {
        ASSERT_NE(releasePath_, testBuildPath_) << "HOXA_PROGRAM names no release program";
        ASSERT_TRUE(testBuild_.Valid()) << testBuildPath_;
        ASSERT_TRUE(release_.Valid()) << releasePath_;
    }
};

TEST_F(ReleaseProgram, HasNoDebugSectionsSymbolsOrBoundsChecks) {
    // The test build carries all three, so that each check below can see them.
    const std::vector<std::string> testBuildSections = testBuild_.SectionNames();
    EXPECT_TRUE(std::any_of(testBuildSections.begin(), testBuildSections.end(), IsDebugSection));
    EXPECT_NE(testBuild_.Header().NumberOfSymbols, 0u);
    EXPECT_TRUE(testBuild_.Contains(kBoundsCheckText));

    const std::vector<std::string> releaseSections = release_.SectionNames();
    EXPECT_TRUE(std::count(releaseSections.begin(), releaseSections.end(), ".eh_frame"))
        << "long section names were not read";
    for (const std::string& name : releaseSections) {
        EXPECT_FALSE(IsDebugSection(name)) << name;
    }
    EXPECT_EQ(release_.Header().NumberOfSymbols, 0u);
    EXPECT_FALSE(release_.Contains(kBoundsCheckText));
}

TEST_F(ReleaseProgram, ImportsTheSameSystemDlls) {
    const std::set<std::string> dlls = release_.ImportedDlls();
    EXPECT_TRUE(dlls.count("kernel32.dll")) << "the import directory was not read";
    EXPECT_EQ(dlls, testBuild_.ImportedDlls());
}

TEST_F(ReleaseProgram, HoldsTheSameResourcesAndManifest) {
    const Resources release = ResourcesOf(releasePath_);
    const Resources testBuild = ResourcesOf(testBuildPath_);
    ASSERT_FALSE(testBuild.empty());
    const ResourceKey manifest{"#24", "#1", MAKELANGID(LANG_KOREAN, SUBLANG_DEFAULT)};
    ASSERT_TRUE(release.count(manifest));
    EXPECT_EQ(release.at(manifest), testBuild.at(manifest));
    for (const auto& [key, bytes] : testBuild) {
        auto found = release.find(key);
        ASSERT_NE(found, release.end()) << std::get<0>(key) << " " << std::get<1>(key);
        EXPECT_EQ(found->second, bytes) << std::get<0>(key) << " " << std::get<1>(key);
    }
    EXPECT_EQ(release.size(), testBuild.size());
}

}  // namespace
