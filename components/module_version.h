#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace components {

// Which text of a version resource to read.
enum class VersionText { kFileVersion = 0, kProductVersion = 1 };

// The version text of a module file: the chosen translation's "FileVersion" or
// "ProductVersion", or "0,0,0,0" when the resource has no such text (or none
// within 255 bytes). Nothing when the file has no readable version resource.
// version.dll is bound at run time from the system folder.
std::optional<std::string> ReadModuleVersion(const std::string& path, VersionText which);
// ReadModuleVersion of each path, in their order, with version.dll bound once.
std::vector<std::optional<std::string>> ReadModuleVersions(const std::vector<std::string>& paths,
                                                           VersionText which);

// Searches a translation table (32-bit entries: language in the low word, code
// page in the high word; `bytes` long) for the first entry of the language;
// loose, it then takes the first entry whose primary language byte matches.
std::optional<DWORD> FindTranslation(const void* table, UINT bytes, WORD language, bool loose);

}  // namespace components
