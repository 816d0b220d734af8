#pragma once

#include <string>
#include <vector>

namespace win {

// Asks the system to delete a file, or a folder that will be empty by then,
// when it next starts, as installers do for files in use (MoveFileExW with
// MOVEFILE_DELAY_UNTIL_REBOOT; administrator rights). The path is full, of
// any length.
bool ScheduleDeletionAtRestart(const std::wstring& fullPath);

// The deletions the system has on record for its next start (the Session
// Manager's PendingFileRenameOperations pairs that rename to nothing), read
// once.
class PendingDeletions {
public:
    static PendingDeletions Read();

    // The full path (either form, "\\?\" or not) is to be deleted; letter case
    // ignored, as the file system does.
    bool Holds(const std::wstring& fullPath) const;
    bool Empty() const { return paths_.empty(); }

private:
    std::vector<std::wstring> paths_;  // plain full paths, upper case
};

}  // namespace win
