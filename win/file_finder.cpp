/*
 * Walks a folder listing through one search handle, and tests single paths for reparse points.
 */
#include "win/file_finder.h"

#include <cstring>

namespace win {

bool FileFinder::First(const std::string& pattern) {
    Close();
    find_ = FindFirstFileA(pattern.c_str(), &data_);
    return find_ != INVALID_HANDLE_VALUE;
}

bool FileFinder::Next() {
    if (find_ == INVALID_HANDLE_VALUE) return false;
    if (FindNextFileA(find_, &data_)) return true;
    // Closing at once makes later calls return false without asking the system again.
    Close();
    return false;
}

void FileFinder::Close() {
    if (find_ != INVALID_HANDLE_VALUE) FindClose(find_);
    find_ = INVALID_HANDLE_VALUE;
}

bool FileFinder::IsDots() const {
    return std::strcmp(data_.cFileName, ".") == 0 || std::strcmp(data_.cFileName, "..") == 0;
}

bool IsLink(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass as a link.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace win
