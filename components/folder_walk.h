#pragma once

#include <windows.h>

#include <string>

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
// listing names it. Each folder is checked right before it is listed
// (win::HeldFolder: by its name, or its parent listing's attributes, then by
// its handle) and held while its entries are visited; a junction or symbolic
// link, a folder or a file, is neither visited nor entered, so what it points
// to is never reached and the folder that holds it keeps it.
//
// WalkFolderTree takes the folder by its path alone; WalkListedFolder takes a
// folder that a listing gave, with the attributes the listing read.
void WalkFolderTree(const std::wstring& folder, TreeVisitor& visitor);
void WalkListedFolder(const std::wstring& folder, DWORD listedAttributes, TreeVisitor& visitor);

}  // namespace components
