#include "components/folder_walk.h"

#include "win/file_finder.h"
#include "win/file_paths.h"
#include "win/held_folder.h"

namespace components {

namespace {

void WalkHeldFolder(win::HeldFolder folder, TreeVisitor& visitor) {
    if (!folder) return;
    const std::wstring path = folder.Path();
    win::FileFinder finder;
    for (bool more = finder.First(path); more; more = finder.Next()) {
        if (finder.IsDots() || finder.IsReparsePoint()) continue;
        std::wstring entry = win::JoinPath(path, finder.Name());
        if (finder.IsDirectory()) {
            WalkHeldFolder(win::HeldFolder::OpenListed(entry, finder.Attributes()), visitor);
        } else {
            visitor.VisitFile(entry, finder.Name());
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

void WalkListedFolder(const std::wstring& folder, DWORD listedAttributes, TreeVisitor& visitor) {
    WalkHeldFolder(win::HeldFolder::OpenListed(folder, listedAttributes), visitor);
}

}  // namespace components
