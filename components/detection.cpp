#include "components/detection.h"

#include "components/class_registration.h"
#include "components/folder_walk.h"
#include "components/install_locations.h"
#include "components/module_version.h"
#include "components/registry_key.h"
#include "components/selection_picks.h"
#include "win/held_folder_listing.h"
#include "win/file_paths.h"

namespace components {

namespace {

void AddItem(HWND checkList, const std::string& text) {
    SendMessageA(checkList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Whether an item of the list stands for the component of this display name.
bool IsListed(HWND checkList, const std::string& displayName) {
    LRESULT count = SendMessageA(checkList, LB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        LRESULT length = SendMessageA(checkList, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
        if (length == LB_ERR) continue;
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        SendMessageA(checkList, LB_GETTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
        if (ComponentNameOf(text) == displayName) return true;
    }
    return false;
}

// Which module folder a scan walks and which of a record's counts it fills.
struct ModuleFolderScan {
    MakerFolder folder;
    std::int32_t ComponentRecord::*fileCount;
    bool listOnlyIfNotInZelk;
};

class FileCounter : public TreeVisitor {
public:
    // Counted as the listing shows them, which is what the removal takes a step
    // for; looking into each file would cost more than the listing itself.
    void VisitFile(const win::HeldFolder&, const std::wstring&, DWORD) override { ++count_; }
    std::int32_t Count() const { return count_; }

private:
    std::int32_t count_ = 0;
};

void ScanModuleFolder(const SelectionView& view, const ModuleFolderScan& scan) {
    // The removal walks only a module folder whose every part from "Hoxa" down
    // is no link: nothing found elsewhere could be removed.
    win::HeldFolderChain modules = HoldMakerFolder(scan.folder);
    if (!modules) return;
    win::HeldFolderListing listing;
    for (bool more = listing.First(modules.Innermost()); more; more = listing.Next()) {
        if (listing.IsDots() || !listing.IsDirectory()) continue;
        FileCounter counter;
        WalkFolderEntry(modules.Innermost(), listing.Name(), listing.Attributes(), counter);
        if (counter.Count() <= 0) continue;
        for (ComponentRecord& record : view.catalogue) {
            if (!NamesClassId(listing.Name(), record.clsid)) continue;
            if (!scan.listOnlyIfNotInZelk || record.zelkFileCount == 0) {
                AddItem(view.checkList, record.displayName);
            }
            record.*scan.fileCount += counter.Count();
            ++view.entryCount;
        }
    }
}

// The module paths of the slots whose class is registered with one: each set as
// the slot's modulePath and returned, the slots noted in the same order.
std::vector<std::string> ReadModulePaths(ComponentCatalogue& catalogue, std::vector<int>& slots) {
    std::vector<std::string> paths;
    RegistryKey key;
    key.SetRoot(ClassRegistrationRoot());
    for (int slot = 0; slot < static_cast<int>(catalogue.size()); ++slot) {
        ComponentRecord& record = catalogue[slot];
        // An empty slot would name the CLSID key's own "InprocServer32" child.
        if (record.clsid.empty()) continue;
        if (!key.SetKey(InprocServerKeyPath(record.clsid), false)) continue;
        std::string path = key.ReadString("", "");
        if (path.empty()) continue;
        record.modulePath = path;
        slots.push_back(slot);
        paths.push_back(std::move(path));
    }
    return paths;
}

}  // namespace

// slots_ is made before reads_, which starts from the paths read beside it.
RegisteredModuleReading::RegisteredModuleReading(ComponentCatalogue& catalogue)
    : catalogue_(catalogue),
      reads_(ReadModulePaths(catalogue, slots_), VersionText::kFileVersion) {}

void RegisteredModuleReading::Finish() {
    std::vector<std::optional<std::string>> versions = reads_.Wait();
    for (std::size_t i = 0; i < versions.size() && i < slots_.size(); ++i) {
        catalogue_[slots_[i]].version = versions[i].value_or(std::string());
    }
    slots_.clear();
}

void ReadRegisteredModules(ComponentCatalogue& catalogue) {
    RegisteredModuleReading(catalogue).Finish();
}

std::int32_t CountFilesInFolder(const std::wstring& path) {
    FileCounter counter;
    WalkFolderTree(path, counter);
    return counter.Count();
}

void ScanZelkModules(const SelectionView& view) {
    ScanModuleFolder(view, {MakerFolder::kZelkModules, &ComponentRecord::zelkFileCount, false});
}

void ScanActiveXModules(const SelectionView& view) {
    ScanModuleFolder(view,
                     {MakerFolder::kActiveXModules, &ComponentRecord::activexFileCount, true});
}

void ListRegisteredOnly(const SelectionView& view) {
    if (view.versionsBeingRead != nullptr) view.versionsBeingRead->Finish();
    for (ComponentRecord& record : view.catalogue) {
        if (record.modulePath.empty() || record.zelkFileCount != 0 || record.version.empty()) {
            continue;
        }
        // The whole name: a listed name that merely begins with this one, as
        // "HOXA 툴바 검색창" begins with "Hoxa 툴바" in another letter case,
        // is another component.
        if (IsListed(view.checkList, record.displayName)) continue;
        AddItem(view.checkList, record.displayName);
        ++view.entryCount;
        record.registryOnly = 1;
    }
}

}  // namespace components
