/*
 * Runs a helper process that keeps a file open or loaded and steers it through two named events.
 * The helper gets both names on its command line, signals the first once it has the file, and is
 * told by the second to let go.
 */
#include "tests/support/file_holder.h"

#include <windows.h>

#include <string>

#include "tests/support/paths.h"

namespace testing_support {

namespace {

std::string HolderCommand(const std::string& path, FileHolder::Hold hold, const std::string& name) {
    std::string mode = hold == FileHolder::Hold::kLoaded ? "--load " : "";
    return CommandLineOf(FixturePath("file_holder.exe"),
                         mode + "\"" + path + "\" " + name + ".ready " + name + ".release");
}

}  // namespace

std::string FileHolder::HolderName() {
    static LONG holders = 0;
    return "HoxaFileHolder." + std::to_string(GetCurrentProcessId()) + "." +
           std::to_string(InterlockedIncrement(&holders));
}

// The events must exist before the process starts, so the member order matters. Both are
// manual-reset and begin unsignalled.
FileHolder::FileHolder(const std::string& path, Hold hold, const std::string& name)
    : ready_(CreateEventA(nullptr, TRUE, FALSE, (name + ".ready").c_str())),
      release_(CreateEventA(nullptr, TRUE, FALSE, (name + ".release").c_str())),
      process_(HolderCommand(path, hold, name), LaunchOptions{"", nullptr, CREATE_NO_WINDOW}) {
    holding_ = process_.Started() && WaitForSingleObject(ready_.Get(), 20000) == WAIT_OBJECT_0;
}

void FileHolder::Release() {
    // This does not test holding_, so a holder whose ready signal came too late is still told to
    // end.
    if (!process_.Started() || !release_.Valid()) return;
    SetEvent(release_.Get());
    process_.WaitForExit(20000);
    holding_ = false;
}

}  // namespace testing_support
