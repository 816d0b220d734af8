#include "win/file_finder.h"

#include <cwchar>

#include "win/file_paths.h"

namespace win {

bool FileFinder::First(const std::wstring& folder) {
    Close();
    std::wstring pattern = LongPathForm(folder);
    if (pattern.empty()) return false;
    if (pattern.back() != L'\\') pattern += L'\\';
    pattern += L'*';
    find_ = FindFirstFileW(pattern.c_str(), &data_);
    return find_ != INVALID_HANDLE_VALUE;
}

bool FileFinder::Next() {
    if (find_ == INVALID_HANDLE_VALUE) return false;
    if (FindNextFileW(find_, &data_)) return true;
    Close();
    return false;
}

void FileFinder::Close() {
    if (find_ != INVALID_HANDLE_VALUE) FindClose(find_);
    find_ = INVALID_HANDLE_VALUE;
}

bool FileFinder::IsDots() const {
    return std::wcscmp(data_.cFileName, L".") == 0 || std::wcscmp(data_.cFileName, L"..") == 0;
}

}  // namespace win
