#include "win/held_folder_listing.h"

#include <cstring>

#include "win/module.h"

namespace win {

namespace {

using GetFileInformationByHandleExFn = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID,
                                                     DWORD);

// 64 KB: a folder of a few hundred entries comes in one answer.
constexpr std::size_t kBufferRecords = 8192;
constexpr std::size_t kNameOffset = offsetof(FILE_ID_BOTH_DIR_INFO, FileName);

GetFileInformationByHandleExFn ListThroughHandleProc() {
    static const auto proc = BindProc<GetFileInformationByHandleExFn>(
        GetModuleHandleA("kernel32.dll"), "GetFileInformationByHandleEx");
    return proc;
}

// A name a folder's entry can have: one name, no path, no stream. Anything
// else joined to the folder's path would lead somewhere other than an entry.
bool IsEntryName(const std::wstring& name) {
    return !name.empty() && name.find_first_of(std::wstring(L"\\/:\0", 4)) == std::wstring::npos;
}

// The system or the folder's file system cannot list through a handle: only
// then is the folder listed by its name. Any other failure lists nothing, as
// the name may lead elsewhere by now.
bool CannotListThroughHandle(DWORD error) {
    return error == ERROR_INVALID_PARAMETER || error == ERROR_INVALID_FUNCTION ||
           error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_LEVEL ||
           error == ERROR_CALL_NOT_IMPLEMENTED;
}

}  // namespace

EntryReading ReadListedEntry(const unsigned char* answer, std::size_t size, std::size_t offset,
                             ListedEntry& entry) {
    if (offset >= size || size - offset < kNameOffset) return EntryReading::kMalformed;
    // Copied out: a driver need not keep its records aligned.
    FILE_ID_BOTH_DIR_INFO record{};
    std::memcpy(&record, answer + offset, kNameOffset);
    const std::size_t room = size - offset - kNameOffset;
    if (record.FileNameLength % sizeof(wchar_t) != 0 || record.FileNameLength > room) {
        return EntryReading::kMalformed;
    }
    if (record.NextEntryOffset != 0 &&
        (record.NextEntryOffset < kNameOffset + record.FileNameLength ||
         record.NextEntryOffset >= size - offset)) {
        return EntryReading::kMalformed;
    }
    entry.nextOffset = record.NextEntryOffset;
    entry.attributes = record.FileAttributes;
    entry.name.resize(record.FileNameLength / sizeof(wchar_t));
    std::memcpy(entry.name.data(), answer + offset + kNameOffset, record.FileNameLength);
    return IsEntryName(entry.name) ? EntryReading::kTaken : EntryReading::kPassedOver;
}

bool HeldFolderListing::First(const HeldFolder& folder) {
    Close();
    if (!folder) return false;
    if (ListThroughHandleProc() != nullptr) {
        handle_ = folder.handle_.Get();
        if (Fill(FileIdBothDirectoryRestartInfo)) return ReadFromHere() || Next();
        DWORD error = GetLastError();
        handle_ = INVALID_HANDLE_VALUE;
        if (!CannotListThroughHandle(error)) return false;
    }
    return finder_.First(folder.Path()) && TakeFinderEntry();
}

bool HeldFolderListing::Next() {
    if (!ThroughHandle()) return finder_.Next() && TakeFinderEntry();
    for (;;) {
        if (entry_.nextOffset != 0) {
            offset_ += entry_.nextOffset;
        } else if (!Fill(FileIdBothDirectoryInfo)) {
            Close();
            return false;
        }
        if (ReadFromHere()) return true;
        if (!ThroughHandle()) return false;
    }
}

void HeldFolderListing::Close() {
    handle_ = INVALID_HANDLE_VALUE;
    offset_ = 0;
    entry_.nextOffset = 0;
    finder_.Close();
}

bool HeldFolderListing::Fill(FILE_INFO_BY_HANDLE_CLASS kind) {
    // The answer's length is not returned, so records are bounded by the
    // buffer. A record that points past the answer reads what an earlier answer
    // of the same folder left there, never memory outside the buffer: clearing
    // it for each answer would cost more than the question to the system.
    if (buffer_.empty()) buffer_.resize(kBufferRecords);
    offset_ = 0;
    entry_.nextOffset = 0;
    return ListThroughHandleProc()(handle_, kind, buffer_.data(),
                                   static_cast<DWORD>(buffer_.size() * sizeof(LONGLONG))) != FALSE;
}

// Takes the record at offset_ as the current entry: false for one passed over
// (the listing stays open) and for a malformed one (the listing ends).
bool HeldFolderListing::ReadFromHere() {
    switch (ReadListedEntry(reinterpret_cast<const unsigned char*>(buffer_.data()),
                            buffer_.size() * sizeof(LONGLONG), offset_, entry_)) {
        case EntryReading::kTaken:
            return true;
        case EntryReading::kPassedOver:
            return false;
        case EntryReading::kMalformed:
            break;
    }
    Close();
    return false;
}

bool HeldFolderListing::TakeFinderEntry() {
    entry_.name.assign(finder_.Name());
    entry_.attributes = finder_.Attributes();
    return true;
}

}  // namespace win
