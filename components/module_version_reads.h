#pragma once

#include <optional>
#include <string>
#include <vector>

#include "components/module_version.h"
#include "win/unique_handle.h"

namespace components {

// ReadModuleVersions of some module files on a thread of its own, while the
// thread that started it goes on with other work (detection's scans): the
// texts are handed over whole, in the paths' order, once it waits for them, so
// they are the same whatever the two threads did meanwhile. Where no thread
// can be started, the texts are read when they are waited for.
//
// Besides the page's thread and the removal worker, this is the program's one
// other thread, and it lives only while detection runs: under Wine each
// version read maps its module file, some 1 ms a module, which the walk hides.
class ModuleVersionReads {
public:
    // Nothing to read.
    ModuleVersionReads() = default;
    ModuleVersionReads(std::vector<std::string> paths, VersionText which);
    ~ModuleVersionReads() { Wait(); }
    ModuleVersionReads(const ModuleVersionReads&) = delete;
    ModuleVersionReads& operator=(const ModuleVersionReads&) = delete;

    // Waits for the reads and gives each path's text; empty after the first call.
    std::vector<std::optional<std::string>> Wait();

private:
    static unsigned __stdcall Read(void* reads);

    std::vector<std::string> paths_;
    VersionText which_ = VersionText::kFileVersion;
    std::vector<std::optional<std::string>> texts_;
    win::UniqueHandle thread_;
    bool waited_ = false;
};

}  // namespace components
