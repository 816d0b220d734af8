#pragma once

#include <string>

namespace components {

// The Program Files root: the expansion of %ProgramFiles%, or "c:" when the
// variable is not defined. Empty when there is no usable root: the expansion
// fails, is empty, or does not fit its 256-byte buffer. A root that was cut
// short could name another folder, so callers treat empty as "nothing there".
std::string ExpandProgramFiles();

// The maker's two module folders, without a trailing backslash. Empty when the
// root is empty, when the path does not fit a MAX_PATH buffer, or when it is not
// a full path (a relative root would tie the folders to the current folder).
std::string GetZelkModulesFolder();
std::string GetActiveXModulesFolder();

}  // namespace components
