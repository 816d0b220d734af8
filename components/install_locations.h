#pragma once

#include <string>

namespace components {

// The expansion of "%ProgramFiles%", or "c:" when the variable is not defined.
std::string ExpandProgramFiles();

// The folders in which the maker's installers keep one sub-folder per component,
// named by its CLSID; no trailing backslash.
std::string GetZelkModulesFolder();
std::string GetActiveXModulesFolder();

}  // namespace components
