#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Creates every missing folder of path.
bool MakeFolders(const std::string& path);

// Writes bytes to a file, creating its folders first.
bool WriteFileBytes(const std::string& path, const std::string& bytes);

// Reads a whole file; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
// A file's lines, without their line ends ("\n" or "\r\n"); none when it
// cannot be read.
std::vector<std::string> ReadFileLines(const std::string& path);

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);

// Deletes a folder tree for a test's clean-up: clears read-only bits and never
// follows links. Under Wine a link cannot be deleted from the Windows side, so a
// link and the folders that hold it stay: remove links from the Unix side first.
void RemoveTree(const std::string& path);

}  // namespace testing_support
