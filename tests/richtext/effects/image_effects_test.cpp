// Bitmaps, icons and strip frames with key colours, pixel effects and alpha:
// MakeEffectBitmap's pixels, and what DrawBitmap, DrawIconImage and
// DrawImageListFrame leave on a 32-bit destination.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "richtext/effects/bitmap_effects.h"
#include "win/unique_handle.h"
#include "richtext/effects/pixel_helpers.h"
#include "tests/richtext/effects/effect_inputs.h"
#include "tests/support/canvas.h"

using effects_test::MakeBitmap;
using effects_test::MakeIcon;
using richtext::BitmapEffects;
using testing_support::Canvas;
using testing_support::Describe;
using testing_support::PixelOf;

namespace {

// The key colour of these tests. As a pixel it is 0x00FF00FF, with a zero alpha byte.
constexpr COLORREF kMagenta = RGB(255, 0, 255);
// Three different channel values, so that a mix-up of red and blue in the ground shows.
constexpr COLORREF kGround = RGB(10, 60, 110);

// Eight digits in the order AARRGGBB, so a failed comparison shows which channel is off.
std::string Hex(std::uint32_t p) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(p));
    return text;
}

// Reads pixel (x, y), y from the top, of a bitmap MakeEffectBitmap returned.
std::uint32_t BitmapPixel(HBITMAP bitmap, int x, int y) {
    // GetObject fills a whole DIBSECTION for a DIB section alone; for other bitmaps it returns a
    // smaller size, and the marker value then makes the comparison fail instead of reading through
    // a null pointer.
    DIBSECTION section = {};
    if (GetObjectA(bitmap, sizeof section, &section) != sizeof section) return 0xDEADBEEF;
    // GDI may batch its drawing, so it has to finish before the bits are read directly.
    GdiFlush();
    const auto* bits = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
    int height = section.dsBm.bmHeight;
    // Undoes MakeBitmap's bottom-up order. At 32 bits a row has no padding, so the width serves as
    // the stride. x and y are not checked and must lie inside the bitmap.
    return bits[static_cast<std::size_t>(height - 1 - y) * section.dsBm.bmWidth + x];
}

// A 4 x 1 bitmap: key magenta, magenta with an alpha byte, a colour, black.
win::UniqueGdiObject KeyStrip() {
    // The first two pixels differ in their alpha byte alone, which is what separates a key match
    // from a miss. The last is plain black, the same value a blacked-out key pixel gets.
    const std::uint32_t pixels[4] = {PixelOf(kMagenta), PixelOf(kMagenta, 0x01),
                                     PixelOf(RGB(200, 100, 50)), 0};
    return win::UniqueGdiObject(MakeBitmap(4, 1, [&](int x, int) { return pixels[x]; }));
}

// Each case runs the same four pixels through one set of flags. The source is shared by all the
// cases, so it also has to come through each call unchanged.
TEST(MakeEffectBitmap, AppliesTheEffectsInOrderAndBlacksOutKeyPixels) {
    win::UniqueGdiObject source = KeyStrip();
    const std::uint32_t colour = 0x00C86432;  // (200, 100, 50) as a pixel
    // The expected values, worked out per channel: darker takes three quarters, rounded down (200,
    // 100, 50 become 150, 75, 37), and lighter five quarters, capped at 255 (250, 125, 62). Grey
    // turns the colour into 124 and magenta into 105; darkened after that, they are 93 and 78.
    // Inverting takes each channel from 255, giving 55, 155, 205. The alpha byte comes through
    // unchanged in every case.
    struct {
        int flags;
        bool useKey;
        std::uint32_t key, alphaMagenta, coloured, black;
        const char* what;
    } const cases[] = {
        {0, true, 0, 0x01FF00FF, colour, 0, "key only"},
        {0, false, 0x00FF00FF, 0x01FF00FF, colour, 0, "without the key magenta stays"},
        {richtext::kEffectGray, true, 0, 0x01696969, 0x007C7C7C, 0, "grey"},
        {richtext::kEffectDarker, true, 0, 0x01BF00BF, 0x00964B25, 0, "darker"},
        {richtext::kEffectLighter, true, 0, 0x01FF00FF, 0x00FA7D3E, 0, "lighter"},
        {richtext::kEffectGray | richtext::kEffectDarker, true, 0, 0x014E4E4E, 0x005D5D5D, 0,
         "grey, then darker"},
        {richtext::kEffectSilhouette, true, 0, 0x01403020, 0x00403020, 0x00403020, "silhouette"},
        {richtext::kEffectInverted, true, 0x00FFFFFF, 0x0100FF00, 0x00379BCD, 0x00FFFFFF,
         "inverted, key pixels too"},
        {richtext::kEffectSilhouette | richtext::kEffectInverted, true, 0x00FFFFFF, 0x01BFCFDF,
         0x00BFCFDF, 0x00BFCFDF, "the mask's flags with colour (64, 48, 32)"},
    };
    for (const auto& c : cases) {
        // A new object for each case, so that HasAlpha below can't be left over from the case
        // before.
        BitmapEffects effects;
        win::UniqueGdiObject result(effects.MakeEffectBitmap(static_cast<HBITMAP>(source.Get()), 4,
                                                             1, c.flags, c.useKey, kMagenta,
                                                             RGB(0x40, 0x30, 0x20)));
        ASSERT_TRUE(result) << c.what;
        HBITMAP r = static_cast<HBITMAP>(result.Get());
        EXPECT_EQ(Hex(BitmapPixel(r, 0, 0)), Hex(c.key)) << c.what << ": key";
        EXPECT_EQ(Hex(BitmapPixel(r, 1, 0)), Hex(c.alphaMagenta))
            << c.what << ": a key colour with an alpha byte never matches";
        EXPECT_EQ(Hex(BitmapPixel(r, 2, 0)), Hex(c.coloured)) << c.what << ": colour";
        // Black in the source is an ordinary colour: a silhouette paints it, while the blacked-out
        // key pixel stays 0.
        EXPECT_EQ(Hex(BitmapPixel(r, 3, 0)), Hex(c.black)) << c.what << ": black";
        // The 0x01 in the second pixel is enough to count as alpha.
        EXPECT_TRUE(effects.HasAlpha()) << c.what;
    }
}

// Each channel holds 10 y + x, so a pixel's value tells where it came from: (1, 1) is 11, or 0x0B.
// The source is one row higher than the block, so a copy that started from the bottom row in
// memory would give 21 there instead.
TEST(MakeEffectBitmap, CopiesTheTopLeftBlockAndRefusesWhatItCannotMake) {
    win::UniqueGdiObject source(
        MakeBitmap(4, 3, [](int x, int y) { return 0x00010101u * (10 * y + x); }));
    BitmapEffects effects;
    win::UniqueGdiObject part(
        effects.MakeEffectBitmap(static_cast<HBITMAP>(source.Get()), 2, 2, 0, false, 0, 0));
    ASSERT_TRUE(part);
    EXPECT_EQ(Hex(BitmapPixel(static_cast<HBITMAP>(part.Get()), 1, 1)), Hex(0x000B0B0Bu));
    EXPECT_EQ(Hex(BitmapPixel(static_cast<HBITMAP>(part.Get()), 1, 0)), Hex(0x00010101u));
    EXPECT_FALSE(effects.HasAlpha());
    // A missing source and a zero width both give a null bitmap, so there is nothing to delete.
    EXPECT_EQ(effects.MakeEffectBitmap(nullptr, 2, 2, 0, false, 0, 0), nullptr);
    EXPECT_EQ(effects.MakeEffectBitmap(static_cast<HBITMAP>(source.Get()), 0, 2, 0, false, 0, 0),
              nullptr);
}

// A 6 x 4 picture: a magenta key frame around a 4 x 2 block of two colours.
HBITMAP FramedPicture(std::uint32_t alpha) {
    // The frame keeps a zero alpha byte whatever alpha is given, so it still matches the key.
    // Columns 1 and 2 of the block are red, 3 and 4 blue. The caller owns the bitmap.
    return MakeBitmap(6, 4, [alpha](int x, int y) {
        if (x == 0 || x == 5 || y == 0 || y == 3) return PixelOf(kMagenta);
        return PixelOf(x < 3 ? RGB(200, 0, 0) : RGB(0, 0, 200), alpha);
    });
}

TEST(DrawBitmap, WithoutAlphaKeyPixelsStayTransparentAndTheRestIsCopied) {
    win::UniqueGdiObject picture(FramedPicture(0));
    Canvas canvas(12, 10, kGround);
    BitmapEffects effects;
    // The shadow flag is false, so the offsets of 4 and 4 must have no effect.
    effects.DrawBitmap(canvas.Dc(), 3, 2, 6, 4, static_cast<HBITMAP>(picture.Get()), true, kMagenta,
                       0, false, 4, 4, 7, 7, RGB(128, 128, 128));
    EXPECT_FALSE(effects.HasAlpha());
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x) {
            COLORREF expected = kGround;
            // Drawn at (3, 2) with a frame one pixel wide, the block lands on columns 4 to 7 and
            // rows 3 and 4, and turns from red to blue at column 6.
            if (x >= 4 && x < 8 && y >= 3 && y < 5)
                expected = x < 6 ? RGB(200, 0, 0) : RGB(0, 0, 200);
            ASSERT_EQ(Describe(canvas.At(x, y)), Describe(expected))
                << "(" << x << ", " << y << ")";
        }
    }
}

TEST(DrawBitmap, StretchesToTheRequestedSize) {
    win::UniqueGdiObject picture(FramedPicture(0));
    Canvas canvas(16, 12, kGround);
    BitmapEffects effects;
    // Doubling 6 x 4 to 12 x 8 makes the frame two pixels wide, so the block covers columns 4 to
    // 11 and rows 4 to 7. The points below sit on either side of those edges.
    effects.DrawBitmap(canvas.Dc(), 2, 2, 12, 8, static_cast<HBITMAP>(picture.Get()), true,
                       kMagenta, 0, false, 0, 0, 7, 7, 0);
    EXPECT_EQ(canvas.At(2, 2), kGround) << "the key frame, doubled";
    EXPECT_EQ(canvas.At(3, 3), kGround);
    EXPECT_EQ(canvas.At(4, 4), RGB(200, 0, 0));
    EXPECT_EQ(canvas.At(11, 7), RGB(0, 0, 200));
    EXPECT_EQ(canvas.At(12, 8), kGround);
    EXPECT_EQ(canvas.CountChangedOutside(RECT{2, 2, 14, 10}, kGround), 0);
}

// One pixel with an alpha byte switches the whole picture to per-pixel composition, in which alpha
// 0 means invisible even for white. The second half draws the same colours with no alpha byte at
// all, where white must show.
TEST(DrawBitmap, PixelsWithAlphaAreComposedOneByOne) {
    // Alpha 255 on the left, 0 on the right, 128 below: the key plays no part
    // for them, since a pixel with an alpha byte never matches it.
    win::UniqueGdiObject picture(MakeBitmap(3, 2, [](int x, int y) {
        if (y == 1) return PixelOf(RGB(250, 0, 100), 128);
        if (x == 0) return PixelOf(RGB(200, 100, 50), 255);
        if (x == 1) return PixelOf(RGB(255, 255, 255), 0);
        return PixelOf(kMagenta);
    }));
    Canvas canvas(5, 4, kGround);
    BitmapEffects effects;
    effects.DrawBitmap(canvas.Dc(), 1, 1, 3, 2, static_cast<HBITMAP>(picture.Get()), true, kMagenta,
                       0, false, 0, 0, 7, 7, 0);
    EXPECT_TRUE(effects.HasAlpha());
    EXPECT_EQ(Describe(canvas.At(1, 1)), Describe(RGB(200, 100, 50)));
    EXPECT_EQ(Describe(canvas.At(2, 1)), Describe(kGround)) << "alpha 0 leaves the ground";
    EXPECT_EQ(Describe(canvas.At(3, 1)), Describe(kGround)) << "the key pixel: black at alpha 0";
    // Worked out for alpha 128: red 130.47, green 29.88, blue 104.98. The casts cut these to 130,
    // 29 and 104, where rounding would give 30 and 105, so the order and the truncation of the
    // sums matter.
    double a = 128 * (1.0 / 255);
    COLORREF mixed =
        RGB(static_cast<int>(a * 250 + (1 - a) * 10), static_cast<int>(a * 0 + (1 - a) * 60),
            static_cast<int>(a * 100 + (1 - a) * 110));
    EXPECT_EQ(Describe(canvas.At(1, 2)), Describe(mixed));
    EXPECT_EQ(canvas.CountChangedOutside(RECT{1, 1, 4, 3}, kGround), 0);

    // The same picture without alpha bytes goes through the AND and OR copies:
    // the white pixel shows, the key pixel does not.
    win::UniqueGdiObject flat(MakeBitmap(3, 1, [](int x, int) {
        return x == 0   ? PixelOf(RGB(200, 100, 50))
               : x == 1 ? PixelOf(RGB(255, 255, 255))
                        : PixelOf(kMagenta);
    }));
    canvas.Fill(kGround);
    // The same effects object is used again on purpose: HasAlpha has to go back to false for a
    // picture without alpha.
    effects.DrawBitmap(canvas.Dc(), 1, 1, 3, 1, static_cast<HBITMAP>(flat.Get()), true, kMagenta, 0,
                       false, 0, 0, 7, 7, 0);
    EXPECT_FALSE(effects.HasAlpha());
    EXPECT_EQ(canvas.At(2, 1), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(3, 1), kGround);
}

// The red and the blue half both take the one colour, while the key frame still leaves the ground
// alone.
TEST(DrawBitmap, SilhouetteGivesEveryOpaquePixelTheColour) {
    win::UniqueGdiObject picture(FramedPicture(0));
    Canvas canvas(8, 6, kGround);
    BitmapEffects effects;
    effects.DrawBitmap(canvas.Dc(), 1, 1, 6, 4, static_cast<HBITMAP>(picture.Get()), true, kMagenta,
                       richtext::kEffectSilhouette, false, 0, 0, 7, 7, RGB(90, 90, 90));
    // The picture starts at (1, 1), so its block lies one pixel further in, from (2, 2) up to (6,
    // 4).
    EXPECT_EQ(canvas.CountInside(RECT{2, 2, 6, 4}, [](COLORREF c) { return c != RGB(90, 90, 90); }),
              0);
    EXPECT_EQ(canvas.CountChangedOutside(RECT{2, 2, 6, 4}, kGround), 0);
}

// Three calls with the same picture and the same offsets of 3 and 2; the flags decide whether the
// offsets move a shadow, the picture or nothing.
TEST(DrawBitmap, OffsetsPlaceTheShadowOrTheLiftedPicture) {
    win::UniqueGdiObject picture(
        MakeBitmap(4, 4, [](int, int) { return PixelOf(RGB(0, 200, 0)); }));
    HBITMAP p = static_cast<HBITMAP>(picture.Get());
    // A light ground, so that the darkening by a shadow is easy to tell from it.
    const COLORREF ground = RGB(200, 200, 200);
    BitmapEffects effects;

    // A hard shadow of colour (128, 128, 128) three pixels right and two down;
    // the picture stays in place and covers the shadow where they overlap.
    Canvas shadowed(12, 12, ground);
    // The picture covers (2, 2) to (5, 5) and its shadow (5, 4) to (8, 7), so they share column 5
    // in rows 4 and 5. The checks below take corners of both, and points just outside.
    effects.DrawBitmap(shadowed.Dc(), 2, 2, 4, 4, p, false, 0, richtext::kEffectHardShadow, true, 3,
                       2, 7, 7, RGB(128, 128, 128));
    EXPECT_EQ(shadowed.At(2, 2), RGB(0, 200, 0));
    EXPECT_EQ(shadowed.At(5, 5), RGB(0, 200, 0));
    // A black shadow at strength 128 leaves 128 / 255 of the ground: 200 becomes 100.39, cut to
    // 100.
    const int darkened = static_cast<int>(128 * (1.0 / 255) * 200);
    EXPECT_EQ(Describe(shadowed.At(8, 7)), Describe(RGB(darkened, darkened, darkened)));
    EXPECT_EQ(Describe(shadowed.At(6, 4)), Describe(RGB(darkened, darkened, darkened)));
    EXPECT_EQ(shadowed.At(9, 7), ground);
    EXPECT_EQ(shadowed.At(5, 3), RGB(0, 200, 0));
    EXPECT_EQ(shadowed.At(2, 6), ground) << "below the picture, left of the shadow";

    // No shadow bits but an offset: the picture sits where its shadow would.
    Canvas lifted(12, 12, ground);
    effects.DrawBitmap(lifted.Dc(), 2, 2, 4, 4, p, false, 0, 0, true, 3, 2, 7, 7, 0);
    // The picture has moved by (3, 2) as a whole: a copy left at its old place would count as a
    // change outside.
    EXPECT_EQ(lifted.CountChangedOutside(RECT{5, 4, 9, 8}, ground), 0);
    EXPECT_EQ(lifted.At(5, 4), RGB(0, 200, 0));

    // Neither: the offsets do not move the picture.
    Canvas still(12, 12, ground);
    // The flag before the offsets is the one argument that differs from the call above.
    effects.DrawBitmap(still.Dc(), 2, 2, 4, 4, p, false, 0, 0, false, 3, 2, 7, 7, 0);
    EXPECT_EQ(still.CountChangedOutside(RECT{2, 2, 6, 6}, ground), 0);
    EXPECT_EQ(still.At(2, 2), RGB(0, 200, 0));
}

TEST(DrawBitmap, NothingWithoutABitmapOrASize) {
    Canvas canvas(6, 6, kGround);
    BitmapEffects effects;
    effects.DrawBitmap(canvas.Dc(), 0, 0, 4, 4, nullptr, false, 0, 0, false, 0, 0, 7, 7, 0);
    // Alpha 255 throughout the block, so HasAlpha would turn true if the picture were processed in
    // spite of the zero width.
    win::UniqueGdiObject picture(FramedPicture(255));
    effects.DrawBitmap(canvas.Dc(), 0, 0, 0, 4, static_cast<HBITMAP>(picture.Get()), false, 0, 0,
                       false, 0, 0, 7, 7, 0);
    // The empty rectangle leaves no pixel inside, so this checks the whole canvas.
    EXPECT_EQ(canvas.CountChangedOutside(RECT{0, 0, 0, 0}, kGround), 0);
    EXPECT_FALSE(effects.HasAlpha());
}

// A strip of 3 x 2 frames of 2 x 2 pixels; frame n is filled with colour n.
COLORREF FrameColour(int n) { return RGB(40 * n + 10, 200 - 30 * n, 7 * n); }

TEST(DrawImageListFrame, DrawsTheFrameCountedRowByRowFromTheTopLeft) {
    // The picture is three frames across: pixel (3, 2) belongs to frame 1 * 3 + 1 = 4, in the
    // second row.
    win::UniqueGdiObject strip(
        MakeBitmap(6, 4, [](int x, int y) { return PixelOf(FrameColour((y / 2) * 3 + x / 2)); }));
    HBITMAP s = static_cast<HBITMAP>(strip.Get());
    BitmapEffects effects;
    for (int index = 0; index < 6; ++index) {
        Canvas canvas(6, 6, kGround);
        // A 2 x 2 frame is drawn at 4 x 4. Each frame has one colour, so a pixel taken from a
        // neighbouring frame while stretching would show.
        effects.DrawImageListFrame(canvas.Dc(), 1, 1, 4, 4, s, index, 2, 2, false, 0, 0, false, 0,
                                   0, 7, 7, 0);
        EXPECT_EQ(canvas.CountInside(RECT{1, 1, 5, 5},
                                     [&](COLORREF c) { return c != FrameColour(index); }),
                  0)
            << "frame " << index;
        EXPECT_EQ(canvas.CountChangedOutside(RECT{1, 1, 5, 5}, kGround), 0) << "frame " << index;
    }
    // The strip of 6 x 4 has frames 0 to 5 at 2 x 2, so 6 is the first index past the end. A frame
    // 7 wide or 5 high fits no times at all. All these calls must leave the canvas untouched.
    struct {
        int index, frameWidth, frameHeight;
        HBITMAP strip;
        const char* what;
    } const refused[] = {
        {6, 2, 2, s, "index beyond the strip"}, {-1, 2, 2, s, "negative index"},
        {0, 0, 2, s, "no frame width"},         {0, 2, 0, s, "no frame height"},
        {0, 7, 2, s, "no whole column"},        {0, 2, 5, s, "no whole row"},
        {0, 2, 2, nullptr, "no strip"},
    };
    for (const auto& c : refused) {
        Canvas canvas(6, 6, kGround);
        effects.DrawImageListFrame(canvas.Dc(), 1, 1, 4, 4, c.strip, c.index, c.frameWidth,
                                   c.frameHeight, false, 0, 0, false, 0, 0, 7, 7, 0);
        EXPECT_EQ(canvas.CountChangedOutside(RECT{0, 0, 0, 0}, kGround), 0) << c.what;
    }
}

// A 16 x 16 icon: transparent on the left half, red on the right half.
win::UniqueIcon HalfRedIcon() {
    // The colour function can ignore its position, since MakeIcon asks for a colour just where
    // inside is true.
    return MakeIcon(
        16, [](int x, int) { return x >= 8; }, [](int, int) { return RGB(220, 20, 20); });
}

// Drawn at (2, 2), the icon changes from transparent to red at column 10, the boundary between the
// two rectangles checked below.
TEST(DrawIconImage, DrawsThroughTheIconsMask) {
    win::UniqueIcon icon = HalfRedIcon();
    ASSERT_TRUE(icon);
    BitmapEffects effects;
    SIZE size;
    effects.GetIconSize(icon.Get(), size);
    EXPECT_EQ(size.cx, 16);
    EXPECT_EQ(size.cy, 16);

    Canvas canvas(20, 20, kGround);
    effects.DrawIconImage(canvas.Dc(), 2, 2, 16, 16, icon.Get(), 0, false, 0, 0, 7, 7, 0);
    EXPECT_EQ(canvas.CountInside(RECT{2, 2, 10, 18}, [](COLORREF c) { return c != kGround; }), 0);
    EXPECT_EQ(
        canvas.CountInside(RECT{10, 2, 18, 18}, [](COLORREF c) { return c != RGB(220, 20, 20); }),
        0);
    EXPECT_EQ(canvas.CountChangedOutside(RECT{2, 2, 18, 18}, kGround), 0);

    canvas.Fill(kGround);
    // A silhouette replaces the colour and not the shape: the transparent half has to stay clear
    // here too.
    effects.DrawIconImage(canvas.Dc(), 2, 2, 16, 16, icon.Get(), richtext::kEffectSilhouette, false,
                          0, 0, 7, 7, RGB(0, 90, 0));
    EXPECT_EQ(canvas.CountInside(RECT{2, 2, 10, 18}, [](COLORREF c) { return c != kGround; }), 0);
    EXPECT_EQ(
        canvas.CountInside(RECT{10, 2, 18, 18}, [](COLORREF c) { return c != RGB(0, 90, 0); }), 0);

    canvas.Fill(kGround);
    // A null icon draws nothing and must not disturb the canvas.
    effects.DrawIconImage(canvas.Dc(), 0, 0, 16, 16, nullptr, 0, false, 0, 0, 7, 7, 0);
    EXPECT_EQ(canvas.CountChangedOutside(RECT{0, 0, 0, 0}, kGround), 0) << "no icon";
}

TEST(DrawIconImage, StretchesAnIconOfAnotherSize) {
    win::UniqueIcon icon = HalfRedIcon();
    BitmapEffects effects;
    // Twice the width but one and a half times the height, so a mix-up of the two sides can't
    // pass.
    win::UniqueIcon big(effects.StretchIcon(icon.Get(), 32, 24));
    ASSERT_TRUE(big);
    SIZE size;
    effects.GetIconSize(big.Get(), size);
    EXPECT_EQ(size.cx, 32);
    EXPECT_EQ(size.cy, 24);
    EXPECT_EQ(effects.StretchIcon(nullptr, 32, 32), nullptr);

    Canvas canvas(36, 28, kGround);
    // Takes the 16 x 16 icon and not the stretched one, so DrawIconImage has to do the stretching
    // itself. The edge moves to column 2 + 16 = 18 and must stay sharp: a blended colour on either
    // side would fail.
    effects.DrawIconImage(canvas.Dc(), 2, 2, 32, 24, icon.Get(), 0, false, 0, 0, 7, 7, 0);
    EXPECT_EQ(canvas.CountInside(RECT{2, 2, 18, 26}, [](COLORREF c) { return c != kGround; }), 0);
    EXPECT_EQ(
        canvas.CountInside(RECT{18, 2, 34, 26}, [](COLORREF c) { return c != RGB(220, 20, 20); }),
        0);
    EXPECT_EQ(canvas.CountChangedOutside(RECT{2, 2, 34, 26}, kGround), 0);
}

TEST(ImageSizes, AreZeroWithoutAnImage) {
    BitmapEffects effects;
    // Starts from a size other than zero, to show that the call writes zeros and does not just
    // leave the value alone.
    SIZE size{5, 5};
    effects.GetIconSize(nullptr, size);
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
    size = SIZE{5, 5};
    effects.GetBitmapSize(nullptr, size);
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
    // Unequal sides, so that a width and height swapped by GetBitmapSize would be noticed; the
    // pixels play no part.
    win::UniqueGdiObject bitmap(MakeBitmap(7, 3, [](int, int) { return 0u; }));
    effects.GetBitmapSize(static_cast<HBITMAP>(bitmap.Get()), size);
    EXPECT_EQ(size.cx, 7);
    EXPECT_EQ(size.cy, 3);
}

}  // namespace
