/*
 * Builds the pictures the effect tests draw, from callbacks that give the value of each pixel.
 * MakeIcon gets its colour bitmap from MakeBitmap and works out its mask from the same inside
 * test, so the two agree on which pixels show. CreateIconIndirect copies both bitmaps, so the icon
 * outlives them.
 */
#include "tests/richtext/effects/effect_inputs.h"

#include <vector>

#include "tests/support/canvas.h"
#include "win/dib_section.h"

namespace effects_test {

HBITMAP MakeBitmap(int width, int height, const std::function<std::uint32_t(int, int)>& pixel) {
    win::Dib32 dib = win::Dib32::Create(width, height);
    if (!dib) return nullptr;
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom up: with height 4, y = 0 writes stored row 3.
        std::uint32_t* row = dib.Pixels() + static_cast<std::size_t>(height - 1 - y) * width;
        for (int x = 0; x < width; ++x) row[x] = pixel(x, y);
    }
    return dib.Release();
}

win::UniqueIcon MakeIcon(int size, const std::function<bool(int, int)>& inside,
                         const std::function<COLORREF(int, int)>& colour) {
    win::UniqueGdiObject colours(MakeBitmap(size, size, [&](int x, int y) {
        return inside(x, y) ? testing_support::PixelOf(colour(x, y)) : 0u;
    }));
    // The mask: 1 where transparent; its rows are padded to 16 bits.
    const int stride = (size + 15) / 16 * 2;
    std::vector<BYTE> rows(static_cast<std::size_t>(stride) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The leftmost pixel is the top bit: x = 10 sets 0x20 in the row's second byte.
            if (!inside(x, y)) rows[y * stride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    }
    win::UniqueGdiObject mask(CreateBitmap(size, size, 1, 1, rows.data()));
    ICONINFO info = {};
    info.fIcon = TRUE;
    info.hbmMask = static_cast<HBITMAP>(mask.Get());
    info.hbmColor = static_cast<HBITMAP>(colours.Get());
    return win::UniqueIcon(CreateIconIndirect(&info));
}

}  // namespace effects_test
