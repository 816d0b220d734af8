#include "components/install_locations.h"

#include <windows.h>

#include <cstring>

#include "win/module.h"

namespace components {

namespace {

constexpr DWORD kExpansionBufferBytes = 256;
constexpr const char* kProgramFilesVariable = "%ProgramFiles%";
constexpr const char* kUndefinedRoot = "c:";

std::string ModulesFolder(const char* belowRoot) {
    std::string root = ExpandProgramFiles();
    if (root.empty()) return std::string();
    std::string folder = root + belowRoot;
    if (folder.size() >= MAX_PATH || !win::IsFullPath(folder.c_str())) return std::string();
    return folder;
}

}  // namespace

std::string ExpandProgramFiles() {
    char buffer[kExpansionBufferBytes] = {};
    DWORD needed = ExpandEnvironmentStringsA(kProgramFilesVariable, buffer, sizeof buffer);
    if (needed == 0 || needed > sizeof buffer) return std::string();
    std::size_t length = strnlen(buffer, sizeof buffer);
    if (length == sizeof buffer) return std::string();
    std::string root(buffer, length);
    if (root == kProgramFilesVariable) return kUndefinedRoot;
    return root;
}

std::string GetZelkModulesFolder() { return ModulesFolder("\\Hoxa\\Zelk\\modules"); }

std::string GetActiveXModulesFolder() { return ModulesFolder("\\Hoxa\\HoxaActiveX\\modules"); }

}  // namespace components
