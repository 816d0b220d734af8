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
class HeldFolder {
public:
    HeldFolder() = default;

    // Opens path (a full path) when its name and then its open handle both show
    // a folder that is not a reparse point. Under some file systems a link shows
    // only by its name, on others only on the handle once the name was swapped:
    // both are asked.
    static HeldFolder Open(const std::wstring& path);
    // The same for an entry a listing gave, whose attributes the listing read.
    static HeldFolder OpenListed(const std::wstring& path, DWORD listedAttributes);

    explicit operator bool() const { return handle_.Valid(); }
    const std::wstring& Path() const { return path_; }
    // Not held because the name or the handle showed a link.
    bool RefusedAsLink() const { return refusedAsLink_; }
    void Close();

private:
    static HeldFolder OpenChecked(const std::wstring& path);
    static HeldFolder Refused(DWORD attributes);

    UniqueFile handle_;
    std::wstring path_;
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
    // (SplitFullPath); empty also for a path that is not full or names "." or "..".
    static HeldFolderChain OpenFoldersOf(const std::wstring& filePath);

    explicit operator bool() const { return held_; }
    // The innermost folder's path.
    const std::wstring& Path() const { return path_; }
    // Not held because one of the folders was a link.
    bool RefusedAsLink() const { return refusedAsLink_; }

private:
    std::vector<HeldFolder> folders_;
    std::wstring path_;
    bool held_ = false;
    bool refusedAsLink_ = false;
};

// A reparse point in attributes that were read successfully.
bool IsReparsePoint(DWORD attributes);

// The attributes of a full path, asked of its name (any length);
// INVALID_FILE_ATTRIBUTES when they cannot be read.
DWORD AttributesOf(const std::wstring& path);

}  // namespace win
