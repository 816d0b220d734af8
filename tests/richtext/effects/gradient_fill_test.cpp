// The colour fills: 64-band gradients, the split styles 3 to 6, and the solid
// fill that every style outside the table falls back to.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "richtext/effects/bitmap_effects.h"
#include "tests/richtext/effects/canvas.h"

using effects_test::Canvas;
using effects_test::ChannelText;
using richtext::BitmapEffects;

namespace {

constexpr COLORREF kBackground = RGB(1, 2, 3);
constexpr COLORREF kFrom = RGB(0, 100, 255);
constexpr COLORREF kMid = RGB(40, 240, 10);
constexpr COLORREF kTo = RGB(255, 50, 0);

COLORREF BandColour(COLORREF from, COLORREF to, int band) {
    auto channel = [band](int f, int t) { return (f * (64 - band) + t * band) / 64; };
    return RGB(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
               channel(GetBValue(from), GetBValue(to)));
}

// The colour a gradient of the given extent gives its pixel at offset: the one
// band whose extent [i L / 64, (i + 1) L / 64) holds it.
COLORREF GradientAt(COLORREF from, COLORREF to, int extent, int offset) {
    for (int band = 0; band < 64; ++band) {
        int start = (band * extent) >> 6;
        int end = ((band + 1) * extent) >> 6;
        if (offset >= start && offset < end) return BandColour(from, to, band);
    }
    return CLR_INVALID;
}

// Checks every column (horizontal) or row of rect on the canvas against a
// gradient from `from` to `to` laid over [start, start + extent).
void ExpectGradient(const Canvas& canvas, const RECT& rect, bool horizontal, int start, int extent,
                    COLORREF from, COLORREF to, const char* what) {
    for (int i = 0; i < extent; ++i) {
        COLORREF expected = GradientAt(from, to, extent, i);
        int x = horizontal ? start + i : (rect.left + rect.right) / 2;
        int y = horizontal ? (rect.top + rect.bottom) / 2 : start + i;
        ASSERT_EQ(ChannelText(canvas.At(x, y)), ChannelText(expected))
            << what << ": pixel " << i << " of " << extent;
    }
}

struct GradientCase {
    int extent;
    bool horizontal;
};

class GradientBands : public ::testing::TestWithParam<GradientCase> {};

TEST_P(GradientBands, EachPixelTakesTheColourOfItsBand) {
    const GradientCase c = GetParam();
    Canvas canvas(c.horizontal ? c.extent + 8 : 12, c.horizontal ? 12 : c.extent + 8, kBackground);
    RECT rect = c.horizontal ? RECT{4, 3, 4 + c.extent, 9} : RECT{3, 4, 9, 4 + c.extent};
    BitmapEffects effects;
    effects.DrawGradient(canvas.Dc(), rect, kFrom, kTo, c.horizontal);

    int start = c.horizontal ? rect.left : rect.top;
    ExpectGradient(canvas, rect, c.horizontal, start, c.extent, kFrom, kTo, "gradient");
    EXPECT_EQ(canvas.CountChangedOutside(rect, kBackground), 0);
    // Across the axis the band spans the whole rectangle.
    for (int across = 0; across < 6; ++across) {
        int x = c.horizontal ? rect.left : rect.left + across;
        int y = c.horizontal ? rect.top + across : rect.top;
        EXPECT_EQ(canvas.At(x, y), canvas.At(rect.left, rect.top)) << "across " << across;
    }
}

INSTANTIATE_TEST_SUITE_P(Extents, GradientBands,
                         ::testing::Values(GradientCase{32, true}, GradientCase{64, true},
                                           GradientCase{100, true}, GradientCase{7, true},
                                           GradientCase{1, true}, GradientCase{32, false},
                                           GradientCase{130, false}, GradientCase{5, false}),
                         [](const ::testing::TestParamInfo<GradientCase>& info) {
                             return std::string(info.param.horizontal ? "Horizontal" : "Vertical") +
                                    std::to_string(info.param.extent);
                         });

TEST(Gradient, ThirtyTwoPixelsShowOnlyTheOddBandsAndEndShortOfTheTarget) {
    Canvas canvas(32, 4, kBackground);
    BitmapEffects effects;
    effects.DrawGradient(canvas.Dc(), RECT{0, 0, 32, 4}, kFrom, kTo, true);
    // Band 2m + 1 is the only band of column m with an extent.
    EXPECT_EQ(ChannelText(canvas.At(0, 1)), ChannelText(BandColour(kFrom, kTo, 1)));
    EXPECT_EQ(ChannelText(canvas.At(10, 1)), ChannelText(BandColour(kFrom, kTo, 21)));
    COLORREF last = RGB((0 + 63 * 255) / 64, (100 + 63 * 50) / 64, (255 + 63 * 0) / 64);
    EXPECT_EQ(ChannelText(canvas.At(31, 1)), ChannelText(last));
    EXPECT_NE(canvas.At(31, 1), kTo);
}

TEST(Gradient, FillStylesOneAndTwoRunFromColourOneToColourThree) {
    BitmapEffects effects;
    for (int style : {1, 2}) {
        bool horizontal = style == 1;
        Canvas canvas(80, 80, kBackground);
        RECT rect{5, 5, 75, 75};
        effects.FillBackground(canvas.Dc(), style, rect, kFrom, kMid, kTo, 5, 0);
        ExpectGradient(canvas, rect, horizontal, 5, 70, kFrom, kTo,
                       horizontal ? "style 1" : "style 2");
        EXPECT_EQ(canvas.CountChangedOutside(rect, kBackground), 0) << "style " << style;
    }
}

struct SplitCase {
    int style;
    bool horizontal;
    COLORREF firstFrom, firstTo, secondFrom, secondTo;
};

class SplitGradients : public ::testing::TestWithParam<SplitCase> {};

// On an odd size the first part has size / 2 pixels and the second the rest.
TEST_P(SplitGradients, SplitAtHalfTheSizeRoundedDown) {
    const SplitCase c = GetParam();
    for (int size : {33, 65, 3}) {
        Canvas canvas(size + 10, size + 10, kBackground);
        RECT rect{5, 5, 5 + size, 5 + size};
        BitmapEffects effects;
        effects.FillBackground(canvas.Dc(), c.style, rect, kFrom, kMid, kTo, 5, 0);
        int firstSize = size / 2;
        std::string what = "style " + std::to_string(c.style) + " size " + std::to_string(size);
        ExpectGradient(canvas, rect, c.horizontal, 5, firstSize, c.firstFrom, c.firstTo,
                       (what + " first part").c_str());
        ExpectGradient(canvas, rect, c.horizontal, 5 + firstSize, size - firstSize, c.secondFrom,
                       c.secondTo, (what + " second part").c_str());
        EXPECT_EQ(canvas.CountChangedOutside(rect, kBackground), 0) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, SplitGradients,
                         ::testing::Values(SplitCase{3, true, kFrom, kTo, kTo, kFrom},
                                           SplitCase{4, false, kFrom, kTo, kTo, kFrom},
                                           SplitCase{5, true, kFrom, kMid, kMid, kTo},
                                           SplitCase{6, false, kFrom, kMid, kMid, kTo}),
                         [](const ::testing::TestParamInfo<SplitCase>& info) {
                             return "Style" + std::to_string(info.param.style);
                         });

TEST(SolidFill, StyleZeroAndEveryStyleOutsideTheTableFillWithColourOne) {
    BitmapEffects effects;
    for (int style : {0, -1, 16, 99, -7, 0x7FFFFFFF}) {
        Canvas canvas(20, 20, kBackground);
        RECT rect{3, 4, 17, 15};
        effects.FillBackground(canvas.Dc(), style, rect, kFrom, kMid, kTo, 5, 0);
        EXPECT_EQ(canvas.CountInside(rect, [](COLORREF c) { return c != kFrom; }), 0)
            << "style " << style;
        EXPECT_EQ(canvas.CountChangedOutside(rect, kBackground), 0) << "style " << style;
    }
}

}  // namespace
