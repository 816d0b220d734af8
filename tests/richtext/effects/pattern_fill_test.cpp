// The nine pattern fills, drawn as palette indices into the pattern surface:
// their palettes, where each shade is high and low, the range of their noise
// with the generator fixed, and their safety at sizes where the arithmetic
// runs out.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "richtext/effects/bitmap_effects.h"
#include "tests/richtext/effects/effect_inputs.h"
#include "tests/support/canvas.h"

using effects_test::ScriptedRandom;
using effects_test::SweepRandom;
using richtext::BitmapEffects;
using testing_support::Canvas;
using testing_support::Describe;

namespace {

constexpr COLORREF kC1 = RGB(200, 10, 30);
constexpr COLORREF kC2 = RGB(20, 180, 90);
constexpr COLORREF kC3 = RGB(60, 70, 250);

// Parameter A 5: G = 5, noise draws divide by I = 32767 / 10 = 3276.
constexpr int kA = 5;
constexpr int kG = 5;
constexpr int kI = 3276;
// A draw that makes the centred noise 0, and the largest draw (+G).
constexpr int kQuietDraw = kG * kI;
constexpr int kLoudestDraw = 32767;

COLORREF Entry(const BitmapEffects& effects, int index) {
    const RGBQUAD& q = effects.PatternSurface().Palette()[index];
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// The index at (x, y), y counted from the top of the picture.
int IndexAt(const BitmapEffects& effects, int x, int y) {
    const richtext::DibSurface& s = effects.PatternSurface();
    return s.PixelBits()[static_cast<std::size_t>(s.Height() - 1 - y) * s.Stride() + x];
}

std::vector<int> Render(BitmapEffects& effects, int style, int width, int height, int a = kA) {
    effects.RenderPattern(RECT{0, 0, width, height}, style, a, 0, kC1, kC2, kC3);
    std::vector<int> indices;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) indices.push_back(IndexAt(effects, x, y));
    }
    return indices;
}

richtext::RandomSource ConstantDraws(int draw) { return ScriptedRandom{{}, draw}; }

TEST(PatternPalette, TwoRampsFromColourThreeOverColourTwoToColourOne) {
    BitmapEffects effects;
    effects.RenderPattern(RECT{0, 0, 4, 4}, richtext::kFillNoise, kA, 0, kC1, kC2, kC3);
    ASSERT_EQ(effects.PatternSurface().PaletteCount(), 256);
    struct {
        int index;
        COLORREF colour;
    } const cases[] = {
        {0, kC3},
        {64, RGB(40, 125, 170)},  // halfway along the first ramp
        {127, RGB(20, 179, 91)},  // (c3 + 127 c2) / 128
        {128, RGB(21, 178, 89)},  // (c1 + 127 c2) / 128: the second ramp overwrites c2
        {191, RGB(110, 95, 60)},  // (64 c1 + 64 c2) / 128 with j = 64
        {255, kC1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Describe(Entry(effects, c.index)), Describe(c.colour)) << "entry " << c.index;
    }
}

TEST(PatternPalette, ParameterBTintsEveryEntryTowardsColourOne) {
    struct {
        int b;
        COLORREF entry0, entry128, entry255;
    } const cases[] = {
        {0, kC3, RGB(21, 178, 89), kC1},
        {50, RGB(130, 40, 140), RGB(110, 94, 59), kC1},
        {100, kC1, kC1, kC1},
        {250, kC1, kC1, kC1},               // limited to 100
        {-40, kC3, RGB(21, 178, 89), kC1},  // a negative percent moves nothing
    };
    for (const auto& c : cases) {
        BitmapEffects effects;
        effects.RenderPattern(RECT{0, 0, 3, 3}, richtext::kFillHShade, kA, c.b, kC1, kC2, kC3);
        std::string what = "B = " + std::to_string(c.b);
        EXPECT_EQ(Describe(Entry(effects, 0)), Describe(c.entry0)) << what;
        EXPECT_EQ(Describe(Entry(effects, 128)), Describe(c.entry128)) << what;
        EXPECT_EQ(Describe(Entry(effects, 255)), Describe(c.entry255)) << what;
        if (c.b >= 100) {
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ(Entry(effects, i), kC1) << what << " entry " << i;
        }
    }
}

TEST(PatternFill, ReachesTheDeviceThroughThePalette) {
    Canvas canvas(30, 20, RGB(1, 2, 3));
    BitmapEffects effects;
    effects.SetRandomSource(ConstantDraws(0));
    RECT rect{4, 3, 24, 17};
    // A = 0: the noise unit is 1, a draw of 0 adds nothing, every index is 128.
    effects.FillBackground(canvas.Dc(), richtext::kFillNoise, rect, kC1, kC2, kC3, 0, 0);
    EXPECT_EQ(canvas.CountInside(rect, [](COLORREF c) { return c != RGB(21, 178, 89); }), 0);
    EXPECT_EQ(canvas.CountChangedOutside(rect, RGB(1, 2, 3)), 0);
}

// What the platform's own block transfer of the surface's palette indices
// puts on a canvas at (x, y): the colours a fill must show.
void TransferIndicesAsThePlatformDoes(const richtext::DibSurface& surface, HDC dc, int x, int y) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD palette[256];
    } info{};
    info.header = BITMAPINFOHEADER{
        sizeof(BITMAPINFOHEADER), surface.Width(), surface.Height(), 1, 8, BI_RGB, 0, 0, 0, 256, 0};
    std::copy(surface.Palette(), surface.Palette() + 256, info.palette);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                       &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    std::copy(surface.PixelBits(),
              surface.PixelBits() + static_cast<std::size_t>(surface.Stride()) * surface.Height(),
              static_cast<BYTE*>(bits));
    HDC sectionDc = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(sectionDc, section);
    BitBlt(dc, x, y, surface.Width(), surface.Height(), sectionDc, 0, 0, SRCCOPY);
    SelectObject(sectionDc, previous);
    DeleteDC(sectionDc);
    DeleteObject(section);
}

// The fills put their palette's colours on the device themselves: every pixel,
// alpha byte included, is the one the platform's transfer of the same indices
// gives, for every style, for sizes whose rows need padding at 8 bits, for a
// fill clipped to a part of it, and for a second fill at the same size into
// the surface kept from the first.
TEST(PatternFill, ShowsExactlyWhatThePlatformsTransferOfItsIndicesShows) {
    struct {
        RECT rect;
        RECT clip;  // empty: none
    } const cases[] = {
        {{0, 0, 64, 48}, {}}, {{0, 0, 64, 48}, {}}, {{3, 2, 40, 31}, {}},
        {{1, 1, 2, 2}, {}},   {{5, 4, 61, 45}, {}}, {{0, 0, 64, 48}, {10, 7, 33, 40}},
    };
    for (int style = richtext::kFillNoise; style <= richtext::kFillMetal; ++style) {
        BitmapEffects effects;
        effects.SetRandomSource(SweepRandom{});
        for (const auto& c : cases) {
            const std::string what = "style " + std::to_string(style) + " in " +
                                     std::to_string(c.rect.right - c.rect.left) + " x " +
                                     std::to_string(c.rect.bottom - c.rect.top) +
                                     (IsRectEmpty(&c.clip) ? "" : ", clipped");
            Canvas shown(64, 48, RGB(1, 2, 3));
            Canvas expected(64, 48, RGB(1, 2, 3));
            RECT drawn = c.rect;
            if (!IsRectEmpty(&c.clip)) {
                IntersectClipRect(shown.Dc(), c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
                IntersectRect(&drawn, &c.rect, &c.clip);
            }
            effects.FillBackground(shown.Dc(), style, c.rect, kC1, kC2, kC3, kA, 30);
            SelectClipRgn(shown.Dc(), nullptr);
            ASSERT_EQ(effects.PatternSurface().Width(), drawn.right - drawn.left) << what;
            TransferIndicesAsThePlatformDoes(effects.PatternSurface(), expected.Dc(), drawn.left,
                                             drawn.top);
            int differing = 0;
            for (int y = 0; y < 48; ++y) {
                for (int x = 0; x < 64; ++x)
                    differing += shown.PixelAt(x, y) != expected.PixelAt(x, y);
            }
            EXPECT_EQ(differing, 0) << what;
        }
    }
}

TEST(PatternFill, NoiseWithoutParameterAIsAlmostOnlyIndex128WithTheRunTimeGenerator) {
    BitmapEffects effects;
    std::vector<int> indices = Render(effects, richtext::kFillNoise, 200, 200, 0);
    int at128 = 0;
    for (int index : indices) {
        ASSERT_TRUE(index == 128 || index == 129) << index;
        if (index == 128) ++at128;
    }
    EXPECT_GT(at128, static_cast<int>(indices.size()) * 99 / 100);
}

// With centred noise quiet, the shades' own values: where each is high and low.
TEST(PatternShades, HighAndLowWhereTheirNamesSay) {
    const int W = 100, H = 100;
    BitmapEffects effects;
    effects.SetRandomSource(ConstantDraws(kQuietDraw));

    Render(effects, richtext::kFillNoise, W, H);
    EXPECT_EQ(IndexAt(effects, 0, 0), 128);
    EXPECT_EQ(IndexAt(effects, 99, 99), 128);

    Render(effects, richtext::kFillDiagShade, W, H);
    EXPECT_EQ(IndexAt(effects, 0, 0), 122 + 120 + kG) << "top left, about 255 - G";
    EXPECT_EQ(IndexAt(effects, 99, 99), 1 + kG) << "bottom right, about G";
    for (int i = 1; i < 100; ++i) {
        ASSERT_LE(IndexAt(effects, i, 0), IndexAt(effects, i - 1, 0)) << "top row, x " << i;
        ASSERT_LE(IndexAt(effects, 0, i), IndexAt(effects, 0, i - 1)) << "left column, y " << i;
    }

    Render(effects, richtext::kFillHShade, W, H);
    EXPECT_EQ(IndexAt(effects, 37, 0), 242 + kG) << "top";
    EXPECT_EQ(IndexAt(effects, 37, 99), kG) << "bottom line";
    EXPECT_EQ(IndexAt(effects, 0, 20), IndexAt(effects, 99, 20)) << "rows are even";

    Render(effects, richtext::kFillVShade, W, H);
    EXPECT_EQ(IndexAt(effects, 0, 50), 255 - kG) << "left column";
    EXPECT_EQ(IndexAt(effects, 99, 50), 2 + kG) << "right column";
    EXPECT_EQ(IndexAt(effects, 30, 0), IndexAt(effects, 30, 99)) << "columns are even";

    Render(effects, richtext::kFillHBump, W, H);
    EXPECT_EQ(IndexAt(effects, 10, 0), 242) << "top";
    EXPECT_EQ(IndexAt(effects, 10, 99), 8) << "bottom";
    for (int y = 40; y <= 60; ++y)
        EXPECT_EQ(IndexAt(effects, 10, y), 128) << "flat middle, y " << y;

    Render(effects, richtext::kFillVBump, W, H);
    EXPECT_EQ(IndexAt(effects, 0, 10), 256 - kG) << "left column";
    EXPECT_EQ(IndexAt(effects, 99, 10), 14) << "right column";
    for (int x = 40; x <= 60; ++x)
        EXPECT_EQ(IndexAt(effects, x, 10), 128) << "flat middle, x " << x;

    Render(effects, richtext::kFillSoftBump, W, H);
    EXPECT_EQ(IndexAt(effects, 0, 0), 255 - kG) << "top left, clamped";
    EXPECT_EQ(IndexAt(effects, 99, 99), kG) << "bottom right, clamped";
    EXPECT_EQ(IndexAt(effects, 50, 49), 128) << "centre";
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            int v = IndexAt(effects, x, y);
            ASSERT_TRUE(v >= kG && v <= 255 - kG) << "(" << x << ", " << y << ") " << v;
        }
    }
}

TEST(PatternShades, HardBumpHasBevelsWidestAtTheMiddleRow) {
    const int W = 100, H = 100;
    BitmapEffects effects;
    effects.SetRandomSource(ConstantDraws(kQuietDraw));
    Render(effects, richtext::kFillHardBump, W, H);
    const int middle = H - 1 - H / 2;  // the row y = H / 2 of memory order
    // L = 16: the left bevel falls from 255 - G by 8 a column, the right one
    // falls towards G at the right edge.
    EXPECT_EQ(IndexAt(effects, 0, middle), 255 - kG);
    EXPECT_EQ(IndexAt(effects, 15, middle), 255 - kG - 8 * 15);
    EXPECT_EQ(IndexAt(effects, 16, middle), 128) << "inside the bevels: the bump";
    EXPECT_EQ(IndexAt(effects, 84, middle), 128);
    EXPECT_EQ(IndexAt(effects, 85, middle), (128 * 15) / 16 + kG);
    EXPECT_EQ(IndexAt(effects, 99, middle), 128 / 16 + kG);
    // The bump is half as strong as hbump's: top 237, bottom 13.
    EXPECT_EQ(IndexAt(effects, 50, 0), 237);
    for (int x = 0; x < W; ++x)
        EXPECT_EQ(IndexAt(effects, x, 99), 13) << "no bevel on the bottom line, x " << x;
}

TEST(PatternShades, MetalDrawsItsScratchesAsDiagonalsOverAShade) {
    const int W = 100, H = 100;
    BitmapEffects plain;
    plain.SetRandomSource(ConstantDraws(0));
    std::vector<int> shade = Render(plain, richtext::kFillMetal, W, H);
    // half = (255 - 2G - 40) / 2 = 102; the noise of a 0 draw is 0, and so is every scratch.
    EXPECT_EQ(shade[0], 102 + 100);
    EXPECT_EQ(shade[W * H - 1], 1);

    // One scratch through (40, 30), ten pixels long each way, of value 40.
    BitmapEffects scratched;
    scratched.SetRandomSource(ScriptedRandom{{40 * 327, 30 * 327, 20 * 327, 40 * 819}, 0});
    std::vector<int> picture = Render(scratched, richtext::kFillMetal, W, H);
    int changed = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            int d = picture[y * W + x] - shade[y * W + x];
            bool onScratch = (x + y == 70) && x > 30 && x < 50;
            if (onScratch) {
                EXPECT_EQ(d, 40) << "(" << x << ", " << y << ")";
            } else {
                ASSERT_EQ(d, 0) << "(" << x << ", " << y << ")";
            }
            if (d != 0) ++changed;
        }
    }
    EXPECT_EQ(changed, 19);
}

// Each style drawn with noise against the same style drawn quiet: the noise
// stays within -G .. +G (metal: 0 .. 2G, not centred) and reaches both ends.
TEST(PatternNoise, StaysWithinItsUnitAndReachesBothEnds) {
    const int W = 200, H = 200;
    for (int style = richtext::kFillNoise; style <= richtext::kFillMetal; ++style) {
        bool metal = style == richtext::kFillMetal;
        BitmapEffects quiet;
        quiet.SetRandomSource(ConstantDraws(metal ? 0 : kQuietDraw));
        std::vector<int> base = Render(quiet, style, W, H);
        BitmapEffects noisy;
        // Metal's scratches come first; one with a length of 0 keeps the comparison clean.
        ScriptedRandom script;
        if (metal) script.values.assign(800, 0);
        SweepRandom sweep;
        noisy.SetRandomSource([script, sweep]() mutable {
            return script.next < script.values.size() ? script() : sweep();
        });
        std::vector<int> picture = Render(noisy, style, W, H);
        int low = 1000, high = -1000;
        for (std::size_t i = 0; i < picture.size(); ++i) {
            int d = static_cast<signed char>(static_cast<unsigned char>(picture[i] - base[i]));
            low = std::min(low, d);
            high = std::max(high, d);
        }
        EXPECT_EQ(low, metal ? 0 : -kG) << "style " << style;
        EXPECT_EQ(high, metal ? 2 * kG : kG) << "style " << style;
    }
}

TEST(PatternNoise, VBumpLeftColumnWrapsToZeroOnTheLargestDraw) {
    BitmapEffects quiet;
    quiet.SetRandomSource(ConstantDraws(kQuietDraw));
    Render(quiet, richtext::kFillVBump, 100, 10);
    EXPECT_EQ(IndexAt(quiet, 0, 5), 256 - kG);

    BitmapEffects loud;
    loud.SetRandomSource(ConstantDraws(kLoudestDraw));
    Render(loud, richtext::kFillVBump, 100, 10);
    for (int y = 0; y < 10; ++y) EXPECT_EQ(IndexAt(loud, 0, y), 0) << "y " << y;
    EXPECT_EQ(IndexAt(loud, 1, 5), 242 + kG);
}

struct FillSize {
    int width, height;
};

// Every style at sizes where the arithmetic runs thin: nothing fails, nothing is
// drawn outside the rectangle, and every pixel inside is filled.
class FillSafety : public ::testing::TestWithParam<FillSize> {};

TEST_P(FillSafety, EveryStyleStaysInsideItsRectangle) {
    const FillSize size = GetParam();
    constexpr COLORREF kSentinel = RGB(1, 2, 3);
    Canvas canvas(size.width + 6, size.height + 4, kSentinel);
    RECT rect{3, 2, 3 + size.width, 2 + size.height};
    for (int style = -1; style <= 16; ++style) {
        BitmapEffects effects;
        effects.SetRandomSource(SweepRandom{});
        canvas.Fill(kSentinel);
        effects.FillBackground(canvas.Dc(), style, rect, RGB(200, 0, 0), RGB(0, 200, 0),
                               RGB(0, 0, 200), 5, 5);
        std::string what = "style " + std::to_string(style) + " at " + std::to_string(size.width) +
                           " x " + std::to_string(size.height);
        ASSERT_EQ(canvas.CountChangedOutside(rect, kSentinel), 0) << what;
        ASSERT_EQ(canvas.CountInside(rect, [](COLORREF c) { return c == kSentinel; }), 0) << what;
        bool pattern = style >= richtext::kFillNoise && style <= richtext::kFillMetal;
        if (pattern && size.width > 0 && size.height > 0) {
            EXPECT_EQ(effects.PatternSurface().Width(), size.width) << what;
            EXPECT_EQ(effects.PatternSurface().Height(), size.height) << what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FillSafety,
    ::testing::Values(FillSize{0, 0}, FillSize{1, 1}, FillSize{2, 2}, FillSize{0, 5},
                      FillSize{5, 0}, FillSize{1, 2}, FillSize{2, 1}, FillSize{5, 1},
                      FillSize{7, 3}, FillSize{40000, 3}, FillSize{3, 40000}, FillSize{33000, 33}),
    [](const ::testing::TestParamInfo<FillSize>& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

// Without a source set, the fills draw the C run-time's rand() sequence: the
// same pixels as with rand() itself as the source, fill after fill. Each run
// has a thread of its own, whose run-time sequence starts afresh at seed 1.
TEST(PatternNoise, DefaultDrawsAreTheRunTimeRandSequence) {
    auto fills = [](bool randItself) {
        std::vector<int> pixels;
        std::thread thread([&] {
            BitmapEffects effects;
            if (randItself) effects.SetRandomSource([] { return std::rand(); });
            for (int style :
                 {richtext::kFillNoise, richtext::kFillMetal, richtext::kFillHardBump}) {
                std::vector<int> fill = Render(effects, style, 61, 37, 40);
                pixels.insert(pixels.end(), fill.begin(), fill.end());
            }
        });
        thread.join();
        return pixels;
    };
    const std::vector<int> byDefault = fills(false);
    const std::vector<int> byRand = fills(true);
    ASSERT_EQ(byDefault.size(), byRand.size());
    EXPECT_TRUE(byDefault == byRand);
    // Noise it is: a fill of noise around 128 takes many values.
    std::vector<int> noise(byDefault.begin(), byDefault.begin() + 61 * 37);
    std::sort(noise.begin(), noise.end());
    EXPECT_GT(std::unique(noise.begin(), noise.end()) - noise.begin(), 40);
}

// The surface is kept from fill to fill: a style that draws no pattern
// (solid, a gradient, a style beyond the last) leaves every index of it 0,
// not the last pattern's.
TEST(PatternFill, AStyleWithoutAPatternLeavesZerosWhereOneWasDrawn) {
    BitmapEffects effects;
    for (int style : {0, 1, 16}) {
        const std::vector<int> pattern = Render(effects, richtext::kFillNoise, 9, 5, 40);
        ASSERT_NE(std::count(pattern.begin(), pattern.end(), 0), 45);
        const std::vector<int> none = Render(effects, style, 9, 5, 40);
        EXPECT_EQ(std::count(none.begin(), none.end(), 0), 45) << "style " << style;
    }
}

TEST(PatternFill, InvertedOrNegativeRectanglesDrawNothing) {
    Canvas canvas(20, 20, RGB(1, 2, 3));
    BitmapEffects effects;
    for (int style = -1; style <= 16; ++style) {
        effects.FillBackground(canvas.Dc(), style, RECT{15, 15, 5, 5}, RGB(200, 0, 0),
                               RGB(0, 200, 0), RGB(0, 0, 200), 5, 0);
        ASSERT_EQ(canvas.CountChangedOutside(RECT{0, 0, 0, 0}, RGB(1, 2, 3)), 0)
            << "style " << style;
        effects.RenderPattern(RECT{0, 0, -4, 3}, style, 5, 0, RGB(200, 0, 0), RGB(0, 200, 0),
                              RGB(0, 0, 200));
        EXPECT_EQ(effects.PatternSurface().PixelBits(), nullptr) << "style " << style;
    }
}

}  // namespace
