// The pixel helpers on 0xAARRGGBB values, and the DIB surface the pattern
// fills draw into.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "richtext/effects/dib_surface.h"
#include "richtext/effects/pixel_helpers.h"
#include "tests/richtext/effects/effect_inputs.h"
#include "tests/support/canvas.h"

using richtext::Pixel;
using testing_support::Canvas;
using testing_support::Describe;

namespace {

// Eight fixed digits, alpha first, so a failed comparison shows which channel differs. The text
// needs nine bytes with its terminator, well inside the 16.
std::string Hex(Pixel p) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(p));
    return text;
}

// The expected values pin truncation, not rounding: 149.685 gives 149 (0x95), and darkening 50 by
// 0.75 gives 37.5, kept as 37 (0x25). They also pin alpha: a computed pixel comes out with alpha
// 0, while a factor that leaves the pixel alone returns it with alpha intact, as 0x80 and 0x40
// show.
TEST(PixelHelpers, GiveTheirDocumentedValues) {
    struct {
        const char* what;
        Pixel result, expected;
    } const cases[] = {
        {"gray of white", richtext::GrayPixel(0x00FFFFFF), 0x00FFFFFF},
        {"gray drops alpha", richtext::GrayPixel(0xFF102030),
         0x001D1D1D},  // 18.784 + 4.784 + 5.472
        {"gray weighs green most", richtext::GrayPixel(0x0000FF00), 0x00959595},  // 149.685
        {"gray of pure red", richtext::GrayPixel(0x00FF0000), 0x004C4C4C},        // 76.245
        {"gray of pure blue", richtext::GrayPixel(0x000000FF), 0x001D1D1D},       // 29.07
        {"invert", richtext::InvertPixel(0xFF102030), 0x00EFDFCF},
        {"darken 0.75", richtext::DarkenPixel(0x80C86432, 0.75), 0x00964B25},
        {"darken 0", richtext::DarkenPixel(0x80C86432, 0.0), 0x00000000},
        {"darken 1 leaves it", richtext::DarkenPixel(0x80C86432, 1.0), 0x80C86432},
        {"darken below 0 leaves it", richtext::DarkenPixel(0x80C86432, -0.5), 0x80C86432},
        {"lighten 0.25", richtext::LightenPixel(0x00C86432, 0.25), 0x00FA7D3E},
        {"lighten holds at 255", richtext::LightenPixel(0x00DC0A01, 0.25), 0x00FF0C01},
        {"lighten 1 doubles", richtext::LightenPixel(0x00402010, 1.0), 0x00804020},
        {"lighten 0 leaves it", richtext::LightenPixel(0x40C86432, 0.0), 0x40C86432},
        {"lighten above 1 leaves it", richtext::LightenPixel(0x40C86432, 1.5), 0x40C86432},
        {"mix", richtext::MixPixels(0x00FF0000, 0.25, 0x000000FF, 0.75), 0x003F00BF},
        {"mix of opaque source",
         richtext::MixPixels(0xFFC86432, 255 * (1.0 / 255), 0x00FFFFFF, 1.0 - 255 * (1.0 / 255)),
         0x00C86432},
        {"colour to pixel", richtext::ColorToPixel(RGB(0x11, 0x22, 0x33)), 0x00112233},
    };
    // Both sides are compared as hex text, so a mismatch prints as channels and not as a decimal
    // number.
    for (const auto& c : cases) EXPECT_EQ(Hex(c.result), Hex(c.expected)) << c.what;
}

// Checks the block as a packed DIB: a 40-byte header, then four bytes for each palette entry, then
// the rows. One surface serves all the cases, so each Create must also replace the layout of the
// one before.
TEST(DibSurface, CreateLaysOutHeaderPaletteAndRows) {
    richtext::DibSurface surface;
    struct {
        int width, height, bits;
        // The expected stride is the row's bits rounded up to a multiple of four bytes: 9 pixels
        // of 4 bits are 36 bits, so 5 bytes, so 8. The palette has 2 to the power of bits entries
        // up to 8 bits and none at 24 or 32. A width of 0 is accepted and gives a stride of 0 with
        // a full palette.
        int stride, palette;
    } const cases[] = {
        {10, 3, 8, 12, 256}, {1, 1, 8, 4, 256}, {7, 2, 1, 4, 2},   {9, 2, 4, 8, 16},
        {5, 5, 24, 16, 0},   {3, 4, 32, 12, 0}, {0, 4, 8, 0, 256}, {33, 1, 1, 8, 2},
    };
    for (const auto& c : cases) {
        std::string what = std::to_string(c.width) + " x " + std::to_string(c.height) + " x " +
                           std::to_string(c.bits);
        BYTE* block = surface.Create(c.width, c.height, c.bits);
        ASSERT_NE(block, nullptr) << what;
        const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(block);
        EXPECT_EQ(header->biSize, 40u) << what;
        EXPECT_EQ(header->biWidth, c.width) << what;
        EXPECT_EQ(header->biHeight, c.height) << what;
        EXPECT_EQ(header->biBitCount, c.bits) << what;
        EXPECT_EQ(header->biSizeImage, static_cast<DWORD>(c.stride * c.height)) << what;
        EXPECT_EQ(surface.Stride(), c.stride) << what;
        EXPECT_EQ(surface.PaletteCount(), c.palette) << what;
        // For 8 bits the pixels start 40 + 4 x 256 = 1064 bytes into the block; without a palette
        // they follow the header directly.
        EXPECT_EQ(surface.PixelBits(), block + 40 + 4 * c.palette) << what;
    }
    // The surface still holds the last case's block here, so the null PixelBits below shows that a
    // refused Create also gives up what was there before.
    EXPECT_EQ(surface.Create(-1, 4, 8), nullptr);
    EXPECT_EQ(surface.PixelBits(), nullptr) << "a refused Create leaves nothing";
    EXPECT_EQ(surface.Create(4, 4, 7), nullptr);
    // At 8 bits this would take 40,000,000,000 bytes, more than a 32-bit size can hold.
    EXPECT_EQ(surface.Create(200000, 200000, 8), nullptr) << "beyond any bitmap";
}

TEST(DibSurface, PixelAndPaletteWritesStayInsideTheSurface) {
    richtext::DibSurface surface;
    // Five pixels in a stride of 8 leave three bytes of padding in each row, which the count of
    // nines below relies on.
    ASSERT_NE(surface.Create(5, 3, 8), nullptr);
    surface.FillPixels(7);
    surface.SetPixelIndex(0, 0, 1);  // top left: the last row in memory
    surface.SetPixelIndex(4, 2, 2);  // bottom right: the first row
    surface.SetPixelIndex(5, 0, 9);  // outside: ignored
    surface.SetPixelIndex(-1, 1, 9);
    surface.SetPixelIndex(0, 3, 9);
    surface.SetPixelIndex(0, -1, 9);
    const BYTE* bits = surface.PixelBits();
    const int stride = surface.Stride();
    // Rows are stored bottom up: row y starts at (height - 1 - y) x stride, so y = 0 of 3 is at 2
    // x 8 = 16 and y = 2 is at 0.
    EXPECT_EQ(bits[2 * stride + 0], 1);
    EXPECT_EQ(bits[0 * stride + 4], 2);
    int nines = 0;
    // Goes over the padding as well as the pixels: an unchecked write at (5, 0) would land in byte
    // 2 x 8 + 5 = 21, past the row's last pixel but inside the block.
    for (int i = 0; i < stride * 3; ++i) nines += bits[i] == 9;
    EXPECT_EQ(nines, 0);
    EXPECT_EQ(bits[1 * stride + 2], 7);

    surface.SetPaletteEntry(3, 10, 20, 30);
    // 259 - 256 = 3, so this overwrites the entry set just above, and the checks expect the second
    // colour.
    surface.SetPaletteEntry(259, 40, 50, 60);  // taken as a byte: entry 3
    const RGBQUAD* palette = surface.Palette();
    EXPECT_EQ(palette[3].rgbRed, 40);
    EXPECT_EQ(palette[3].rgbGreen, 50);
    EXPECT_EQ(palette[3].rgbBlue, 60);
    EXPECT_EQ(palette[3].rgbReserved, 0);

    ASSERT_NE(surface.Create(4, 2, 1), nullptr);
    surface.SetPaletteEntry(2, 1, 1, 1);  // a two-entry palette has no entry 2
    EXPECT_EQ(surface.Palette()[1].rgbRed, 0);
    surface.SetPixelIndex(3, 1, 1);  // byte writes would not address 1-bit pixels
    EXPECT_EQ(surface.PixelBits()[0], 0);

    ASSERT_NE(surface.Create(3, 3, 32), nullptr);
    surface.SetPaletteEntry(0, 1, 2, 3);
    surface.SetPixelIndex(0, 0, 5);  // no palette: ignored
    // At 32 bits Palette gives null, so callers must not index it without knowing the format.
    EXPECT_EQ(surface.Palette(), nullptr);
    EXPECT_EQ(surface.PixelBits()[2 * surface.Stride()], 0);
}

// A Create at the size and format the surface has keeps its memory: it must
// come back as a new one would, every palette entry and pixel zero.
TEST(DibSurface, CreateAtTheSameSizeGivesAZeroedSurface) {
    richtext::DibSurface surface;
    ASSERT_NE(surface.Create(7, 3, 8), nullptr);
    surface.FillPixels(9);
    for (int i = 0; i < 256; ++i) surface.SetPaletteEntry(i, 1, 2, 3);
    Canvas canvas(7, 3, RGB(50, 60, 70));
    // Blits once while the old pixels are in place, so that anything the surface keeps for its
    // transfers exists before the second Create.
    surface.Blit(canvas.Dc(), 0, 0);
    ASSERT_NE(surface.Create(7, 3, 8), nullptr);
    int nonZero = 0;
    for (int i = 0; i < surface.Stride() * 3; ++i) nonZero += surface.PixelBits()[i] != 0;
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD& e = surface.Palette()[i];
        nonZero += e.rgbRed != 0 || e.rgbGreen != 0 || e.rgbBlue != 0 || e.rgbReserved != 0;
    }
    EXPECT_EQ(nonZero, 0);
    // And its transfer shows the new pixels, not the ones kept from before.
    surface.SetPaletteEntry(0, 200, 100, 0);
    surface.Blit(canvas.Dc(), 0, 0);
    // The zeroed pixels all select entry 0, so the whole 7 x 3 area must take its new colour. A
    // pixel left at index 9 would show another one.
    EXPECT_EQ(canvas.CountNot(RECT{0, 0, 7, 3}, RGB(200, 100, 0)), 0);
}

// Asked to, a Create at the same size keeps the pixels and palette; a block
// of another size is new, and zeroed all the same.
TEST(DibSurface, CreateCanKeepWhatTheBlockHeld) {
    richtext::DibSurface surface;
    BYTE* block = surface.Create(7, 3, 8);
    ASSERT_NE(block, nullptr);
    surface.FillPixels(9);
    surface.SetPaletteEntry(4, 1, 2, 3);
    // The same pointer shows that the block itself was kept and not copied to a new one.
    EXPECT_EQ(surface.Create(7, 3, 8, richtext::DibSurface::Kept::kAsItWas), block);
    // Byte 2 x 8 + 6 = 22 is the last pixel of the top row, the far end of the kept pixels.
    EXPECT_EQ(surface.PixelBits()[2 * surface.Stride() + 6], 9);
    EXPECT_EQ(surface.Palette()[4].rgbGreen, 2);
    // Nine pixels need a stride of 12 where seven needed 8, so the old block does not fit and
    // kAsItWas has nothing to keep.
    ASSERT_NE(surface.Create(9, 3, 8, richtext::DibSurface::Kept::kAsItWas), nullptr);
    int nonZero = 0;
    for (int i = 0; i < surface.Stride() * 3; ++i) nonZero += surface.PixelBits()[i] != 0;
    EXPECT_EQ(nonZero, 0);
    EXPECT_EQ(surface.Palette()[4].rgbGreen, 0);
}

// The second argument is the tint's share in percent, and the entry keeps the rest: 30 parts of
// the colour to 70 of the entry, channel by channel.
TEST(DibSurface, TintMovesEachEntryTowardsTheColour) {
    richtext::DibSurface surface;
    ASSERT_NE(surface.Create(2, 2, 8), nullptr);
    surface.SetPaletteEntry(0, 100, 0, 255);
    surface.TintPalette(RGB(0, 200, 55), 30);
    const RGBQUAD& e = surface.Palette()[0];
    EXPECT_EQ(e.rgbRed, 70);    // (0 x 30 + 100 x 70) / 100
    EXPECT_EQ(e.rgbGreen, 60);  // (200 x 30 + 0 x 70) / 100
    EXPECT_EQ(e.rgbBlue, 195);  // (55 x 30 + 255 x 70) / 100 = 195
    // Entry 1 was never set, so it starts from zero: (200 x 30 + 0 x 70) / 100 = 60.
    EXPECT_EQ(surface.Palette()[1].rgbGreen, 60) << "every entry";
}

TEST(DibSurface, BlitDrawsThroughThePaletteAtItsSize) {
    Canvas canvas(10, 8, RGB(1, 2, 3));
    richtext::DibSurface surface;
    ASSERT_NE(surface.Create(3, 2, 8), nullptr);
    surface.SetPaletteEntry(0, 200, 0, 0);
    surface.SetPaletteEntry(1, 0, 200, 0);
    // Only the bottom right pixel uses entry 1. Drawn at (4, 5), it must appear at (4 + 2, 5 + 1)
    // = (6, 6), which would fail if the rows came out upside down.
    surface.SetPixelIndex(2, 1, 1);
    surface.Blit(canvas.Dc(), 4, 5);
    EXPECT_EQ(Describe(canvas.At(4, 5)), Describe(RGB(200, 0, 0)));
    EXPECT_EQ(Describe(canvas.At(6, 6)), Describe(RGB(0, 200, 0)));
    // The right and bottom edges of a RECT are exclusive, so 4, 5, 7, 7 covers exactly the 3 x 2
    // pixels of the surface.
    EXPECT_EQ(canvas.CountChangedOutside(RECT{4, 5, 7, 7}, RGB(1, 2, 3)), 0);

    // A second Blit reuses the section and sees the new pixels and palette.
    surface.SetPaletteEntry(0, 0, 0, 200);
    // Changes one pixel and one palette entry before the second Blit: (0, 0) moves to the green
    // entry, while (1, 0) keeps index 0 and turns blue through the palette alone.
    surface.SetPixelIndex(0, 0, 1);
    surface.Blit(canvas.Dc(), 0, 0);
    EXPECT_EQ(Describe(canvas.At(0, 0)), Describe(RGB(0, 200, 0)));
    EXPECT_EQ(Describe(canvas.At(1, 0)), Describe(RGB(0, 0, 200)));
}

}  // namespace
