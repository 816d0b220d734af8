#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "components/catalogue.h"
#include "components/module_version_reads.h"

namespace components {

// The registry reading of detection, with the module versions read while the
// scans walk: made, it sets modulePath of every slot whose class is registered
// on the machine (ClassRegistrationRoot) with a module path as its default
// value, and starts reading those modules' versions on a thread of its own
// (ModuleVersionReads); Finish waits for them and sets each slot's version.
// Nothing may read a version before Finish: ListRegisteredOnly calls it first.
class RegisteredModuleReading {
public:
    explicit RegisteredModuleReading(ComponentCatalogue& catalogue);
    ~RegisteredModuleReading() { Finish(); }
    RegisteredModuleReading(const RegisteredModuleReading&) = delete;
    RegisteredModuleReading& operator=(const RegisteredModuleReading&) = delete;

    // Once; later calls do nothing.
    void Finish();

private:
    ComponentCatalogue& catalogue_;
    std::vector<int> slots_;  // whose versions are read, in slot order
    ModuleVersionReads reads_;
};

// Sets modulePath and version of every registered slot, as above, at once.
void ReadRegisteredModules(ComponentCatalogue& catalogue);

// What detection needs of the selection page: the catalogue it fills in, the
// page's check list (a list box; detected components are appended to it as
// unchecked items), the page's count of detections, and the registry reading
// whose versions are still being read, if one is.
struct SelectionView {
    ComponentCatalogue& catalogue;
    HWND checkList;
    int& entryCount;
    RegisteredModuleReading* versionsBeingRead = nullptr;
};

// The number of files in a folder tree that the removal walks, one step each
// (WalkFolderTree): what the listing shows as a link counts nothing, and a
// folder that is itself a link or cannot be listed counts 0.
std::int32_t CountFilesInFolder(const std::wstring& path);

// The three listing steps, run in this order once per process: the components
// with files under the Zelk module folder (in listing order), those found only
// under the ActiveX module folder, then the registered ones found in neither
// whose module has a version (in slot order, unless the list already holds an
// item of that whole name, ComponentNameOf); it first finishes the view's
// registry reading, when it has one.
void ScanZelkModules(const SelectionView& view);
void ScanActiveXModules(const SelectionView& view);
void ListRegisteredOnly(const SelectionView& view);

}  // namespace components
