#include "tests/richtext/effects/effect_inputs.h"

#include "richtext/gdi_scope.h"

namespace effects_test {

HBITMAP MakeBitmap(int width, int height, const std::function<std::uint32_t(int, int)>& pixel) {
    richtext::Dib32 dib = richtext::Dib32::Create(width, height);
    if (!dib) return nullptr;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = dib.Pixels() + static_cast<std::size_t>(height - 1 - y) * width;
        for (int x = 0; x < width; ++x) row[x] = pixel(x, y);
    }
    return dib.Release();
}

}  // namespace effects_test
