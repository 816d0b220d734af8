#include <windows.h>

#include "richtext/renderer/markup_renderer.h"

namespace richtext {

int MarkupRenderer::AtScale(int pixels) const {
    return dpi_ > 0 ? MulDiv(pixels, dpi_, 96) : pixels;
}

}  // namespace richtext
