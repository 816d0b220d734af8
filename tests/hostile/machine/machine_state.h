#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hostile {

// Everything a removal could touch on the machine, entry by entry: every key and
// value of the registry as the 32-bit and as the 64-bit view show it, and every
// folder, file and link on drive C:. Entry names are UTF-8 (read with the wide
// calls, so that no name is lost to the code page):
//
//   "reg32 HKLM\SOFTWARE\Foo"         a key of the 32-bit view
//   "reg32 HKLM\SOFTWARE\Foo|Bar"     a value of it ("|" alone: the default value)
//   "reg64 HKU\S-1-5-21-...\Software" the 64-bit view
//   "file C:\Program Files\x.dll"     a folder, file or link on drive C:
//
// Keys named "Wow6432Node" are not read: there one view keeps the keys that the
// other view shows under the names its programs use, which are read as such.
//
// Each entry maps to a fingerprint of what it holds: a value's type and a hash of
// its data; a file's attributes, size and a hash of every byte; a folder's
// attributes; a link's attributes (a link is never followed).
//
// What the system is to do to files when it next starts (the Session Manager's
// PendingFileRenameOperations, which a 32-bit and a 64-bit program see alike)
// is read once more, pair by pair, so that a change of the value tells what
// was scheduled:
//
//   "restart delete file C:\x"           deleted at the next start
//   "restart rename file C:\x to C:\y"   renamed ("!" before the new name: over
//                                        what is there)
//
// Each maps to the number of times the record holds it. The paths are as the
// record names them, without the system's "\??\" before them: the system that
// carries them out is not a 32-bit program, so a path in "system32" is the
// 64-bit one, never redirected.
struct MachineState {
    std::map<std::string, std::string> entries;
    std::uint64_t bytesHashed = 0;
};

// Takes the whole state. Leaves out only what Wine itself rewrites while
// programs run (WineNoise below), so that two states taken around a run that
// changes nothing are equal.
MachineState TakeMachineState();

// A part of the machine that Wine keeps changing on its own, and why.
struct NoiseRule {
    std::string entryPrefix;  // entries that begin with this (case ignored) are left out
    const char* reason;
};
const std::vector<NoiseRule>& WineNoise();

// One difference between two states.
struct Change {
    enum Kind { kAdded, kRemoved, kChanged };
    Kind kind;
    std::string entry;
};
std::vector<Change> Compare(const MachineState& before, const MachineState& after);
std::string Describe(const Change& change);

// Case-insensitive comparison of entry names (ASCII letters only; code page 949
// has no letter case, and UTF-8 continuation bytes are never ASCII).
bool EntryStartsWith(const std::string& entry, const std::string& prefix);
// entry is prefix itself or lies below it (prefix + "\" or, for a key, + "|").
bool EntryIsAtOrBelow(const std::string& entry, const std::string& prefix);

// Entry names for paths written in code page 949, as the program writes them.
// A file path is taken as a 32-bit program means it (Unredirected).
std::string FileEntry(const std::string& ansiPath);
// Where a path that a 32-bit program names lies on the disk: its system32 is
// syswow64, except for the few folders below it that the system shares.
std::string Unredirected(const std::string& ansiPath);
std::string RegistryEntry(int view, const std::string& ansiRootAndPath);
std::string ValueEntry(int view, const std::string& ansiRootAndPath, const std::string& name);

// The record of what the system does at its next start, and the entries its pairs
// make (see MachineState).
inline constexpr char kSessionManagerKey[] = "System\\CurrentControlSet\\Control\\Session Manager";
inline constexpr char kPendingRenamesValue[] = "PendingFileRenameOperations";
inline constexpr char kRestartDeletePrefix[] = "restart delete ";
inline constexpr char kRestartRenamePrefix[] = "restart rename ";
// The value itself, as the registry walk names it in either view.
bool IsPendingRenamesValue(const std::string& entry);
// The file entry a "restart delete" entry names; empty for any other entry.
std::string DeletedAtRestart(const std::string& entry);

// "HKU\<SID of the current user>", the place of HKEY_CURRENT_USER in the entries.
std::string CurrentUserRoot();

// Converts between the code page (949), UTF-16 and UTF-8.
std::wstring AnsiToWide(const std::string& text);
std::string AnsiToUtf8(const std::string& text);
std::string WideToUtf8(const std::wstring& text);

}  // namespace hostile
