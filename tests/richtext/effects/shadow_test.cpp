// Hard and soft drop shadows and the box filter behind the soft kind.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/effects/bitmap_effects.h"
#include "tests/richtext/effects/effect_inputs.h"
#include "tests/support/canvas.h"

// The box blur's expected factors are computed in doubles as the library
// computes them.
#pragma GCC target("sse2,fpmath=sse")

using effects_test::MakeBitmap;
using richtext::BitmapEffects;
using testing_support::Canvas;
using testing_support::Describe;
using testing_support::PixelOf;

namespace {

// A destination with a different colour in every pixel.
void PaintPattern(Canvas& canvas) {
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            canvas.SetPixelValue(x, y, PixelOf(RGB(40 + 7 * x, 250 - 5 * y, 3 * (x + y))));
        }
    }
}

std::vector<std::uint32_t> Snapshot(const Canvas& canvas) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) pixels.push_back(canvas.PixelAt(x, y));
    }
    return pixels;
}

// The box sum of the blue bytes at (x, y), 255 outside.
long long BoxSum(const std::vector<int>& blue, int w, int h, int bw, int bh, int x, int y) {
    long long sum = 0;
    for (int dy = 0; dy < bh; ++dy) {
        for (int dx = 0; dx < bw; ++dx) {
            int sx = x - bw / 2 + dx;
            int sy = y - bh / 2 + dy;
            sum += (sx < 0 || sx >= w || sy < 0 || sy >= h) ? 255 : blue[sy * w + sx];
        }
    }
    return sum;
}

// The box mean of the blue bytes at (x, y), 255 outside, from its definition.
double ReferenceFactor(const std::vector<int>& blue, int w, int h, int bw, int bh, int x, int y) {
    return static_cast<double>(BoxSum(blue, w, h, bw, bh, x, y)) /
           (static_cast<double>(bw) * bh * 255);
}

// A destination pixel darkened by the fraction numerator / denominator (0 .. 1)
// as the shadows document it: each channel times the fraction, truncated, and
// the pixel as it was at 1. Worked out in whole numbers, not in the library's
// doubles.
std::uint32_t Darkened(std::uint32_t pixel, long long numerator, long long denominator) {
    if (numerator >= denominator) return pixel & 0xFFFFFF;
    std::uint32_t result = 0;
    for (int shift : {0, 8, 16}) {
        long long channel = (pixel >> shift) & 0xFF;
        result |= static_cast<std::uint32_t>(channel * numerator / denominator) << shift;
    }
    return result;
}

struct BlurCase {
    int w, h, bw, bh;
};

class BoxBlurSums : public ::testing::TestWithParam<BlurCase> {};

TEST_P(BoxBlurSums, EqualTheBoxMeanWithWhitePadding) {
    const BlurCase c = GetParam();
    std::vector<std::uint32_t> pixels;
    std::vector<int> blue;
    for (int i = 0; i < c.w * c.h; ++i) {
        int b = (i * 37 + (i / c.w) * 11) % 256;
        blue.push_back(b);
        // Only the blue byte counts.
        pixels.push_back(0xAB000000u | 0x00123400u | static_cast<std::uint32_t>(b));
    }
    std::vector<double> factors;
    BitmapEffects::BoxBlur(c.w, c.h, pixels.data(), c.bw, c.bh, factors);
    ASSERT_EQ(factors.size(), pixels.size());
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            ASSERT_EQ(factors[y * c.w + x], ReferenceFactor(blue, c.w, c.h, c.bw, c.bh, x, y))
                << "(" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoxBlurSums,
                         ::testing::Values(BlurCase{9, 7, 3, 3}, BlurCase{9, 7, 1, 1},
                                           BlurCase{9, 7, 7, 5}, BlurCase{5, 4, 11, 9},
                                           BlurCase{1, 1, 3, 3}, BlurCase{12, 3, 4, 2},
                                           BlurCase{30, 20, 31, 1}, BlurCase{3, 30, 1, 45}),
                         [](const ::testing::TestParamInfo<BlurCase>& info) {
                             const BlurCase& c = info.param;
                             return std::to_string(c.w) + "x" + std::to_string(c.h) + "Box" +
                                    std::to_string(c.bw) + "x" + std::to_string(c.bh);
                         });

TEST(BoxBlur, ToleratesNoPictureAndNoBox) {
    std::vector<double> factors{1.0};
    BitmapEffects::BoxBlur(0, 5, nullptr, 3, 3, factors);
    EXPECT_TRUE(factors.empty());
    std::uint32_t one = 0;
    BitmapEffects::BoxBlur(1, 1, &one, 0, -4, factors);
    ASSERT_EQ(factors.size(), 1u);
    EXPECT_EQ(factors[0], 0.0) << "a box below 1 counts as 1";
}

// A silhouette of blue values: 0 (full shadow), 128, 255 (none).
HBITMAP GreySteps() {
    return MakeBitmap(3, 2, [](int x, int y) {
        int level = y == 1 ? 255 : x == 0 ? 0 : x == 1 ? 128 : 255;
        return PixelOf(RGB(level, level, level));
    });
}

TEST(HardShadow, DarkensByTheSilhouettesBlueByte) {
    win::UniqueGdiObject silhouette(GreySteps());
    Canvas canvas(6, 5, RGB(200, 150, 100));
    PaintPattern(canvas);
    std::vector<std::uint32_t> before = Snapshot(canvas);
    BitmapEffects effects;
    effects.DrawShadow(canvas.Dc(), 2, 1, 3, 2, static_cast<HBITMAP>(silhouette.Get()), false, 7,
                       7);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            std::uint32_t was = before[y * 6 + x];
            std::uint32_t expected = was;
            if (x >= 2 && x < 5 && y == 1) {
                int level = x == 2 ? 0 : x == 3 ? 128 : 255;
                expected = Darkened(was, level, 255);
            }
            ASSERT_EQ(canvas.PixelAt(x, y) & 0xFFFFFF, expected & 0xFFFFFF)
                << "(" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(canvas.At(2, 1), RGB(0, 0, 0));
}

TEST(Shadows, AWhiteSilhouetteLeavesTheDestinationUnchanged) {
    win::UniqueGdiObject white(MakeBitmap(20, 16, [](int, int) { return 0x00FFFFFFu; }));
    for (bool soft : {false, true}) {
        Canvas canvas(24, 20, 0);
        PaintPattern(canvas);
        std::vector<std::uint32_t> before = Snapshot(canvas);
        BitmapEffects effects;
        effects.DrawShadow(canvas.Dc(), 2, 2, 20, 16, static_cast<HBITMAP>(white.Get()), soft, 5,
                           5);
        EXPECT_EQ(Snapshot(canvas), before) << (soft ? "soft" : "hard");
    }
}

// The soft shadow of a black silhouette: shrunk by the box into its middle,
// blurred with white around it.
std::vector<std::uint32_t> SoftShadowOfBlack(int bw, int bh) {
    win::UniqueGdiObject black(MakeBitmap(10, 8, [](int, int) { return 0u; }));
    Canvas canvas(30, 26, 0);
    PaintPattern(canvas);
    BitmapEffects effects;
    effects.DrawShadow(canvas.Dc(), 3, 2, 24, 20, static_cast<HBITMAP>(black.Get()), true, bw, bh);
    return Snapshot(canvas);
}

TEST(SoftShadow, IsTheBoxMeanOfTheShrunkSilhouette) {
    const int w = 24, h = 20, bw = 7, bh = 5;
    std::vector<int> blue(w * h, 255);
    for (int y = bh / 2; y < bh / 2 + h - bh; ++y) {
        for (int x = bw / 2; x < bw / 2 + w - bw; ++x) blue[y * w + x] = 0;
    }
    Canvas reference(30, 26, 0);
    PaintPattern(reference);
    std::vector<std::uint32_t> before = Snapshot(reference);
    std::vector<std::uint32_t> after = SoftShadowOfBlack(bw, bh);
    for (int y = 0; y < 26; ++y) {
        for (int x = 0; x < 30; ++x) {
            std::uint32_t expected = before[y * 30 + x];
            bool inside = x >= 3 && x < 3 + w && y >= 2 && y < 2 + h;
            if (inside) {
                // Rows of the shade are bottom-up; the box is symmetric, so the
                // factor is the same either way up.
                expected =
                    Darkened(expected, BoxSum(blue, w, h, bw, bh, x - 3, y - 2), 255LL * bw * bh);
            }
            ASSERT_EQ(after[y * 30 + x] & 0xFFFFFF, expected & 0xFFFFFF)
                << "(" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(after[13 * 30 + 15] & 0xFFFFFF, 0u) << "the middle is fully dark";
}

TEST(SoftShadow, AnEvenBlurSizeUsesTheNextOddOne) {
    std::vector<std::uint32_t> even = SoftShadowOfBlack(6, 4);
    EXPECT_EQ(even, SoftShadowOfBlack(7, 5));
    EXPECT_NE(even, SoftShadowOfBlack(5, 3));
}

TEST(SoftShadow, ABoxAsLargeAsThePictureLeavesNoShadow) {
    Canvas reference(30, 26, 0);
    PaintPattern(reference);
    EXPECT_EQ(SoftShadowOfBlack(25, 5), Snapshot(reference));
    EXPECT_EQ(SoftShadowOfBlack(7, 20), Snapshot(reference));
    EXPECT_EQ(SoftShadowOfBlack(0, -3), SoftShadowOfBlack(1, 1)) << "sizes below 1 count as 1";
}

TEST(SoftShadow, DrawBitmapPutsItAtTheOffset) {
    win::UniqueGdiObject picture(
        MakeBitmap(12, 12, [](int, int) { return PixelOf(RGB(0, 0, 250)); }));
    Canvas canvas(30, 30, RGB(255, 255, 255));
    BitmapEffects effects;
    effects.DrawBitmap(canvas.Dc(), 2, 2, 12, 12, static_cast<HBITMAP>(picture.Get()), false, 0,
                       richtext::kEffectSoftShadow, true, 4, 4, 3, 3, RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(8, 8), RGB(0, 0, 250)) << "the picture on top";
    // The shadow box is (6, 6) - (18, 18); the silhouette shrinks by the 3 x 3
    // box to (7, 7) - (16, 16), and the blur takes one pixel off each side.
    EXPECT_EQ(canvas.At(14, 14), RGB(0, 0, 0)) << "fully inside the blurred silhouette";
    EXPECT_EQ(canvas.At(16, 16), RGB(226, 226, 226)) << "one of nine box cells dark";
    EXPECT_EQ(canvas.At(17, 17), RGB(255, 255, 255)) << "beyond the shadow";
    COLORREF edge = canvas.At(16, 10);
    EXPECT_TRUE(GetRValue(edge) > 0 && GetRValue(edge) < 255) << "a soft edge: " << Describe(edge);
}

}  // namespace
