#include "tests/support/paths.h"

#include <windows.h>

namespace testing_support {

std::string TestFolder() {
    char buffer[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    std::string path(buffer, length);
    return path.substr(0, path.find_last_of("\\/"));
}

std::string FixturePath(const std::string& name) { return TestFolder() + "\\fixtures\\" + name; }

std::string ProgramFilesFolder() {
    char buffer[MAX_PATH];
    DWORD length = ExpandEnvironmentStringsA("%ProgramFiles%", buffer, sizeof buffer);
    if (length == 0 || length > sizeof buffer) return std::string();
    return std::string(buffer);
}

}  // namespace testing_support
