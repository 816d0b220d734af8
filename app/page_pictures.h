#pragma once

#include <windows.h>

#include "win/unique_handle.h"

namespace app {

// The screen scales, in percent, that the program's pictures are drawn for
// (resources/draw_images.py): the one nearest a window's DPI. Between two the
// smaller is taken, so that a picture never outgrows the place laid out for it.
int PictureScaleFor(int dpi);

// The side and header pictures of a page, shown as drawn for the page's scale.
// The templates name the 100 percent pictures; at any other scale the page's
// picture controls get the drawing nearest it, never a stretched copy, and
// take its size.
class PagePictures {
public:
    void ShowAtScale(HWND page, int dpi);

private:
    // The pictures shown now, loaded for the scale; the template's own belong
    // to their controls.
    win::UniqueGdiObject side_;
    win::UniqueGdiObject headerLeft_;
    win::UniqueGdiObject headerRight_;
};

}  // namespace app
