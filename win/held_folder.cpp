#include "win/held_folder.h"

#include "win/file_paths.h"

namespace win {

namespace {

// Reading the folder's entries takes part in sharing, so the missing delete
// share keeps every other opener from renaming or removing it.
constexpr DWORD kHeldFolderAccess = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
constexpr DWORD kHeldFolderSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
// The link itself, never what it points to.
constexpr DWORD kHeldFolderFlags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;

bool IsPlainFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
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

HeldFolder HeldFolder::Open(const std::wstring& path) {
    DWORD attributes = AttributesOf(path);
    if (!IsPlainFolder(attributes)) return Refused(attributes);
    return OpenChecked(path);
}

HeldFolder HeldFolder::OpenListed(const std::wstring& path, DWORD listedAttributes) {
    if (!IsPlainFolder(listedAttributes)) return Refused(listedAttributes);
    return OpenChecked(path);
}

HeldFolder HeldFolder::Refused(DWORD attributes) {
    HeldFolder refused;
    refused.refusedAsLink_ = IsReparsePoint(attributes);
    return refused;
}

HeldFolder HeldFolder::OpenChecked(const std::wstring& path) {
    std::wstring longPath = LongPathForm(path);
    if (longPath.empty()) return HeldFolder();
    HeldFolder folder;
    folder.handle_.Reset(CreateFileW(longPath.c_str(), kHeldFolderAccess, kHeldFolderSharing,
                                     nullptr, OPEN_EXISTING, kHeldFolderFlags, nullptr));
    if (!folder.handle_) return HeldFolder();
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(folder.handle_.Get(), &information)) return HeldFolder();
    if (!IsPlainFolder(information.dwFileAttributes)) return Refused(information.dwFileAttributes);
    folder.path_ = path;
    return folder;
}

void HeldFolder::Close() {
    handle_.Reset();
    path_.clear();
}

HeldFolderChain HeldFolderChain::Open(const std::wstring& base,
                                      const std::vector<std::wstring>& names) {
    HeldFolderChain chain;
    std::wstring path = base;
    for (const std::wstring& name : names) {
        path = JoinPath(path, name);
        HeldFolder folder = HeldFolder::Open(path);
        if (!folder) {
            HeldFolderChain refused;
            refused.refusedAsLink_ = folder.RefusedAsLink();
            return refused;
        }
        chain.folders_.push_back(std::move(folder));
    }
    chain.path_ = path;
    chain.held_ = true;
    return chain;
}

HeldFolderChain HeldFolderChain::OpenFoldersOf(const std::wstring& filePath) {
    SplitPath split;
    if (!SplitFullPath(filePath, split)) return HeldFolderChain();
    split.names.pop_back();
    return Open(split.root, split.names);
}

}  // namespace win
