/*
 * Looks up three image list functions in comctl32.dll at run time and creates the list only when
 * all three were found, so a list that exists can always be filled and destroyed.
 */
#include "tests/support/image_list.h"

namespace testing_support {

ImageList::ImageList(int initialCount) : comctl_(win::LoadSystemModule("comctl32.dll")) {
    using CreateFn = HIMAGELIST(WINAPI*)(int, int, UINT, int, int);
    auto create = win::BindProc<CreateFn>(comctl_.Get(), "ImageList_Create");
    replaceIcon_ = win::BindProc<ReplaceIconFn>(comctl_.Get(), "ImageList_ReplaceIcon");
    destroy_ = win::BindProc<DestroyFn>(comctl_.Get(), "ImageList_Destroy");
    if (create && replaceIcon_ && destroy_) {
        list_ = create(16, 16, ILC_COLOR24 | ILC_MASK, initialCount, 0);
    }
}

ImageList::~ImageList() {
    if (list_) destroy_(list_);
}

// Index -1 makes ImageList_ReplaceIcon append instead of replace.
int ImageList::Add(HICON icon) { return list_ && icon ? replaceIcon_(list_, -1, icon) : -1; }

}  // namespace testing_support
