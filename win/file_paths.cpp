#include "win/file_paths.h"

namespace win {

namespace {

template <typename Char>
bool IsSeparator(Char c) {
    return c == '\\' || c == '/';
}

template <typename Char>
bool IsFullPathOf(const Char* path) {
    if (path == nullptr || path[0] == 0) return false;
    bool driveLetter = ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (driveLetter && path[1] == ':' && IsSeparator(path[2])) return true;
    return IsSeparator(path[0]) && IsSeparator(path[1]) && path[2] != 0 && path[2] != '.' &&
           path[2] != '?';
}

// The names of path from position start on, split at separators.
std::vector<std::wstring> NamesFrom(std::wstring_view path, std::size_t start) {
    std::vector<std::wstring> names;
    std::wstring name;
    for (std::size_t i = start; i <= path.size(); ++i) {
        if (i == path.size() || IsSeparator(path[i])) {
            names.push_back(name);
            name.clear();
        } else {
            name += path[i];
        }
    }
    return names;
}

}  // namespace

bool IsFullPath(const char* path) { return IsFullPathOf(path); }

bool IsFullPath(std::wstring_view path) { return IsFullPathOf(std::wstring(path).c_str()); }

std::wstring LongPathForm(std::wstring_view fullPath) {
    if (!IsFullPath(fullPath)) return std::wstring();
    std::wstring path(fullPath);
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    if (path[1] == L':') return L"\\\\?\\" + path;
    return L"\\\\?\\UNC\\" + path.substr(2);
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
    std::wstring path(folder);
    if (!path.empty() && !IsSeparator(path.back())) path += L'\\';
    path += name;
    return path;
}

std::wstring LastName(std::wstring_view path) {
    std::size_t separator = path.find_last_of(L"\\/");
    return std::wstring(separator == std::wstring_view::npos ? path : path.substr(separator + 1));
}

bool SplitFullPath(std::wstring_view fullPath, SplitPath& split) {
    if (!IsFullPath(fullPath)) return false;
    std::size_t start = 3;
    if (fullPath[1] != L':') {
        // "\\server\share\": the two names after the leading separators.
        std::size_t server = 2;
        std::size_t share = server;
        while (share < fullPath.size() && !IsSeparator(fullPath[share])) ++share;
        if (share == server || share >= fullPath.size()) return false;
        std::size_t end = share + 1;
        while (end < fullPath.size() && !IsSeparator(fullPath[end])) ++end;
        if (end == share + 1 || end >= fullPath.size()) return false;
        start = end + 1;
    }
    split.root.assign(fullPath.substr(0, start));
    for (wchar_t& c : split.root) {
        if (c == L'/') c = L'\\';
    }
    split.names = NamesFrom(fullPath, start);
    for (const std::wstring& name : split.names) {
        if (name.empty() || name == L"." || name == L"..") return false;
    }
    return true;
}

}  // namespace win
