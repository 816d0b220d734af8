/*
 * Prepares and clears folders and small files for benchmarks. ScratchFolder ties the parts
 * together: it removes what an earlier run left, then creates the folder anew.
 */
#include "bench/support/bench_files.h"

#include <windows.h>

#include <cstring>

namespace bench {

std::string ScratchFolder(const std::string& name) {
    char temp[MAX_PATH];
    DWORD length = GetTempPathA(sizeof temp, temp);
    // The temporary path already ends with a backslash, so the name is appended directly.
    std::string folder = std::string(temp, length) + name;
    RemoveTree(folder);
    CreateFolders(folder);
    return folder;
}

bool CreateFolders(const std::string& path) {
    if (CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) {
        return true;
    }
    const std::size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos || slash == 0) return false;
    // With only C:\t present, C:\t\a\b fails at first; the recursion creates C:\t\a, and then the
    // second attempt at b succeeds.
    return CreateFolders(path.substr(0, slash)) && CreateDirectoryA(path.c_str(), nullptr);
}

bool WriteSmallFile(const std::string& path, const std::string& contents) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok =
        WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr) &&
        written == contents.size();
    CloseHandle(file);
    return ok;
}

void RemoveTree(const std::string& path) {
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((path + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (std::strcmp(entry.cFileName, ".") == 0 || std::strcmp(entry.cFileName, "..") == 0) {
                continue;
            }
            const std::string child = path + "\\" + entry.cFileName;
            // Links are tested before directories, so that the link itself goes and the tree it
            // points to is never entered. The link may stand for a folder or a file, hence both
            // calls.
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                RemoveDirectoryA(child.c_str());
                DeleteFileA(child.c_str());
            } else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                // A read-only file cannot be deleted until that attribute is cleared.
                SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(child.c_str());
            }
        } while (FindNextFileA(find, &entry));
        FindClose(find);
    }
    // Only an empty folder can be removed, so this comes after its contents, and after the search
    // handle on it is closed.
    RemoveDirectoryA(path.c_str());
}

}  // namespace bench
