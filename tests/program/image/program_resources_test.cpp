// What the program file itself carries: every resource in Korean (1042), a
// manifest that asks for administrator rights and the version 6 common
// controls and declares per-monitor DPI awareness, and a version resource in
// the Korean code page.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/paths.h"

namespace {

// One resource in one language; a resource present in two languages makes two entries.
struct ResourceEntry {
    std::string type;
    std::string name;
    WORD language;
};

// A resource type or name is either a small integer carried in the pointer or a real string. The
// integer 102 becomes "#102"; reading it as a string would access an invalid address.
std::string IdText(LPCSTR id) {
    return IS_INTRESOURCE(id) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(id))
                              : std::string(id);
}

// Loads the program file for each test and collects its resources in entries_. The enumeration
// nests: each type starts one over its names, and each name one over its languages. The callbacks
// are static, so the fixture travels through them as the LONG_PTR argument.
class ProgramImage : public ::testing::Test {
protected:
    void SetUp() override {
        std::string path = testing_support::TestFolder() + "\\..\\HoxaActiveXManager.exe";
        // Mapped as data, so none of the program's code runs.
        module_ = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module_, nullptr) << path;
        EnumResourceTypesA(module_, &ProgramImage::OnType, reinterpret_cast<LONG_PTR>(this));
    }
    void TearDown() override {
        // TearDown also runs after the assertion in SetUp has failed, when module_ is null.
        if (module_) FreeLibrary(module_);
    }

    // Empty when the resource is missing. The copy takes its length from the resource size, so
    // zero bytes inside binary data are kept.
    std::string Resource(LPCSTR type, LPCSTR name) const {
        HRSRC found = FindResourceA(module_, name, type);
        if (!found) return std::string();
        HGLOBAL loaded = LoadResource(module_, found);
        const char* bytes = static_cast<const char*>(LockResource(loaded));
        return bytes ? std::string(bytes, SizeofResource(module_, found)) : std::string();
    }

    HMODULE module_ = nullptr;
    std::vector<ResourceEntry> entries_;

private:
    static BOOL CALLBACK OnType(HMODULE module, LPSTR type, LONG_PTR self) {
        EnumResourceNamesA(module, type, &ProgramImage::OnName, self);
        // TRUE continues the enumeration; FALSE would end it after the first type.
        return TRUE;
    }
    static BOOL CALLBACK OnName(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR self) {
        EnumResourceLanguagesA(module, type, name, &ProgramImage::OnLanguage, self);
        return TRUE;
    }
    static BOOL CALLBACK OnLanguage(HMODULE, LPCSTR type, LPCSTR name, WORD language,
                                    LONG_PTR self) {
        reinterpret_cast<ProgramImage*>(self)->entries_.push_back(
            {IdText(type), IdText(name), language});
        return TRUE;
    }
};

TEST_F(ProgramImage, EveryResourceIsKorean) {
    // Without this, an enumeration that found nothing would pass, as the loop would check nothing.
    ASSERT_FALSE(entries_.empty());
    for (const ResourceEntry& entry : entries_) {
        // LANG_KOREAN is 0x12 and SUBLANG_DEFAULT is 1, shifted left by 10 bits: 0x0412, or 1042.
        EXPECT_EQ(entry.language, MAKELANGID(LANG_KOREAN, SUBLANG_DEFAULT))
            << "type " << entry.type << " name " << entry.name;
    }
}

TEST_F(ProgramImage, CarriesTheTemplatesPicturesAndIconTheWizardNeeds) {
    for (int id : {102, 137, 138, 139, 140, 141}) {
        EXPECT_FALSE(Resource(RT_DIALOG, MAKEINTRESOURCEA(id)).empty()) << "template " << id;
    }
    for (int id : {129, 130, 131}) {
        EXPECT_FALSE(Resource(RT_BITMAP, MAKEINTRESOURCEA(id)).empty()) << "bitmap " << id;
    }
    EXPECT_FALSE(Resource(RT_GROUP_ICON, MAKEINTRESOURCEA(128)).empty());
}

TEST_F(ProgramImage, ManifestAsksForAdministratorAndCommonControls6) {
    std::string manifest = Resource(RT_MANIFEST, MAKEINTRESOURCEA(1));
    ASSERT_FALSE(manifest.empty());
    // A plain text search, so single quotes or spaces around the equals sign in the manifest would
    // fail it.
    EXPECT_NE(manifest.find("level=\"requireAdministrator\""), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
}

// Read back through the system's own activation context, as the loader reads
// it: per-monitor version 2 where the system knows it, the system's scale where
// it knows only the older setting.
TEST_F(ProgramImage, ManifestDeclaresPerMonitorDpiAwarenessWithTheSystemScaleFallback) {
    std::string path = testing_support::TestFolder() + "\\..\\HoxaActiveXManager.exe";
    ACTCTXA request{};
    request.cbSize = sizeof(request);
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = path.c_str();
    request.lpResourceName = MAKEINTRESOURCEA(1);
    HANDLE context = CreateActCtxA(&request);
    ASSERT_NE(context, INVALID_HANDLE_VALUE) << GetLastError();
    struct Setting {
        const wchar_t* space;
        const wchar_t* name;
        const wchar_t* value;
    };
    for (const Setting& setting : {Setting{L"http://schemas.microsoft.com/SMI/2016/WindowsSettings",
                                           L"dpiAwareness", L"PerMonitorV2"},
                                   Setting{L"http://schemas.microsoft.com/SMI/2005/WindowsSettings",
                                           L"dpiAware", L"true"}}) {
        SCOPED_TRACE(::testing::Message() << setting.name);
        wchar_t value[64] = {};
        SIZE_T written = 0;
        EXPECT_TRUE(QueryActCtxSettingsW(0, context, setting.space, setting.name, value,
                                         sizeof(value) / sizeof(value[0]), &written))
            << GetLastError();
        EXPECT_STREQ(value, setting.value);
    }
    ReleaseActCtx(context);
}

TEST_F(ProgramImage, VersionResourceIsInTheKoreanCodePage) {
    std::string version = Resource(RT_VERSION, MAKEINTRESOURCEA(1));
    ASSERT_FALSE(version.empty());
    // VerQueryValue needs a writable copy of the block.
    std::vector<char> block(version.begin(), version.end());
    // The added half is zeroed and leaves the ANSI query room behind the block for converted text.
    block.resize(block.size() * 2);
    HMODULE library = LoadLibraryA("version.dll");
    ASSERT_NE(library, nullptr);
    using Query = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);
    auto query =
        reinterpret_cast<Query>(reinterpret_cast<void*>(GetProcAddress(library, "VerQueryValueA")));
    ASSERT_NE(query, nullptr);
    void* table = nullptr;
    UINT bytes = 0;
    ASSERT_TRUE(query(block.data(), "\\VarFileInfo\\Translation", &table, &bytes));
    ASSERT_GE(bytes, 4u);
    // The table points into block, which must stay alive and unchanged here. The language is the
    // low word and the code page the high one: 0x03B50412 splits into 0x0412 and 0x03B5, which is
    // 949.
    DWORD first = *static_cast<DWORD*>(table);
    EXPECT_EQ(LOWORD(first), 0x0412);
    EXPECT_EQ(HIWORD(first), 949);
    FreeLibrary(library);
}

}  // namespace
