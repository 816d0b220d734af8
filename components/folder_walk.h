#pragma once

#include <windows.h>

#include <string>

#include "win/held_folder.h"

namespace components {

// What a walk of a component's folder tree does with what it finds.
class TreeVisitor {
public:
    // A file its folder's listing shows as no link, when the listing reaches
    // it, with the attributes the listing read. Before a visitor loads, resets
    // or deletes it, it asks folder.HoldsPlainFile: some file systems list a
    // link to a file as a plain file, and only its open handle tells.
    virtual void VisitFile(const win::HeldFolder& folder, const std::wstring& name,
                           DWORD listedAttributes) = 0;
    // After a folder's entries, once the walk no longer holds it.
    virtual void LeaveFolder(const std::wstring&) {}

protected:
    ~TreeVisitor() = default;
};

// Walks a folder tree in listing order, going into each sub-folder where the
// listing names it. Each folder is checked right before it is listed, held
// while its entries are visited (win::HeldFolder) and listed through the handle
// that holds it (win::HeldFolderListing): a junction or symbolic link
// is neither entered nor visited, so what it points to is never reached and the
// folder that holds it keeps it.
//
// WalkFolderTree takes the folder by its path alone; WalkFolderEntry takes the
// entry name of a held folder, which its listing gave with these attributes.
void WalkFolderTree(const std::wstring& folder, TreeVisitor& visitor);
void WalkFolderEntry(const win::HeldFolder& parent, const std::wstring& name,
                     DWORD listedAttributes, TreeVisitor& visitor);

}  // namespace components
