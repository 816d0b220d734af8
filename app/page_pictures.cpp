#include "app/page_pictures.h"

#include <cstdlib>

#include "resources/resource_ids.h"
#include "win/screen_scale.h"

namespace app {

namespace {

// The resource ID of a picture at a scale: the 100 percent ID plus 30 for each
// step up (resources/resource_ids.h).
int PictureId(int id100, int percent) {
    switch (percent) {
        case 125:
            return id100 + 30;
        case 150:
            return id100 + 60;
        case 200:
            return id100 + 90;
        default:
            return id100;
    }
}

void ShowPicture(HWND page, int controlId, int id100, int percent, win::UniqueGdiObject& held) {
    HWND control = GetDlgItem(page, controlId);
    if (control == nullptr) return;
    win::UniqueGdiObject picture(LoadImageA(GetModuleHandleA(nullptr),
                                            MAKEINTRESOURCEA(PictureId(id100, percent)),
                                            IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    if (picture.Get() == nullptr) return;
    SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture.Get()));
    // The control no longer shows the one it had.
    held = std::move(picture);
}

}  // namespace

int PictureScaleFor(int dpi) {
    // Compared in dots per inch, where every scale is a whole number.
    auto distance = [dpi](int percent) { return std::abs(percent * win::kDesignDpi / 100 - dpi); };
    int nearest = 100;
    for (int percent : {125, 150, 200}) {
        if (distance(percent) < distance(nearest)) nearest = percent;
    }
    return nearest;
}

void PagePictures::ShowAtScale(HWND page, int dpi) {
    const int percent = PictureScaleFor(dpi);
    // At 100 percent the template's pictures stay, unless another scale's were shown.
    if (percent == 100 && side_.Get() == nullptr && headerLeft_.Get() == nullptr &&
        headerRight_.Get() == nullptr) {
        return;
    }
    ShowPicture(page, IDC_SIDE_PICTURE, IDB_SIDE_PICTURE, percent, side_);
    ShowPicture(page, IDC_HEADER_LEFT_PICTURE, IDB_HEADER_LEFT, percent, headerLeft_);
    ShowPicture(page, IDC_HEADER_PICTURE, IDB_HEADER_RIGHT, percent, headerRight_);
}

}  // namespace app
