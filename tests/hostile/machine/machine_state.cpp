/*
 * Takes a record of the registry and of drive C:, and lists the differences between two such
 * records. Each key, value, folder and file becomes a text entry such as "reg32 HKLM\...|name" or
 * "file C:\...", mapped to a short description or hash of its content. TakeMachineState runs one
 * walk per registry view and one for the files on separate threads, merges their results and adds
 * the renames due at the next restart; Compare then steps through two records in order. FileEntry,
 * RegistryEntry and ValueEntry build the same texts from code page paths, so their spelling must
 * stay in step with the walks.
 */
#include "tests/hostile/machine/machine_state.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace hostile {

namespace {

// The walk recurses and holds a key open at each level, so its depth is bounded. The root counts
// as depth 0.
constexpr int kDeepestKey = 96;
constexpr DWORD kReadChunkBytes = 1 << 20;

// The views a 32-bit process asks for explicitly.
constexpr REGSAM kViewFlags[2] = {KEY_WOW64_32KEY, KEY_WOW64_64KEY};
// Indexed together with kViewFlags: 0 is the 32-bit view, 1 the 64-bit one. The space at the end
// is part of the entry's text.
constexpr const char* kViewNames[2] = {"reg32 ", "reg64 "};

// A quick 64-bit fingerprint for noticing changes, not a cryptographic hash. Data may be added in
// pieces, but each piece except the last must be a multiple of 8 bytes long: a shorter tail is
// padded, so other cuts of the same bytes would give another result.
struct Hasher {
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    std::uint64_t length = 0;

    void Add(const void* data, std::size_t size) {
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        length += size;
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            Mix(word);
        }
        if (i < size) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + i, size - i);
            // The tail has at most 7 bytes, so the top byte is free to hold its length. Without
            // it, the tails 01 and 01 00 would give the same word.
            Mix(word ^ (static_cast<std::uint64_t>(size - i) << 56));
        }
    }
    void Mix(std::uint64_t word) {
        word *= 0x87C37B91114253D5ull;
        word = (word << 31) | (word >> 33);
        state ^= word * 0x4CF5AD432745937Full;
        state = ((state << 27) | (state >> 37)) * 5 + 0x52DCE729;
    }
    std::string Text() const {
        // The total length goes in as well, and the shifts and the multiplication spread the high
        // bits into the low ones before the 16 hex digits are printed.
        std::uint64_t h = state ^ length;
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        char text[32];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
        return text;
    }
};

bool IsNoise(const std::string& entry) {
    for (const NoiseRule& rule : WineNoise()) {
        // Only the beginning is compared, without regard to ASCII case, so a rule for a key covers
        // its values and everything below it.
        if (EntryStartsWith(entry, rule.entryPrefix)) return true;
    }
    return false;
}

// Reads one registry view depth first: the key itself, its values, then its subkeys. What cannot
// be read is recorded as such instead of being left out, so a key that becomes unreadable between
// two records shows up as a change.
class RegistryWalk {
public:
    RegistryWalk(int view, MachineState& out) : view_(view), out_(out) {}

    void Root(HKEY root, const char* name) {
        HKEY key = nullptr;
        // With no subkey name this opens the root itself in the wanted view. The same flag is
        // given again for each subkey, so that the whole walk stays in that view.
        if (RegOpenKeyExW(root, nullptr, 0, KEY_READ | kViewFlags[view_], &key) != ERROR_SUCCESS) {
            out_.entries[kViewNames[view_] + std::string(name)] = "unreadable";
            return;
        }
        Walk(key, kViewNames[view_] + std::string(name), 0);
        RegCloseKey(key);
    }

private:
    void Walk(HKEY key, const std::string& entry, int depth) {
        // Returning here leaves out the key, its values and everything below it.
        if (IsNoise(entry)) return;
        out_.entries[entry] = "key";
        DWORD subKeys = 0;
        DWORD longestSubKey = 0;
        DWORD values = 0;
        DWORD longestValueName = 0;
        DWORD longestData = 0;
        if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &longestSubKey, nullptr,
                             &values, &longestValueName, &longestData, nullptr,
                             nullptr) != ERROR_SUCCESS) {
            out_.entries[entry] = "key unreadable";
            return;
        }
        // The lengths reported do not count the closing NUL of a name, so there must be room for
        // it; the extra bytes also keep the data buffer from being empty.
        std::wstring name(longestValueName + 2, L'\0');
        std::vector<BYTE> data(longestData + 2);
        for (DWORD index = 0;; ++index) {
            // Both sizes are overwritten by the call with what was used, so they are set to the
            // full room again on each pass.
            DWORD nameLength = static_cast<DWORD>(name.size());
            DWORD dataSize = static_cast<DWORD>(data.size());
            DWORD type = 0;
            LONG status = RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type,
                                        data.data(), &dataSize);
            if (status == ERROR_MORE_DATA) {
                // The value grew since the question; ask again with room for it.
                name.resize(name.size() * 2 + 256);
                data.resize(data.size() * 2 + 4096);
                // Cancels the loop's ++index, so the same value is asked for again. At index 0 the
                // unsigned count wraps around and the increment brings it back to 0.
                --index;
                continue;
            }
            if (status != ERROR_SUCCESS) break;
            // The default value has an empty name, so its entry is the key's text with a bare "|"
            // at the end.
            std::string valueEntry = entry + "|" + WideToUtf8(name.substr(0, nameLength));
            if (IsNoise(valueEntry)) continue;
            Hasher hash;
            hash.Add(data.data(), dataSize);
            // The type stands before the hash, so a value that turns from REG_SZ (1) into
            // REG_EXPAND_SZ (2) with the same bytes still counts as changed.
            out_.entries[valueEntry] = std::to_string(type) + " " + hash.Text();
        }
        // Checked after the values: a key at the limit has its values recorded, and its own entry
        // says that its subkeys were not read.
        if (depth >= kDeepestKey) {
            out_.entries[entry] = "key too deep";
            return;
        }
        // Belongs to this level of the recursion: the walk of a child must not overwrite the
        // buffer its parent is still enumerating with.
        std::wstring subName(longestSubKey + 2, L'\0');
        for (DWORD index = 0;; ++index) {
            DWORD length = static_cast<DWORD>(subName.size());
            LONG status = RegEnumKeyExW(key, index, subName.data(), &length, nullptr, nullptr,
                                        nullptr, nullptr);
            if (status == ERROR_MORE_DATA) {
                subName.resize(subName.size() * 2 + 256);
                --index;
                continue;
            }
            if (status != ERROR_SUCCESS) break;
            std::wstring child = subName.substr(0, length);
            // Where one view keeps the keys that the other view shows under their
            // own names: read there, they would be read twice.
            if (_wcsicmp(child.c_str(), L"Wow6432Node") == 0) continue;
            std::string childEntry = entry + "\\" + WideToUtf8(child);
            HKEY sub = nullptr;
            if (RegOpenKeyExW(key, child.c_str(), 0, KEY_READ | kViewFlags[view_], &sub) !=
                ERROR_SUCCESS) {
                // Walk does this check for the keys it enters; a key that cannot be opened does
                // not get that far, so it is made here.
                if (!IsNoise(childEntry)) out_.entries[childEntry] = "key unopenable";
                continue;
            }
            Walk(sub, childEntry, depth + 1);
            RegCloseKey(sub);
        }
    }

    int view_;
    MachineState& out_;
};

// Records everything below a folder. All files are read through one buffer on the heap, which
// works because Content has finished with it before the walk goes on.
class FileWalk {
public:
    explicit FileWalk(MachineState& out) : out_(out), buffer_(kReadChunkBytes) {}

    void Folder(const std::wstring& path, const std::string& entry) {
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileExW((path + L"\\*").c_str(), FindExInfoBasic, &data,
                                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
        // A folder that cannot be listed keeps the entry its parent made for it, with nothing
        // below.
        if (find == INVALID_HANDLE_VALUE) return;
        do {
            if (std::wcscmp(data.cFileName, L".") == 0 || std::wcscmp(data.cFileName, L"..") == 0) {
                continue;
            }
            std::wstring childPath = path + L"\\" + data.cFileName;
            std::string childEntry = entry + "\\" + WideToUtf8(data.cFileName);
            if (IsNoise(childEntry)) continue;
            std::string attributes = std::to_string(data.dwFileAttributes);
            // Tested before the folder flag because a link to a folder carries both: 0x400 and
            // 0x10 give "L 1040". Taken as a folder, it would be walked, its target's files would
            // be listed a second time, and a link to a parent could go round in circles.
            if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                out_.entries[childEntry] = "L " + attributes;
            } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                out_.entries[childEntry] = "D " + attributes;
                Folder(childPath, childEntry);
            } else {
                // Attributes, length and hash: a five-byte file with only the archive flag reads
                // "F 32 5 " and the hash, so a changed attribute is noticed even if the content is
                // the same.
                out_.entries[childEntry] = "F " + attributes + " " + Content(childPath);
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }

private:
    std::string Content(const std::wstring& path) {
        // Sharing reads, writes and deletion lets files be read that other programs hold open, as
        // long as those programs allow it too.
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        // The error code becomes part of the record, so a file refused for another reason than
        // before counts as changed.
        if (file == INVALID_HANDLE_VALUE) return "unreadable " + std::to_string(GetLastError());
        Hasher hash;
        DWORD read = 0;
        while (ReadFile(file, buffer_.data(), kReadChunkBytes, &read, nullptr) && read > 0) {
            hash.Add(buffer_.data(), read);
        }
        CloseHandle(file);
        out_.bytesHashed += hash.length;
        return std::to_string(hash.length) + " " + hash.Text();
    }

    MachineState& out_;
    std::vector<char> buffer_;
};

}  // namespace

const std::vector<NoiseRule>& WineNoise() {
    // Built once, on the first call, with each rule in both views because the two walks put
    // different words in front of the same key.
    static const std::vector<NoiseRule> rules = [] {
        std::vector<NoiseRule> list;
        for (const char* view : kViewNames) {
            list.push_back({std::string(view) + "HKLM\\System\\CurrentControlSet\\Control\\Video",
                            "Wine's display driver adds a key with a new identifier under it each "
                            "time a program opens the display"});
            list.push_back(
                {std::string(view) + "HKLM\\System\\CurrentControlSet\\Control\\DeviceClasses",
                 "Wine's device manager marks its device interfaces linked and "
                 "unlinked (volatile values) as its driver services start and stop"});
            list.push_back(
                {std::string(view) + "HKLM\\System\\CurrentControlSet\\Control\\ServiceCurrent",
                 "the service manager counts each service it starts there"});
            list.push_back({std::string(view) +
                                "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\"
                                "NetworkCards",
                            "Wine lists its network adapters there when its network service "
                            "first starts"});
            // The walk reaches the user's keys through HKEY_USERS, so the rule needs the user's
            // SID. If that is not known, the rule begins "reg32 \Console" or "reg64 \Console",
            // which matches no entry.
            list.push_back({std::string(view) + CurrentUserRoot() + "\\Console",
                            "Wine's console host writes its default settings when it first opens a "
                            "console (the debugger that reports a crash opens one)"});
        }
        return list;
    }();
    return rules;
}

namespace {

// Each walk fills a state of its own, so the threads need no lock; the results are joined once all
// have ended.
struct WalkJob {
    int view;  // 0, 1: a registry view; 2: the files
    MachineState state;
};

DWORD WINAPI RunWalk(void* argument) {
    auto* job = static_cast<WalkJob*>(argument);
    if (job->view < 2) {
        RegistryWalk walk(job->view, job->state);
        walk.Root(HKEY_LOCAL_MACHINE, "HKLM");
        // The current user's keys are below this root under the user's SID, which is why
        // CurrentUserRoot spells them "HKU\" and the SID.
        walk.Root(HKEY_USERS, "HKU");
    } else {
        // The files where they are: a 32-bit program's "system32" is syswow64,
        // and the real system32 would not be seen at all.
        void* redirection = nullptr;
        // Must come before the first folder is listed. The setting applies to the thread that
        // calls it.
        Wow64DisableWow64FsRedirection(&redirection);
        FileWalk files(job->state);
        // Folder records only what it finds inside a folder, so the drive itself is entered here,
        // without attributes.
        job->state.entries["file C:"] = "D";
        files.Folder(L"\\\\?\\C:", "file C:");
    }
    return 0;
}

// Changes only A to Z: the bytes of longer UTF-8 characters are all above that range and stay as
// they are, whatever the locale.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A path as the record names it ("\??\C:\x", "!\??\C:\x"), in the entries' form.
std::string RecordedPath(std::wstring_view path) {
    constexpr std::wstring_view kSystemPrefix = L"\\??\\";
    std::string over;
    if (path.starts_with(L'!')) {
        over = "!";
        path.remove_prefix(1);
    }
    if (path.starts_with(kSystemPrefix)) path.remove_prefix(kSystemPrefix.size());
    return over + WideToUtf8(std::wstring(path));
}

// The record's strings in pairs: what is renamed, and its new name, empty for
// a deletion. A string left without its pair is a rename to nothing known.
void AddPendingRenames(MachineState& state) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY,
                      &key) != ERROR_SUCCESS) {
        return;
    }
    DWORD type = 0;
    DWORD size = 0;
    std::wstring data;
    const std::wstring name = AnsiToWide(kPendingRenamesValue);
    // The first call asks only for type and size. A missing value or one of another type leaves
    // the list empty.
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_MULTI_SZ) {
        // The extra character covers a size that is not a whole number of characters: 7 bytes give
        // room for 4 characters, or 8 bytes.
        data.assign(size / sizeof(wchar_t) + 1, L'\0');
        DWORD read = size;
        if (RegQueryValueExW(key, name.c_str(), nullptr, &type,
                             reinterpret_cast<BYTE*>(data.data()), &read) != ERROR_SUCCESS) {
            // If the value went away or grew between the two calls, the list is treated as empty
            // instead of parsing a half-filled buffer.
            read = 0;
        }
        data.resize(std::min<std::size_t>(data.size(), read / sizeof(wchar_t)));
    }
    RegCloseKey(key);
    // Each string ends with a NUL, and one more ends the list.
    if (!data.empty() && data.back() == L'\0') data.pop_back();
    std::vector<std::wstring_view> strings;
    std::wstring_view rest(data);
    while (!rest.empty()) {
        std::size_t end = rest.find(L'\0');
        if (end == std::wstring_view::npos) end = rest.size();
        strings.push_back(rest.substr(0, end));
        // The last string may lack its NUL, so the step past it is limited to what is left.
        rest.remove_prefix(std::min(rest.size(), end + 1));
    }
    // An empty list may be written as one empty string.
    if (strings.size() % 2 == 1 && strings.back().empty()) strings.pop_back();
    for (std::size_t i = 0; i < strings.size(); i += 2) {
        // Written like the file walk's entries, so that the text behind the delete prefix is the
        // entry of the file itself.
        std::string from = "file " + RecordedPath(strings[i]);
        std::string entry;
        if (i + 1 == strings.size()) {
            entry = kRestartRenamePrefix + from + " to (missing)";
        } else if (strings[i + 1].empty()) {
            entry = kRestartDeletePrefix + from;
        } else {
            entry = kRestartRenamePrefix + from + " to " + RecordedPath(strings[i + 1]);
        }
        std::string& count = state.entries[entry];
        // The same record can occur more than once. A new entry starts as empty text, which atoi
        // reads as 0, so it becomes "1" and then "2", and one more identical request shows up as a
        // change.
        count = std::to_string(std::atoi(count.c_str()) + 1);
    }
}

}  // namespace

MachineState TakeMachineState() {
    // Has the noise rules built on this thread before the walks begin to use them.
    WineNoise();
    // The three walks share nothing; run side by side they take the time of the longest.
    WalkJob jobs[3] = {{0, {}}, {1, {}}, {2, {}}};
    HANDLE threads[3] = {};
    for (int i = 0; i < 3; ++i)
        threads[i] = CreateThread(nullptr, 0, RunWalk, &jobs[i], 0, nullptr);
    for (int i = 0; i < 3; ++i) {
        if (threads[i] == nullptr) {
            // If a thread could not be started, its walk is done here, so the record is complete
            // either way.
            RunWalk(&jobs[i]);
        } else {
            // The jobs live on this function's stack, so every thread must have ended before it
            // goes on.
            WaitForSingleObject(threads[i], INFINITE);
            CloseHandle(threads[i]);
        }
    }
    MachineState state;
    for (WalkJob& job : jobs) {
        // Moves the entries over without copying. The beginnings "reg32 ", "reg64 " and "file "
        // differ, so no entry of one walk can displace one of another.
        state.entries.merge(job.state.entries);
        state.bytesHashed += job.state.bytesHashed;
    }
    AddPendingRenames(state);
    return state;
}

// Walks both sorted maps side by side, always moving on the one whose entry comes first. With a
// and b before, and a changed b and c after, it gives: a removed, b changed, c added. The result
// is in the order of the entries.
std::vector<Change> Compare(const MachineState& before, const MachineState& after) {
    std::vector<Change> changes;
    auto b = before.entries.begin();
    auto a = after.entries.begin();
    while (b != before.entries.end() || a != after.entries.end()) {
        if (a == after.entries.end() || (b != before.entries.end() && b->first < a->first)) {
            changes.push_back({Change::kRemoved, b->first});
            ++b;
        } else if (b == before.entries.end() || a->first < b->first) {
            changes.push_back({Change::kAdded, a->first});
            ++a;
        } else {
            if (a->second != b->second) changes.push_back({Change::kChanged, a->first});
            ++a;
            ++b;
        }
    }
    return changes;
}

std::string Describe(const Change& change) {
    // Read with change.kind as the index, so the order must be that of the enum's values.
    static const char* kinds[] = {"added", "removed", "changed"};
    return std::string(kinds[change.kind]) + ": " + change.entry;
}

bool EntryStartsWith(const std::string& entry, const std::string& prefix) {
    if (entry.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (FoldAscii(entry[i]) != FoldAscii(prefix[i])) return false;
    }
    return true;
}

bool EntryIsAtOrBelow(const std::string& entry, const std::string& prefix) {
    if (!EntryStartsWith(entry, prefix)) return false;
    if (entry.size() == prefix.size()) return true;
    // The prefix must end where a name ends: "file C:\Hoxa" covers "file C:\Hoxa\a" but not "file
    // C:\Hoxa2". The "|" lets a key cover its own values.
    char next = entry[prefix.size()];
    return next == '\\' || next == '|';
}

bool IsPendingRenamesValue(const std::string& entry) {
    const std::string value = std::string(kSessionManagerKey) + "|" + kPendingRenamesValue;
    for (int view : {32, 64}) {
        // Equal length together with an equal beginning means the whole text is equal, with ASCII
        // case ignored.
        if (entry.size() == RegistryEntry(view, "HKLM\\" + value).size() &&
            EntryStartsWith(entry, RegistryEntry(view, "HKLM\\" + value))) {
            return true;
        }
    }
    return false;
}

// Gives the "file ..." entry that a restart would delete, or empty text if the entry is not such a
// record.
std::string DeletedAtRestart(const std::string& entry) {
    const std::string prefix = kRestartDeletePrefix;
    return entry.compare(0, prefix.size(), prefix) == 0 ? entry.substr(prefix.size())
                                                        : std::string();
}

std::wstring AnsiToWide(const std::string& text) {
    // Asks for the length first, then converts. The size is passed in, so no closing NUL is
    // counted and NULs inside the text are kept; empty text gives length 0 and an empty result.
    int length =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string AnsiToUtf8(const std::string& text) { return WideToUtf8(AnsiToWide(text)); }

std::string WideToUtf8(const std::wstring& text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                        length, nullptr, nullptr);
    return narrow;
}

std::string FileEntry(const std::string& ansiPath) {
    // The file walk runs with redirection off and keeps names in UTF-8, so the path is changed in
    // the same two ways. It must be a full path with its drive to match an entry.
    return "file " + AnsiToUtf8(Unredirected(ansiPath));
}

// Turns a path as a 32-bit program writes it into the place where the file really lies:
// "C:\windows\system32\x.ocx" becomes "C:\windows\syswow64\x.ocx". Paths outside system32 come
// back unchanged, as do all paths if the Windows folder cannot be found.
std::string Unredirected(const std::string& ansiPath) {
    // The folders below system32 that a 32-bit program reaches unredirected.
    static const char* const kShared[] = {"catroot",      "catroot2", "driverstore",
                                          "drivers\\etc", "logfiles", "spool"};
    char windows[MAX_PATH];
    UINT length = GetWindowsDirectoryA(windows, sizeof windows);
    if (length == 0 || length >= sizeof windows) return ansiPath;
    const std::string system = std::string(windows, length) + "\\system32";
    if (ansiPath.size() < system.size() || !EntryStartsWith(ansiPath, system)) return ansiPath;
    // Without this, a neighbour such as "system32x" would be taken for system32.
    if (ansiPath.size() > system.size() && ansiPath[system.size()] != '\\') return ansiPath;
    std::string rest = ansiPath.substr(system.size());
    for (const char* shared : kShared) {
        if (EntryIsAtOrBelow(rest, std::string("\\") + shared)) return ansiPath;
    }
    return std::string(windows, length) + "\\syswow64" + rest;
}

std::string RegistryEntry(int view, const std::string& ansiRootAndPath) {
    // Only 64 selects the 64-bit view; any other number gives the 32-bit one.
    return std::string(kViewNames[view == 64 ? 1 : 0]) + AnsiToUtf8(ansiRootAndPath);
}

std::string ValueEntry(int view, const std::string& ansiRootAndPath, const std::string& name) {
    // An empty name leaves the "|" at the end, which is how the walk spells a key's default value.
    return RegistryEntry(view, ansiRootAndPath) + "|" + AnsiToUtf8(name);
}

// Found once and kept. The result is empty if the process token cannot be read or the SID cannot
// be turned into text.
std::string CurrentUserRoot() {
    static const std::string root = [] {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return std::string();
        // The SID lies in this buffer behind the TOKEN_USER that points to it, so the buffer must
        // outlive the conversion.
        BYTE buffer[512];
        DWORD size = 0;
        std::string result;
        if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size)) {
            LPSTR text = nullptr;
            using ConvertFn = BOOL(WINAPI*)(PSID, LPSTR*);
            auto convert = reinterpret_cast<ConvertFn>(reinterpret_cast<void*>(
                GetProcAddress(GetModuleHandleA("advapi32.dll"), "ConvertSidToStringSidA")));
            if (convert != nullptr &&
                convert(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text)) {
                result = std::string("HKU\\") + text;
                // The conversion allocates the text and leaves it to the caller to free; result
                // already holds a copy.
                LocalFree(text);
            }
        }
        CloseHandle(token);
        return result;
    }();
    return root;
}

}  // namespace hostile
