#include "components/detection.h"

#include "components/class_registration.h"
#include "components/install_locations.h"
#include "components/module_version.h"
#include "components/registry_key.h"
#include "win/file_finder.h"

namespace components {

namespace {

void AddItem(HWND checkList, const std::string& text) {
    SendMessageA(checkList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Which module folder a scan walks and which of a record's counts it fills.
struct ModuleFolderScan {
    std::string folder;
    std::int32_t ComponentRecord::*fileCount;
    bool listOnlyIfNotInZelk;
};

void ScanModuleFolder(const SelectionView& view, const ModuleFolderScan& scan) {
    // A module folder that is a link leads elsewhere: the removal never walks it,
    // so nothing found through it could be removed.
    if (scan.folder.empty() || win::IsLink(scan.folder)) return;
    win::FileFinder finder;
    for (bool more = finder.First(scan.folder + "\\*.*"); more; more = finder.Next()) {
        if (finder.IsDots() || !finder.IsDirectory()) continue;
        const std::string name = finder.Name();
        std::int32_t count = CountFilesInFolder(scan.folder + "\\" + name);
        if (count <= 0) continue;
        for (ComponentRecord& record : view.catalogue) {
            if (record.clsid.empty() || record.clsid != name) continue;
            if (!scan.listOnlyIfNotInZelk || record.zelkFileCount == 0) {
                AddItem(view.checkList, record.displayName);
            }
            record.*scan.fileCount += count;
            ++view.entryCount;
        }
    }
}

}  // namespace

void ReadRegisteredModules(ComponentCatalogue& catalogue) {
    RegistryKey key;
    key.SetRoot(ClassRegistrationRoot());
    for (ComponentRecord& record : catalogue) {
        // An empty slot would name the CLSID key's own "InprocServer32" child.
        if (record.clsid.empty()) continue;
        if (!key.SetKey(InprocServerKeyPath(record.clsid), false)) continue;
        std::string path = key.ReadString("", "");
        if (path.empty()) continue;
        std::optional<std::string> version = ReadModuleVersion(path, VersionText::kFileVersion);
        record.modulePath = path;
        record.version = version.value_or(std::string());
    }
}

std::int32_t CountFilesInFolder(const std::string& path) {
    // A junction or symbolic link leads out of the component's tree: it holds
    // none of the component's files, whether it is the folder itself or one of
    // its sub-folders (each sub-folder comes through here).
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return 0;
    }
    std::int32_t count = 0;
    win::FileFinder finder;
    for (bool more = finder.First(path + "\\*.*"); more; more = finder.Next()) {
        if (finder.IsDots()) continue;
        count += finder.IsDirectory() ? CountFilesInFolder(path + "\\" + finder.Name()) : 1;
    }
    return count;
}

void ScanZelkModules(const SelectionView& view) {
    ScanModuleFolder(view, {GetZelkModulesFolder(), &ComponentRecord::zelkFileCount, false});
}

void ScanActiveXModules(const SelectionView& view) {
    ScanModuleFolder(view, {GetActiveXModulesFolder(), &ComponentRecord::activexFileCount, true});
}

void ListRegisteredOnly(const SelectionView& view) {
    for (ComponentRecord& record : view.catalogue) {
        if (record.modulePath.empty() || record.zelkFileCount != 0 || record.version.empty()) {
            continue;
        }
        // The list box's own search: an item that begins with the name, in any
        // letter case; starting after item 0 it wraps round over every item.
        LRESULT found = SendMessageA(view.checkList, LB_FINDSTRING, 0,
                                     reinterpret_cast<LPARAM>(record.displayName.c_str()));
        if (found != LB_ERR) continue;
        AddItem(view.checkList, record.displayName);
        ++view.entryCount;
        record.registryOnly = 1;
    }
}

}  // namespace components
