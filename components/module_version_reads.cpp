/*
 * The constructor starts one thread that runs Read, and Wait joins it before moving texts_ out to
 * the caller.
 */
#include "components/module_version_reads.h"

#include <process.h>

#include <utility>

namespace components {

ModuleVersionReads::ModuleVersionReads(std::vector<std::string> paths, VersionText which)
    : paths_(std::move(paths)), which_(which) {
    if (paths_.empty()) return;
    // The thread reads paths_ and which_ and writes texts_ alone until Wait
    // has joined it.
    uintptr_t thread = _beginthreadex(nullptr, 0, Read, this, 0, nullptr);
    // _beginthreadex returns 0 on failure; thread_ then tests false, which sends Wait to its own
    // read.
    thread_.Reset(reinterpret_cast<HANDLE>(thread));
}

unsigned __stdcall ModuleVersionReads::Read(void* reads) {
    auto& self = *static_cast<ModuleVersionReads*>(reads);
    self.texts_ = ReadModuleVersions(self.paths_, self.which_);
    return 0;
}

std::vector<std::optional<std::string>> ModuleVersionReads::Wait() {
    // The destructor calls Wait too; without this flag it would read the paths again.
    if (waited_) return {};
    waited_ = true;
    if (thread_) {
        WaitForSingleObject(thread_.Get(), INFINITE);
        thread_.Reset();
    } else if (!paths_.empty()) {
        texts_ = ReadModuleVersions(paths_, which_);
    }
    return std::move(texts_);
}

}  // namespace components
