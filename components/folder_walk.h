#pragma once

#include <windows.h>

#include <string>

#include "win/held_folder.h"

namespace components {

// What a walk of a component's folder tree does with what it finds.
class TreeVisitor {
public:
    // A file that is no link, when its folder's listing reaches it. path is
    // built from the held folders' paths and the listing's own name.
    virtual void VisitFile(const std::wstring& path, const std::wstring& name) = 0;
    // After a folder's entries, once the walk no longer holds it.
    virtual void LeaveFolder(const std::wstring&) {}

protected:
    ~TreeVisitor() = default;
};

// Walks a folder tree in listing order, going into each sub-folder where the
// listing names it. Each folder is checked right before it is listed and held
// while its entries are visited (win::HeldFolder), and each file is checked
// before it is visited (HoldsPlainFile): a junction or symbolic link, to a
// folder or to a file, is neither visited nor entered, so what it points to is
// never reached and the folder that holds it keeps it.
//
// WalkFolderTree takes the folder by its path alone; WalkFolderEntry takes the
// entry name of a held folder, which its listing gave with these attributes.
void WalkFolderTree(const std::wstring& folder, TreeVisitor& visitor);
void WalkFolderEntry(const win::HeldFolder& parent, const std::wstring& name,
                     DWORD listedAttributes, TreeVisitor& visitor);

}  // namespace components
