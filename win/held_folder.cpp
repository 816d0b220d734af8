#include "win/held_folder.h"

#include <algorithm>

#include "win/file_paths.h"
#include "win/module.h"

namespace win {

namespace {

// Reading the folder's entries takes part in sharing, so the missing delete
// share keeps every other opener from renaming or removing it.
constexpr DWORD kHeldFolderAccess = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
constexpr DWORD kHeldFolderSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
// A file is only looked at: it must stay open to its own deletion.
constexpr DWORD kLookSharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The link itself, never what it points to, where the file system can tell.
constexpr DWORD kOpenFlags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
constexpr DWORD kSystemNameChars = 32768;
// Room for most names at the first asking; a longer one is asked again.
constexpr DWORD kShortSystemNameChars = MAX_PATH;

using GetFinalPathNameByHandleFn = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
using GetFileInformationByHandleExFn = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID,
                                                     DWORD);

bool IsPlainFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool IsPlainFile(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

UniqueFile OpenForLooking(const std::wstring& path, DWORD access, DWORD sharing) {
    std::wstring longPath = LongPathForm(path);
    if (longPath.empty()) return UniqueFile();
    return UniqueFile(CreateFileW(longPath.c_str(), access, sharing, nullptr, OPEN_EXISTING,
                                  kOpenFlags, nullptr));
}

// The attributes of an open file or folder. From Windows Vista on they are
// asked alone: the older question also reads the volume's details, many times
// the cost, and the walks ask it of every entry.
DWORD HandleAttributes(HANDLE handle) {
    static const auto attributesAlone = BindProc<GetFileInformationByHandleExFn>(
        GetModuleHandleA("kernel32.dll"), "GetFileInformationByHandleEx");
    if (attributesAlone != nullptr) {
        FILE_ATTRIBUTE_TAG_INFO information{};
        if (!attributesAlone(handle, FileAttributeTagInfo, &information, sizeof information)) {
            return INVALID_FILE_ATTRIBUTES;
        }
        return information.FileAttributes;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information)) return INVALID_FILE_ATTRIBUTES;
    return information.dwFileAttributes;
}

// The path the system gives an open file or folder: where a link that the
// other checks missed led, not the name it was opened by. Empty before Windows
// Vista, which cannot say.
std::wstring SystemNameOf(HANDLE handle) {
    static const auto finalPathName = BindProc<GetFinalPathNameByHandleFn>(
        GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleW");
    if (finalPathName == nullptr) return std::wstring();
    // Asked of every folder and file the walks check: a buffer of the longest
    // name each time would cost more to clear than the question.
    std::wstring name(kShortSystemNameChars, L'\0');
    DWORD length = finalPathName(handle, name.data(), kShortSystemNameChars, 0);
    if (length >= kShortSystemNameChars) {
        // Too short: the answer is the room the name needs, its null counted.
        if (length > kSystemNameChars) return std::wstring();
        name.assign(length, L'\0');
        length = finalPathName(handle, name.data(), static_cast<DWORD>(name.size()), 0);
        if (length >= name.size()) return std::wstring();
    }
    if (length == 0) return std::wstring();
    name.resize(length);
    return name;
}

std::wstring Uppercase(std::wstring text) {
    if (!text.empty()) CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// Whether an open entry's system name is its parent's followed by its own
// name: true where the system names no open files.
bool IsEntryOf(const std::wstring& parentSystemName, const std::wstring& name, HANDLE entry) {
    if (parentSystemName.empty()) return true;
    std::wstring entryName = SystemNameOf(entry);
    return !entryName.empty() &&
           Uppercase(entryName) == Uppercase(JoinPath(parentSystemName, name));
}

// The last name of a full path and the folder that holds it; false for a path
// without one.
bool SplitLastName(const std::wstring& path, std::wstring& folder, std::wstring& name) {
    SplitPath split;
    if (!SplitFullPath(path, split)) return false;
    name = split.names.back();
    split.names.pop_back();
    folder = split.root;
    for (const std::wstring& part : split.names) folder = JoinPath(folder, part);
    return true;
}

}  // namespace

bool IsReparsePoint(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

DWORD AttributesOf(const std::wstring& path) {
    std::wstring longPath = LongPathForm(path);
    if (longPath.empty()) return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(longPath.c_str());
}

HeldFolder HeldFolder::Open(const std::wstring& folderPath) {
    // "C:\x\" names the folder "C:\x".
    std::wstring path = folderPath;
    while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    std::wstring parentPath;
    std::wstring name;
    if (!SplitLastName(path, parentPath, name)) return HeldFolder();
    HeldFolder parent = OpenBase(parentPath);
    if (!parent) return Refused(AttributesOf(path));
    HeldFolder folder = OpenEntry(parent, name, AttributesOf(path));
    if (folder) folder.path_ = path;
    return folder;
}

HeldFolder HeldFolder::OpenEntry(const HeldFolder& parent, const std::wstring& name,
                                 DWORD listedAttributes) {
    if (!IsPlainFolder(listedAttributes)) return Refused(listedAttributes);
    std::wstring path = JoinPath(parent.path_, name);
    std::wstring expected = parent.systemName_.empty() ? L"" : JoinPath(parent.systemName_, name);
    return OpenChecked(path, expected);
}

HeldFolder HeldFolder::OpenBase(const std::wstring& path) {
    HeldFolder base;
    base.handle_ = OpenForLooking(path, kHeldFolderAccess, kLookSharing);
    if (!base.handle_) return HeldFolder();
    base.path_ = path;
    base.systemName_ = SystemNameOf(base.handle_.Get());
    return base;
}

HeldFolder HeldFolder::OpenChecked(const std::wstring& path, const std::wstring& expectedName) {
    HeldFolder folder;
    folder.handle_ = OpenForLooking(path, kHeldFolderAccess, kHeldFolderSharing);
    if (!folder.handle_) return HeldFolder();
    DWORD attributes = HandleAttributes(folder.handle_.Get());
    if (!IsPlainFolder(attributes)) return Refused(attributes);
    folder.systemName_ = SystemNameOf(folder.handle_.Get());
    bool systemNames = !expectedName.empty() && !folder.systemName_.empty();
    if (systemNames && Uppercase(folder.systemName_) != Uppercase(expectedName)) {
        HeldFolder refused;
        refused.refusedAsLink_ = true;
        return refused;
    }
    folder.path_ = path;
    return folder;
}

HeldFolder HeldFolder::Refused(DWORD attributes) {
    HeldFolder refused;
    refused.refusedAsLink_ = IsReparsePoint(attributes);
    return refused;
}

void HeldFolder::Close() {
    handle_.Reset();
    path_.clear();
    systemName_.clear();
}

bool HeldFolder::HoldsPlainFile(const std::wstring& name, DWORD listedAttributes) const {
    std::wstring path = JoinPath(path_, name);
    if (listedAttributes == INVALID_FILE_ATTRIBUTES) {
        listedAttributes = AttributesOf(path);
        if (listedAttributes == INVALID_FILE_ATTRIBUTES) return true;
    }
    if (!IsPlainFile(listedAttributes)) return false;
    UniqueFile file = OpenForLooking(path, FILE_READ_ATTRIBUTES, kLookSharing);
    // A file that cannot be opened to look at cannot be loaded or deleted either.
    if (!file) return true;
    return IsPlainFile(HandleAttributes(file.Get())) && IsEntryOf(systemName_, name, file.Get());
}

HeldFolderChain HeldFolderChain::Open(const std::wstring& base,
                                      const std::vector<std::wstring>& names) {
    HeldFolderChain chain;
    chain.folders_.push_back(HeldFolder::OpenBase(base));
    if (!chain.folders_.back()) return HeldFolderChain();
    for (const std::wstring& name : names) {
        const HeldFolder& parent = chain.folders_.back();
        HeldFolder folder =
            HeldFolder::OpenEntry(parent, name, AttributesOf(JoinPath(parent.Path(), name)));
        if (!folder) {
            HeldFolderChain refused;
            refused.refusedAsLink_ = folder.RefusedAsLink();
            return refused;
        }
        chain.folders_.push_back(std::move(folder));
    }
    return chain;
}

HeldFolderChain HeldFolderChain::OpenFoldersOf(const std::wstring& filePath,
                                               const std::wstring& trustedBase) {
    SplitPath split;
    if (!SplitFullPath(filePath, split)) return HeldFolderChain();
    split.names.pop_back();
    SplitPath base;
    if (!trustedBase.empty() && SplitFullPath(trustedBase, base) &&
        Uppercase(base.root) == Uppercase(split.root) && base.names.size() <= split.names.size() &&
        std::equal(base.names.begin(), base.names.end(), split.names.begin(),
                   [](const std::wstring& a, const std::wstring& b) {
                       return Uppercase(a) == Uppercase(b);
                   })) {
        split.names.erase(split.names.begin(),
                          split.names.begin() + static_cast<std::ptrdiff_t>(base.names.size()));
        return Open(trustedBase, split.names);
    }
    return Open(split.root, split.names);
}

}  // namespace win
