#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "win/unique_handle.h"

namespace win {

// A folder that is no junction or symbolic link, open and held. It is held
// without sharing its deletion, so while the holder lives nobody can rename or
// remove it and put a link in its place: every path built below it leads where
// the checks said. Close it before removing the folder itself.
//
// A folder is checked three ways, since file systems show links differently:
// its name (or its parent listing's entry) must not be a reparse point, nor
// its handle opened on the link itself; and where the system names open files
// (Windows Vista and later), the handle must be the entry of its parent that
// its name says, not a place a link leads to.
class HeldFolder {
public:
    HeldFolder() = default;

    // Opens a folder by its full path, checked as above against its parent.
    static HeldFolder Open(const std::wstring& folderPath);
    // Opens the folder name inside parent, which a listing of parent gave with
    // these attributes.
    static HeldFolder OpenEntry(const HeldFolder& parent, const std::wstring& name,
                                DWORD listedAttributes);
    // Opens a folder without checking it: the drive, share or system folder a
    // chain of checked folders starts from.
    static HeldFolder OpenBase(const std::wstring& path);

    explicit operator bool() const { return handle_.Valid(); }
    const std::wstring& Path() const { return path_; }
    // Not held because the name or the handle showed a link.
    bool RefusedAsLink() const { return refusedAsLink_; }
    void Close();

    // Whether name, which a listing of this folder gave with these attributes
    // (or INVALID_FILE_ATTRIBUTES to ask its name), is a file of this folder
    // itself and not a link to a file elsewhere: checked as folders are. A
    // missing file is no link either.
    bool HoldsPlainFile(const std::wstring& name, DWORD listedAttributes) const;

private:
    // Lists the folder through handle_.
    friend class HeldFolderListing;

    static HeldFolder OpenChecked(const std::wstring& path, const std::wstring& expectedName);
    static HeldFolder Refused(DWORD attributes);

    UniqueFile handle_;
    std::wstring path_;
    // How the system names the open folder ("\\?\C:\..."); empty where it cannot.
    std::wstring systemName_;
    bool refusedAsLink_ = false;
};

// Every folder from base\names[0] down to base\names[0]\...\names[n-1], each
// held as HeldFolder holds it; empty when any of them is missing or a link. The
// base itself is not checked: it is the system's own folder or a drive.
class HeldFolderChain {
public:
    HeldFolderChain() = default;

    static HeldFolderChain Open(const std::wstring& base, const std::vector<std::wstring>& names);
    // Every folder a full file path leads through below its drive or share
    // (SplitFullPath), or below trustedBase where the path lies inside it (the
    // system folder, which the system itself may redirect); empty also for a
    // path that is not full or names "." or "..".
    static HeldFolderChain OpenFoldersOf(const std::wstring& filePath,
                                         const std::wstring& trustedBase);

    explicit operator bool() const { return !folders_.empty(); }
    // The innermost folder.
    const HeldFolder& Innermost() const { return folders_.back(); }
    const std::wstring& Path() const { return folders_.back().Path(); }
    // Not held because one of the folders was a link.
    bool RefusedAsLink() const { return refusedAsLink_; }

private:
    std::vector<HeldFolder> folders_;
    bool refusedAsLink_ = false;
};

// A reparse point in attributes that were read successfully.
bool IsReparsePoint(DWORD attributes);

// The attributes of a full path, asked of its name (any length);
// INVALID_FILE_ATTRIBUTES when they cannot be read.
DWORD AttributesOf(const std::wstring& path);

}  // namespace win
