#include "components/folder_walk.h"

#include "win/file_paths.h"
#include "win/held_folder_listing.h"

namespace components {

namespace {

void WalkHeldFolder(win::HeldFolder folder, TreeVisitor& visitor) {
    if (!folder) return;
    const std::wstring path = folder.Path();
    // Listed through the handle that holds it: the entries are the checked
    // folder's own, and it is not opened a second time by name.
    win::HeldFolderListing listing;
    for (bool more = listing.First(folder); more; more = listing.Next()) {
        if (listing.IsDots() || listing.IsReparsePoint()) continue;
        if (listing.IsDirectory()) {
            WalkHeldFolder(win::HeldFolder::OpenEntry(folder, listing.Name(), listing.Attributes()),
                           visitor);
        } else {
            visitor.VisitFile(folder, listing.Name(), listing.Attributes());
        }
    }
    listing.Close();
    folder.Close();
    visitor.LeaveFolder(path);
}

}  // namespace

void WalkFolderTree(const std::wstring& folder, TreeVisitor& visitor) {
    WalkHeldFolder(win::HeldFolder::Open(folder), visitor);
}

void WalkFolderEntry(const win::HeldFolder& parent, const std::wstring& name,
                     DWORD listedAttributes, TreeVisitor& visitor) {
    WalkHeldFolder(win::HeldFolder::OpenEntry(parent, name, listedAttributes), visitor);
}

}  // namespace components
