// Detection as the selection page runs it (the registry reading, then the three
// listing steps, the modules' versions read on a thread beside the scans) over module folders
// holding 20 components and 20,000 files, against a bare FindFirstFileA walk of the same two trees;
// then over twice the files, to show that its cost grows no faster than the work.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "bench/support/bench_files.h"
#include "bench/support/bench_support.h"
#include "components/catalogue.h"
#include "components/class_registration.h"
#include "components/detection.h"
#include "components/install_locations.h"
#include "components/registry_key.h"
#include "win/code_page_text.h"

namespace {

constexpr int kComponents = 20;
constexpr int kFilesPerComponent = 1000;
constexpr int kSubFolders = 9;  // the module lies beside them
constexpr char kModuleName[] = "component.dll";

// A null module handle means the running executable. The cut falls before the last backslash, so
// the result has no trailing one and callers add their own.
std::string OwnFolder() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of('\\'));
}

// Components 0..9 live under the Zelk module folder, 10..19 under the ActiveX
// one, each with filesPerComponent files (its module among them); every one is
// registered with its module's path, as its installer leaves it. Built again
// with more files, it keeps the files it has and adds the rest.
bool BuildMachine(const std::string& moduleSource, int filesPerComponent) {
    const int filesPerSubFolder = (filesPerComponent - 1 + kSubFolders - 1) / kSubFolders;
    const components::ComponentCatalogue catalogue = components::InitialCatalogue();
    const std::string zelk = win::NarrowForDisplay(components::GetZelkModulesFolder());
    const std::string activex = win::NarrowForDisplay(components::GetActiveXModulesFolder());
    for (int slot = 0; slot < kComponents; ++slot) {
        const std::string& clsid = catalogue[slot].clsid;
        const std::string folder = (slot < 10 ? zelk : activex) + "\\" + clsid;
        const std::string module = folder + "\\" + kModuleName;
        if (!bench::CreateFolders(folder) ||
            !CopyFileA(moduleSource.c_str(), module.c_str(), FALSE)) {
            return false;
        }
        int files = 1;
        for (int sub = 0; sub < kSubFolders; ++sub) {
            const std::string subFolder = folder + "\\res" + std::to_string(sub);
            bench::CreateFolders(subFolder);
            for (int i = 0; files < filesPerComponent && i < filesPerSubFolder; ++i, ++files) {
                bench::WriteSmallFile(subFolder + "\\part" + std::to_string(i) + ".dat", "hoxa");
            }
        }
        HKEY key = nullptr;
        if (RegCreateKeyExA(components::ClassRegistrationRoot(),
                            components::InprocServerKeyPath(clsid).c_str(), 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
            return false;
        }
        RegSetValueExA(key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(module.c_str()),
                       static_cast<DWORD>(module.size() + 1));
        RegCloseKey(key);
    }
    return true;
}

void RemoveRegistrations() {
    const components::ComponentCatalogue catalogue = components::InitialCatalogue();
    for (int slot = 0; slot < kComponents; ++slot) {
        RegDeleteTreeA(components::ClassRegistrationRoot(),
                       components::ClassKeyPath(catalogue[slot].clsid).c_str());
    }
}

// Counts files depth first and leaves folders out of the count. A folder that cannot be opened
// adds 0, so a missing tree shows up only as a wrong total, which main compares with 20 x 1000.
int WalkTree(const std::string& folder) {
    int files = 0;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((folder + "\\*.*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // strcmp gives nonzero for different names, so this passes only real sub-folders.
            // Following "." or ".." would make the recursion re-enter the same trees.
            if (std::strcmp(entry.cFileName, ".") && std::strcmp(entry.cFileName, "..")) {
                files += WalkTree(folder + "\\" + entry.cFileName);
            }
        } else {
            ++files;
        }
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    return files;
}

// How far a walk of the same trees goes in checking each folder before it
// lists it, as the program's walks do (win/held_folder.h): the checks one by
// one, to show what each costs on this platform.
enum class FolderCheck {
    kNone,                 // listed by its name, unopened
    kOpened,               // opened and held as the program holds it
    kAttributes,           // and its attributes asked on the handle
    kSystemName,           // and the system's name for the handle asked
    kListedThroughHandle,  // all three, then listed through the held handle itself
};

HANDLE OpenHeld(const std::wstring& folder) {
    return CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

int CheckedWalk(const std::wstring& folder, FolderCheck check);

// The entries of a held folder, read through its handle: no second open by name.
int ListThroughHandle(HANDLE held, const std::wstring& folder) {
    int files = 0;
    std::vector<LONGLONG> buffer(8192);  // 64 KB, aligned for the records
    for (FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
         GetFileInformationByHandleEx(held, kind, buffer.data(),
                                      static_cast<DWORD>(buffer.size() * sizeof(LONGLONG)));
         kind = FileIdBothDirectoryInfo) {
        auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer.data());
        for (;;) {
            const std::wstring name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
            if (!(entry->FileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                ++files;
            } else if (name != L"." && name != L"..") {
                files += CheckedWalk(folder + L"\\" + name, FolderCheck::kListedThroughHandle);
            }
            if (entry->NextEntryOffset == 0) break;
            entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(
                reinterpret_cast<const char*>(entry) + entry->NextEntryOffset);
        }
    }
    return files;
}

// folder: in the long form ("\\?\C:\..."), as the program's walks name it.
int CheckedWalk(const std::wstring& folder, FolderCheck check) {
    HANDLE held = INVALID_HANDLE_VALUE;
    if (check != FolderCheck::kNone) {
        held = OpenHeld(folder);
        if (held == INVALID_HANDLE_VALUE) return 0;
    }
    if (check >= FolderCheck::kAttributes) {
        FILE_ATTRIBUTE_TAG_INFO attributes{};
        GetFileInformationByHandleEx(held, FileAttributeTagInfo, &attributes, sizeof attributes);
    }
    if (check >= FolderCheck::kSystemName) {
        // As the program asks: room for a short name first.
        std::vector<wchar_t> name(MAX_PATH);
        DWORD length =
            GetFinalPathNameByHandleW(held, name.data(), static_cast<DWORD>(name.size()), 0);
        if (length >= name.size()) {
            name.resize(length);
            GetFinalPathNameByHandleW(held, name.data(), static_cast<DWORD>(name.size()), 0);
        }
    }
    int files = 0;
    if (check == FolderCheck::kListedThroughHandle) {
        files = ListThroughHandle(held, folder);
    } else {
        WIN32_FIND_DATAW entry;
        HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                    ++files;
                } else if (std::wcscmp(entry.cFileName, L".") &&
                           std::wcscmp(entry.cFileName, L"..")) {
                    files += CheckedWalk(folder + L"\\" + entry.cFileName, check);
                }
            } while (FindNextFileW(find, &entry));
            FindClose(find);
        }
    }
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    return files;
}

struct Detection {
    HWND checkList;
    components::ComponentCatalogue catalogue;
    int entryCount = 0;
    int filesPerComponent = kFilesPerComponent;

    void Reset() {
        SendMessageA(checkList, LB_RESETCONTENT, 0, 0);
        catalogue = components::InitialCatalogue();
        entryCount = 0;
    }
    void ReadRegistry() { components::ReadRegisteredModules(catalogue); }
    // As the selection page does it: the versions read while the scans walk.
    void Detect() {
        components::RegisteredModuleReading registry(catalogue);
        Scan(&registry);
    }
    void ReadRegistryWithoutVersions() {
        components::RegistryKey key;
        key.SetRoot(components::ClassRegistrationRoot());
        for (components::ComponentRecord& record : catalogue) {
            if (record.clsid.empty()) continue;
            if (!key.SetKey(components::InprocServerKeyPath(record.clsid), false)) continue;
            std::string path = key.ReadString("", "");
            if (path.empty()) continue;
            record.modulePath = path;
            record.version = "2.4.0.17";
        }
    }
    void Scan(components::RegisteredModuleReading* versionsBeingRead = nullptr) {
        const components::SelectionView view{catalogue, checkList, entryCount, versionsBeingRead};
        components::ScanZelkModules(view);
        components::ScanActiveXModules(view);
        components::ListRegisteredOnly(view);
    }
    bool Complete() const {
        if (entryCount != kComponents ||
            SendMessageA(checkList, LB_GETCOUNT, 0, 0) != kComponents) {
            return false;
        }
        for (int slot = 0; slot < kComponents; ++slot) {
            const components::ComponentRecord& record = catalogue[slot];
            if (record.zelkFileCount + record.activexFileCount != filesPerComponent ||
                record.version != "2.4.0.17") {
                return false;
            }
        }
        return true;
    }
};

}  // namespace

int main() {
    // The module folders lie where the program looks, below the system's program
    // files folder of the benchmark's own prefix; they go at the end.
    const std::string root = win::NarrowForDisplay(components::ProgramFilesRoot()) + "\\Hoxa";
    bench::RemoveTree(root);
    const std::string moduleSource = OwnFolder() + "\\version_module.dll";
    if (!BuildMachine(moduleSource, kFilesPerComponent)) {
        std::fprintf(stderr, "bench_detection: cannot build the module folders\n");
        return 1;
    }

    Detection detection;
    detection.checkList = CreateWindowExA(0, "LISTBOX", "", LBS_HASSTRINGS, 0, 0, 300, 200, nullptr,
                                          nullptr, GetModuleHandleA(nullptr), nullptr);
    const std::string zelk = win::NarrowForDisplay(components::GetZelkModulesFolder());
    const std::string activex = win::NarrowForDisplay(components::GetActiveXModulesFolder());
    int walked = 0;
    const bench::Work walk{[&] { walked = WalkTree(zelk) + WalkTree(activex); }};

    const bench::Options options{2, 15};
    bench::Report report(
        "detection: the registry reading and the three scans, the versions read beside "
        "them, 20 components, 20,000 files",
        options);
    const bench::Work detect{[&] { detection.Detect(); }, [&] { detection.Reset(); }};
    const bench::Pair main = bench::MeasurePair(detect, walk, options);
    report.Ratio("detection / FindFirstFileA walk", main, 1.1);
    auto checkFound = [&] {
        if (!detection.Complete() || walked != kComponents * detection.filesPerComponent) {
            report.Note(
                "CHECK FAILED: detection or the walk did not find every component and file");
        }
    };
    checkFound();

    // Where the time goes. The scans alone walk the same trees as the baseline.
    report.Ratio("the three scans alone / walk",
                 bench::MeasurePair({[&] { detection.Scan(); },
                                     [&] {
                                         detection.Reset();
                                         detection.ReadRegistry();
                                     }},
                                    walk, options),
                 0);
    // The registry reading without the version resources: the same keys and
    // values, each module's version taken as read.
    report.Ratio("detection without version reads / walk",
                 bench::MeasurePair({[&] {
                                         detection.ReadRegistryWithoutVersions();
                                         detection.Scan();
                                     },
                                     [&] { detection.Reset(); }},
                                    walk, options),
                 0);
    // What the version resources cost: GetFileVersionInfoSizeA and
    // GetFileVersionInfoA of the 20 modules, bare.
    std::vector<std::string> modules;
    for (int slot = 0; slot < kComponents; ++slot) {
        modules.push_back(detection.catalogue[slot].modulePath);
    }
    const bench::Work bareVersions{[&] {
        for (const std::string& path : modules) {
            DWORD unused = 0;
            std::vector<char> block(GetFileVersionInfoSizeA(path.c_str(), &unused));
            GetFileVersionInfoA(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data());
        }
    }};
    report.Ratio("ReadRegisteredModules / its bare version reads",
                 bench::MeasurePair({[&] { detection.ReadRegistry(); }, [&] { detection.Reset(); }},
                                    bareVersions, options),
                 0);

    // Where the scans' time goes: the same trees walked with each folder checked
    // as the program checks it, one check more a row. The last row is a walk
    // that makes all three checks and then lists each folder through the handle
    // it holds, as the program's walk does (win/held_folder_listing.h).
    const std::wstring trees[] = {L"\\\\?\\" + components::GetZelkModulesFolder(),
                                  L"\\\\?\\" + components::GetActiveXModulesFolder()};
    const struct {
        const char* name;
        FolderCheck check;
    } checks[] = {
        {"  each folder listed by FindFirstFileW / walk", FolderCheck::kNone},
        {"  ... and first opened and held / walk", FolderCheck::kOpened},
        {"  ... and its attributes asked / walk", FolderCheck::kAttributes},
        {"  ... and its system name asked / walk", FolderCheck::kSystemName},
        {"  the three checks, listed through the handle / walk", FolderCheck::kListedThroughHandle},
    };
    int counted = 0;
    report.Ratio("  the program's walk of the two trees (CountFilesInFolder) / walk",
                 bench::MeasurePair(
                     {[&] {
                         counted =
                             components::CountFilesInFolder(components::GetZelkModulesFolder()) +
                             components::CountFilesInFolder(components::GetActiveXModulesFolder());
                     }},
                     walk, options),
                 0);
    if (counted != walked) report.Note("CHECK FAILED: CountFilesInFolder missed files");
    for (const auto& row : checks) {
        int checked = 0;
        report.Ratio(row.name,
                     bench::MeasurePair({[&] {
                                            checked = 0;
                                            for (const std::wstring& tree : trees) {
                                                checked += CheckedWalk(tree, row.check);
                                            }
                                        }},
                                        walk, options),
                     0);
        if (checked != walked) report.Note("CHECK FAILED: the checked walk missed files");
    }

    // The cost grows no faster than the work: twice the files in the same
    // folders, against the first figure; the walk's own growth beside it.
    detection.filesPerComponent = 2 * kFilesPerComponent;
    if (!BuildMachine(moduleSource, detection.filesPerComponent)) {
        std::fprintf(stderr, "bench_detection: cannot add the files\n");
        return 1;
    }
    const bench::Pair twice = bench::MeasurePair(detect, walk, options);
    checkFound();
    const std::string files = std::to_string(kComponents * kFilesPerComponent / 1000);
    const std::string twiceFiles = std::to_string(2 * kComponents * kFilesPerComponent / 1000);
    report.Growth("detection over " + twiceFiles + ",000 files / over " + files + ",000",
                  twice.program.Median(), main.program.Median(), 2.05);
    report.Growth("  the walk over " + twiceFiles + ",000 files / over " + files + ",000",
                  twice.baseline.Median(), main.baseline.Median(), 0);

    DestroyWindow(detection.checkList);
    RemoveRegistrations();
    bench::RemoveTree(root);
    return 0;
}
