#include "components/folder_walk.h"

#include "win/file_finder.h"
#include "win/file_paths.h"

namespace components {

namespace {

void WalkHeldFolder(win::HeldFolder folder, TreeVisitor& visitor) {
    if (!folder) return;
    const std::wstring path = folder.Path();
    win::FileFinder finder;
    // One name for all the folder's entries: its storage is made once, not for
    // each of thousands of files.
    std::wstring name;
    for (bool more = finder.First(path); more; more = finder.Next()) {
        if (finder.IsDots() || finder.IsReparsePoint()) continue;
        name.assign(finder.Name());
        if (finder.IsDirectory()) {
            WalkHeldFolder(win::HeldFolder::OpenEntry(folder, name, finder.Attributes()), visitor);
        } else {
            visitor.VisitFile(folder, name, finder.Attributes());
        }
    }
    finder.Close();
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
