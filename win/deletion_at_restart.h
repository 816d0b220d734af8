#pragma once

#include <string>
#include <vector>

namespace win {

// Where a full path that this process names lies on the disk. A 32-bit
// process on 64-bit Windows reaches the system's 32-bit folder (SysWOW64) by
// the name system32, except for a few folders below it that the system
// shares, and the real system32 by the name Sysnative. The deletions at the
// next start are carried out by the 64-bit system, which takes every name as
// it stands, so the record must hold this form.
std::wstring OnDiskPath(const std::wstring& fullPath);

// Asks the system to delete a file, or a folder that will be empty by then,
// when it next starts, as installers do for files in use (MoveFileExW with
// MOVEFILE_DELAY_UNTIL_REBOOT; administrator rights), recorded where it lies
// on the disk (OnDiskPath). The path is full, of any length.
bool ScheduleDeletionAtRestart(const std::wstring& fullPath);

// The deletions the system has on record for its next start (the Session
// Manager's PendingFileRenameOperations pairs that rename to nothing), read
// once.
class PendingDeletions {
public:
    static PendingDeletions Read();

    // The full path (either form, "\\?\" or not, as this process names it:
    // OnDiskPath) is to be deleted; letter case ignored, as the file system does.
    bool Holds(const std::wstring& fullPath) const;
    bool Empty() const { return paths_.empty(); }

private:
    std::vector<std::wstring> paths_;  // plain full paths, upper case
};

}  // namespace win
