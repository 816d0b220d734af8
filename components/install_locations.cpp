#include "components/install_locations.h"

#include <windows.h>

#include <cstring>

#include "win/module.h"

namespace components {

namespace {

constexpr std::size_t kExpansionBufferBytes = 256;
constexpr DWORD kMeasuringBufferBytes = 4 * kExpansionBufferBytes;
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
    // The root may fill at most the 256-byte buffer (255 bytes and the NUL). The
    // expansion is made into a roomier buffer because its result cannot tell a
    // root that fits from one that was cut: it counts characters, not bytes, for
    // double-byte text, and may cut the text without saying so.
    char buffer[kMeasuringBufferBytes] = {};
    DWORD needed = ExpandEnvironmentStringsA(kProgramFilesVariable, buffer, sizeof buffer);
    if (needed == 0 || needed > sizeof buffer) return std::string();
    std::size_t length = strnlen(buffer, sizeof buffer);
    if (length >= kExpansionBufferBytes) return std::string();
    std::string root(buffer, length);
    if (root == kProgramFilesVariable) return kUndefinedRoot;
    return root;
}

std::string GetZelkModulesFolder() { return ModulesFolder("\\Hoxa\\Zelk\\modules"); }

std::string GetActiveXModulesFolder() { return ModulesFolder("\\Hoxa\\HoxaActiveX\\modules"); }

}  // namespace components
