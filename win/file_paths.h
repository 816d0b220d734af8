#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace win {

// "C:\x", "c:/x" or "\\server\share\x": a path the system takes as it stands.
bool IsFullPath(const char* path);
bool IsFullPath(std::wstring_view path);

// The form of a full path that the file calls take past MAX_PATH ("\\?\C:\x",
// "\\?\UNC\server\share\x"), with "/" made "\" since that form takes every
// character as it stands. Empty for a path that is not full.
std::wstring LongPathForm(std::wstring_view fullPath);

// folder + "\" + name, with one separator between them.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

// The last name of a path: what follows its last separator.
std::wstring LastName(std::wstring_view path);

// A full path split into the part that names its drive or share ("C:\",
// "\\server\share\") and the names below it, in order. No value for a path
// that is not full or that holds an empty, "." or ".." name, since the names
// would then not be the folders the path leads through.
struct SplitPath {
    std::wstring root;
    std::vector<std::wstring> names;
};
bool SplitFullPath(std::wstring_view fullPath, SplitPath& split);

}  // namespace win
