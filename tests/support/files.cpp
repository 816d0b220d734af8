/*
 * File helpers for tests on top of the ANSI Win32 calls, with failure reported by plain return
 * values. Writing creates the folders it needs first, and reading lines builds on reading bytes.
 */
#include "tests/support/files.h"

#include <windows.h>

namespace testing_support {

bool MakeFolders(const std::string& path) {
    if (path.empty()) return false;
    if (FolderExists(path)) return true;
    std::size_t cut = path.find_last_of("\\/");
    // Parents are made first, from the top down. For "C:\a\b" the cut is 4 and "C:\a" is made;
    // there the cut is 2, so the drive itself is not tried.
    if (cut != std::string::npos && cut > 2) MakeFolders(path.substr(0, cut));
    // The second test covers a folder that something else made in the meantime.
    return CreateDirectoryA(path.c_str(), nullptr) || FolderExists(path);
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::size_t cut = path.find_last_of("\\/");
    if (cut != std::string::npos) MakeFolders(path.substr(0, cut));
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

// Gives an empty string both for an empty file and for one that cannot be opened.
std::string ReadFileBytes(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::string();
    std::string bytes;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0)
        bytes.append(chunk, read);
    CloseHandle(file);
    return bytes;
}

std::vector<std::string> ReadFileLines(const std::string& path) {
    std::vector<std::string> lines;
    const std::string bytes = ReadFileBytes(path);
    std::size_t start = 0;
    // A newline at the end adds no empty last line: "a\n" gives one line.
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool FileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void RemoveTree(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    // Folders that are links are dealt with here, so the recursion below never walks into their
    // target.
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // Clears the read-only attribute, which would make the deletion fail.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        // A link to a folder is never removed with RemoveDirectoryA: under Wine that
        // empties its target and keeps the link. DeleteFileA takes only plain files.
        DeleteFileA(path.c_str());
        return;
    }
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((path + "\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = data.cFileName;
            // Following these two would lead back into this folder or up to its parent.
            if (name == "." || name == "..") continue;
            RemoveTree(path + "\\" + name);
        } while (FindNextFileA(find, &data));
        // The search must be closed first, as its open handle would keep the folder from going
        // away.
        FindClose(find);
    }
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryA(path.c_str());
}

}  // namespace testing_support
