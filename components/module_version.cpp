#include "components/module_version.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "components/catalogue.h"
#include "win/module.h"

namespace components {

namespace {

using GetFileVersionInfoSizeFn = DWORD(WINAPI*)(LPCSTR, LPDWORD);
using GetFileVersionInfoFn = BOOL(WINAPI*)(LPCSTR, DWORD, DWORD, LPVOID);
using VerQueryValueFn = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);

constexpr const char* kNoVersionText = "0,0,0,0";
constexpr WORD kNeutralLanguage = 0;
constexpr WORD kEnglishLanguage = 9;

// version.dll is not one of the DLLs Windows always takes from its system
// folder, so it is loaded from there by full path for the time of one read.
struct VersionLibrary {
    // Must stay the first member: members are initialised in declaration order, and the three
    // bindings below use the loaded module.
    win::Module module = win::LoadSystemModule("version.dll");
    GetFileVersionInfoSizeFn getSize =
        win::BindProc<GetFileVersionInfoSizeFn>(module.Get(), "GetFileVersionInfoSizeA");
    GetFileVersionInfoFn getInfo =
        win::BindProc<GetFileVersionInfoFn>(module.Get(), "GetFileVersionInfoA");
    VerQueryValueFn query = win::BindProc<VerQueryValueFn>(module.Get(), "VerQueryValueA");

    bool Ready() const { return getSize && getInfo && query; }
};

// Falls back from the user's exact language to its primary language, then neutral, English and
// finally the first entry. With user language 0x0412 and a table holding only 0x0409, the first
// three searches miss and the English one finds it. An empty table gives nothing.
std::optional<DWORD> ChooseTranslation(const void* table, UINT bytes) {
    WORD userLanguage = GetUserDefaultLangID();
    if (auto entry = FindTranslation(table, bytes, userLanguage, false)) return entry;
    if (auto entry = FindTranslation(table, bytes, userLanguage, true)) return entry;
    if (auto entry = FindTranslation(table, bytes, kNeutralLanguage, true)) return entry;
    if (auto entry = FindTranslation(table, bytes, kEnglishLanguage, true)) return entry;
    if (bytes >= sizeof(DWORD)) {
        DWORD first;
        std::memcpy(&first, table, sizeof first);
        return first;
    }
    return std::nullopt;
}

// The named text of the translation's string table; empty when it is missing or
// longer than a record holds (a cut version text would be a different version).
std::string QueryText(const VersionLibrary& library, const std::vector<char>& block,
                      const std::string& subBlock, const char* name) {
    void* text = nullptr;
    UINT length = 0;
    std::string query = subBlock + name;
    if (!library.query(block.data(), query.c_str(), &text, &length) || text == nullptr) {
        return std::string();
    }
    // The length bounds the scan, so a text without a terminator is not read past its end.
    std::size_t size = strnlen(static_cast<const char*>(text), length);
    if (size > kMaxRecordText) return std::string();
    return std::string(static_cast<const char*>(text), size);
}

}  // namespace

std::optional<DWORD> FindTranslation(const void* table, UINT bytes, WORD language, bool loose) {
    if (table == nullptr) return std::nullopt;
    // A trailing partial entry is dropped: 10 bytes count as 2 entries.
    const UINT count = bytes / sizeof(DWORD);
    auto entryAt = [table](UINT i) {
        DWORD entry;
        std::memcpy(&entry, static_cast<const char*>(table) + i * sizeof entry, sizeof entry);
        return entry;
    };
    for (UINT i = 0; i < count; ++i) {
        if (LOWORD(entryAt(i)) == language) return entryAt(i);
    }
    // The exact pass has covered the whole table by now, so a later exact match beats an earlier
    // loose one.
    if (!loose) return std::nullopt;
    for (UINT i = 0; i < count; ++i) {
        if (LOBYTE(LOWORD(entryAt(i))) == LOBYTE(language)) return entryAt(i);
    }
    return std::nullopt;
}

namespace {

// One module's text, with version.dll bound by the caller.
std::optional<std::string> ReadWith(const VersionLibrary& library, const std::string& path,
                                    VersionText which) {
    if (!library.Ready()) return std::nullopt;
    DWORD unused = 0;
    DWORD size = library.getSize(path.c_str(), &unused);
    if (size == 0) return std::nullopt;
    std::vector<char> block(size);
    if (!library.getInfo(path.c_str(), 0, size, block.data())) return std::nullopt;

    std::string fileVersion;
    std::string productVersion;
    void* table = nullptr;
    UINT tableBytes = 0;
    if (!library.query(block.data(), "\\VarFileInfo\\Translation", &table, &tableBytes)) {
        table = nullptr;
        tableBytes = 0;
    }
    if (auto entry = ChooseTranslation(table, table ? tableBytes : 0)) {
        char subBlock[64];
        std::snprintf(subBlock, sizeof subBlock, "\\StringFileInfo\\%04X%04X\\",
                      static_cast<unsigned>(LOWORD(*entry)), static_cast<unsigned>(HIWORD(*entry)));
        fileVersion = QueryText(library, block, subBlock, "FileVersion");
        productVersion = QueryText(library, block, subBlock, "ProductVersion");
    }
    const std::string& text = which == VersionText::kFileVersion ? fileVersion : productVersion;
    return text.empty() ? std::string(kNoVersionText) : text;
}

}  // namespace

std::optional<std::string> ReadModuleVersion(const std::string& path, VersionText which) {
    return ReadWith(VersionLibrary(), path, which);
}

std::vector<std::optional<std::string>> ReadModuleVersions(const std::vector<std::string>& paths,
                                                           VersionText which) {
    const VersionLibrary library;
    std::vector<std::optional<std::string>> texts;
    texts.reserve(paths.size());
    for (const std::string& path : paths) texts.push_back(ReadWith(library, path, which));
    return texts;
}

}  // namespace components
