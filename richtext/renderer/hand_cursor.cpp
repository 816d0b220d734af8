#include "richtext/renderer/markup_renderer.h"

#include <string>

#include "win/module.h"

namespace richtext {

namespace {

// The hand of the old help viewer, for systems that have no hand cursor.
constexpr WORD kHelpViewerHandCursor = 106;

}  // namespace

void MarkupRenderer::LoadHandCursor() {
    if (handCursor_) return;
    handCursor_ = LoadCursorA(nullptr, IDC_HAND);
    if (handCursor_) return;
    char folder[MAX_PATH];
    UINT length = GetWindowsDirectoryA(folder, sizeof folder);
    if (length == 0 || length >= sizeof folder) return;
    std::string path = std::string(folder, length) + "\\winhlp32.exe";
    // Only its resources are wanted: loaded as data, no code of it runs.
    win::Module viewer(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!viewer) return;
    HCURSOR shared = LoadCursorA(viewer.Get(), MAKEINTRESOURCEA(kHelpViewerHandCursor));
    if (shared == nullptr) return;
    handCursor_ = reinterpret_cast<HCURSOR>(CopyIcon(reinterpret_cast<HICON>(shared)));
    ownsHandCursor_ = handCursor_ != nullptr;
}

}  // namespace richtext
