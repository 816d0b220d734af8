#pragma once

#include <windows.h>
#include <commctrl.h>

#include "win/module.h"

namespace testing_support {

// A common-controls image list of 16 x 16 masked icons, as a host hands the
// renderer for its "ilst" tags. The functions come from the system's
// comctl32.dll, loaded for the list's life, as the program loads it.
class ImageList {
public:
    explicit ImageList(int initialCount = 2);
    ~ImageList();
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;

    bool Valid() const { return list_ != nullptr; }
    HIMAGELIST Handle() const { return list_; }
    // Appends a copy of the icon; its index, or -1 when it was refused.
    int Add(HICON icon);

private:
    using ReplaceIconFn = int(WINAPI*)(HIMAGELIST, int, HICON);
    using DestroyFn = BOOL(WINAPI*)(HIMAGELIST);

    win::Module comctl_;
    ReplaceIconFn replaceIcon_ = nullptr;
    DestroyFn destroy_ = nullptr;
    HIMAGELIST list_ = nullptr;
};

}  // namespace testing_support
