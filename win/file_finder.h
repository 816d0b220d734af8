#pragma once

#include <windows.h>

#include <string>

namespace win {

// Lists every entry of a folder in the listing's order, under the names the
// file system keeps (UTF-16), for folders at any depth:
//
//   win::FileFinder finder;
//   for (bool more = finder.First(folder); more; more = finder.Next()) { ... }
//
// A name listed here is the name to act on: a code page's reading of it could
// turn a character into a separator or into a sibling's name.
class FileFinder {
public:
    FileFinder() = default;
    FileFinder(const FileFinder&) = delete;
    FileFinder& operator=(const FileFinder&) = delete;
    ~FileFinder() { Close(); }

    // Starts listing a folder given by its full path; false when it holds nothing
    // or cannot be listed.
    bool First(const std::wstring& folder);
    // Moves to the next entry; false at the end of the listing.
    bool Next();
    void Close();

    // The current entry.
    const wchar_t* Name() const { return data_.cFileName; }
    DWORD Attributes() const { return data_.dwFileAttributes; }
    bool IsDirectory() const { return (data_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    // A junction or symbolic link: walking into it would leave the tree.
    bool IsReparsePoint() const {
        return (data_.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    }
    // "." or "..".
    bool IsDots() const;

private:
    HANDLE find_ = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data_{};
};

}  // namespace win
