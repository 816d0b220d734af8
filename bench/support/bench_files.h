#pragma once

#include <string>

namespace bench {

// A fresh folder of the benchmark's own under the temporary folder (any older
// one of the same name is removed first); no trailing backslash.
std::string ScratchFolder(const std::string& name);

// Creates the folder and every missing folder above it.
bool CreateFolders(const std::string& path);

// Writes a small file (created or replaced).
bool WriteSmallFile(const std::string& path, const std::string& contents);

// Deletes a folder tree: the benchmark's own clean-up, not the program's.
void RemoveTree(const std::string& path);

}  // namespace bench
