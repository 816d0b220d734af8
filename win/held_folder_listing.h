#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "win/file_finder.h"
#include "win/held_folder.h"

namespace win {

// One entry of a listing's answer (FILE_ID_BOTH_DIR_INFO records), as read
// from it. The answer comes from a file system driver, so it is outside input:
// every record is checked against the bytes it may occupy.
struct ListedEntry {
    std::wstring name;
    DWORD attributes = 0;
    // From this record to the next; 0 for the answer's last.
    DWORD nextOffset = 0;
};

enum class EntryReading {
    kTaken,
    // Its name is no single entry's name (empty, a path or a stream): the
    // listing passes over it to the next record.
    kPassedOver,
    // It reaches past the answer's bytes or into the next record: the listing
    // ends there.
    kMalformed,
};

// Reads the record at offset of an answer of size bytes.
EntryReading ReadListedEntry(const unsigned char* answer, std::size_t size, std::size_t offset,
                             ListedEntry& entry);

// Lists the entries of a held folder through the handle that holds it, so the
// entries are those of exactly the folder its checks passed, not of whatever
// its name leads to by now; in the listing's order, with the answers
// FileFinder gives:
//
//   win::HeldFolderListing listing;
//   for (bool more = listing.First(folder); more; more = listing.Next()) { ... }
//
// Where the system cannot list through a handle (before Windows Vista, or a
// file system that does not answer on one), the folder is listed by its name
// as FileFinder lists it; any other failure lists nothing, as the name may
// lead elsewhere by now.
// The folder must stay held while it is listed, and one listing of a folder
// runs at a time: the handle keeps the place a listing has reached.
class HeldFolderListing {
public:
    HeldFolderListing() = default;
    HeldFolderListing(const HeldFolderListing&) = delete;
    HeldFolderListing& operator=(const HeldFolderListing&) = delete;

    // Starts listing a held folder; false when it holds nothing, is not held
    // or cannot be listed.
    bool First(const HeldFolder& folder);
    // Moves to the next entry; false at the end of the listing.
    bool Next();
    // Ends the listing; due before the folder is closed.
    void Close();

    // The current entry.
    const std::wstring& Name() const { return entry_.name; }
    DWORD Attributes() const { return entry_.attributes; }
    bool IsDirectory() const { return (entry_.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    // A junction or symbolic link: walking into it would leave the tree.
    bool IsReparsePoint() const { return (entry_.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
    // "." or "..".
    bool IsDots() const { return entry_.name == L"." || entry_.name == L".."; }

    // Whether the entries come through the held handle, not by the folder's name.
    bool ThroughHandle() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    bool Fill(FILE_INFO_BY_HANDLE_CLASS kind);
    bool ReadFromHere();
    bool TakeFinderEntry();

    HANDLE handle_ = INVALID_HANDLE_VALUE;
    // The file system's answer, in records aligned as it lays them out.
    std::vector<LONGLONG> buffer_;
    std::size_t offset_ = 0;
    FileFinder finder_;
    ListedEntry entry_;
};

}  // namespace win
