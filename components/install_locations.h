#pragma once

#include <string>

#include "win/held_folder.h"

namespace components {

// The system's own folder for this process's program files (for a 32-bit
// program on 64-bit Windows, the x86 one), never the environment's
// %ProgramFiles%: an elevated process takes its environment from the user's
// profile, which any program the user runs may change. Empty when the system
// cannot say, or says something that is not a full path: then nothing is
// looked for or removed anywhere.
std::wstring ProgramFilesRoot();

// The maker's folders below the root.
enum class MakerFolder { kZelkModules, kActiveXModules, kZelkSaved, kActiveXSaved };

// The folder's path, without a trailing backslash; empty without a root.
std::wstring MakerFolderPath(MakerFolder folder);

// The folder held from "Hoxa" down, each part checked for links and held so it
// stays what was checked (win::HeldFolderChain); empty without a root, or when
// a part is missing or a link. The root itself is not checked: an
// administrator may have moved Program Files behind a link.
win::HeldFolderChain HoldMakerFolder(MakerFolder folder);

// The two module folders the listing and the removal walk.
std::wstring GetZelkModulesFolder();
std::wstring GetActiveXModulesFolder();

}  // namespace components
