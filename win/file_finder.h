#pragma once

#include <windows.h>

#include <string>

namespace win {

// Lists the entries of a folder that match a pattern, in the listing's order,
// over FindFirstFileA / FindNextFileA:
//
//   win::FileFinder finder;
//   for (bool more = finder.First(pattern); more; more = finder.Next()) { ... }
class FileFinder {
public:
    FileFinder() = default;
    FileFinder(const FileFinder&) = delete;
    FileFinder& operator=(const FileFinder&) = delete;
    ~FileFinder() { Close(); }

    // Starts a listing; false when nothing matches or the folder cannot be listed.
    bool First(const std::string& pattern);
    // Moves to the next entry; false at the end of the listing.
    bool Next();
    void Close();

    // The current entry.
    const char* Name() const { return data_.cFileName; }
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
    WIN32_FIND_DATAA data_{};
};

// A junction or symbolic link (a reparse point): walking into it or removing it
// would reach outside the tree that holds it.
bool IsLink(const std::string& path);

}  // namespace win
