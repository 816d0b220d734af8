#include "components/install_locations.h"

#include <windows.h>

namespace components {

namespace {

constexpr DWORD kExpansionBytes = 256;
constexpr char kProgramFilesVariable[] = "%ProgramFiles%";
constexpr char kFallbackRoot[] = "c:";

}  // namespace

std::string ExpandProgramFiles() {
    char buffer[kExpansionBytes] = {};
    DWORD length = ExpandEnvironmentStringsA(kProgramFilesVariable, buffer, sizeof buffer);
    // A root that does not fit is as good as none: a cut path would name another folder.
    if (length == 0 || length > sizeof buffer) return kFallbackRoot;
    std::string root(buffer);
    if (root == kProgramFilesVariable) return kFallbackRoot;
    return root;
}

std::string GetZelkModulesFolder() { return ExpandProgramFiles() + "\\Hoxa\\Zelk\\modules"; }

std::string GetActiveXModulesFolder() {
    return ExpandProgramFiles() + "\\Hoxa\\HoxaActiveX\\modules";
}

}  // namespace components
