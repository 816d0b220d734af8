#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "components/catalogue.h"

namespace components {

// What detection needs of the selection page: the catalogue it fills in, the
// page's check list (a list box; detected components are appended to it as
// unchecked items) and the page's count of detections.
struct SelectionView {
    ComponentCatalogue& catalogue;
    HWND checkList;
    int& entryCount;
};

// Sets modulePath and version of every slot whose class is registered on the
// machine (ClassRegistrationRoot) with a module path as its default value.
void ReadRegisteredModules(ComponentCatalogue& catalogue);

// The number of files in a folder tree that the removal walks, one step each
// (WalkFolderTree): what the listing shows as a link counts nothing, and a
// folder that is itself a link or cannot be listed counts 0.
std::int32_t CountFilesInFolder(const std::wstring& path);

// The three listing steps, run in this order once per process: the components
// with files under the Zelk module folder (in listing order), those found only
// under the ActiveX module folder, then the registered ones found in neither
// whose module has a version (in slot order, unless the list already holds an
// item of that whole name, ComponentNameOf).
void ScanZelkModules(const SelectionView& view);
void ScanActiveXModules(const SelectionView& view);
void ListRegisteredOnly(const SelectionView& view);

}  // namespace components
