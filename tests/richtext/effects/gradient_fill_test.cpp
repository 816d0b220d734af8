// The colour fills: 64-band gradients, the split styles 3 to 6, and the solid
// fill that every style outside the table falls back to.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "richtext/effects/bitmap_effects.h"
#include "tests/support/canvas.h"

using richtext::BitmapEffects;
using testing_support::Canvas;
using testing_support::Describe;

namespace {

constexpr COLORREF kBackground = RGB(1, 2, 3);
constexpr COLORREF kFrom = RGB(0, 100, 255);
constexpr COLORREF kMid = RGB(40, 240, 10);
constexpr COLORREF kTo = RGB(255, 50, 0);

// DrawGradient's rule (bitmap_effects.h): over an extent of L pixels, band i
// of 64 covers the pixels from floor(i L / 64) up to floor((i + 1) L / 64), and
// its channels are floor((from (64 - i) + to i) / 64). The tables below were
// worked out from that rule alone, pixel by pixel, for kFrom = (0, 100, 255) and
// kTo = (255, 50, 0): red floor(255 i / 64), green floor((6400 - 50 i) / 64),
// blue floor(255 (64 - i) / 64). Below 64 pixels most bands are empty and pixel
// m shows band ceil(64 (m + 1) / L) - 1: for L = 7, pixel 0 shows band 9, red
// floor(2295 / 64) = 35, green floor(5950 / 64) = 92, blue floor(14025 / 64) =
// 219. For L = 100, band 1 covers pixels 1 and 2 (floor(100 / 64) = 1,
// floor(200 / 64) = 3), band 2 pixel 3 alone.
struct HandPixel {
    int offset;
    COLORREF colour;
};

struct HandGradient {
    int extent;
    std::vector<HandPixel> pixels;
};

const std::vector<HandGradient>& HandWorkedGradients() {
    static const std::vector<HandGradient> gradients = {
        {1, {{0, RGB(251, 50, 3)}}},
        {7,
         {{0, RGB(35, 92, 219)},
          {1, RGB(71, 85, 183)},
          {2, RGB(107, 78, 147)},
          {3, RGB(143, 71, 111)},
          {4, RGB(179, 64, 75)},
          {5, RGB(215, 57, 39)},
          {6, RGB(251, 50, 3)}}},
        {64,
         {{0, RGB(0, 100, 255)},
          {1, RGB(3, 99, 251)},
          {2, RGB(7, 98, 247)},
          {31, RGB(123, 75, 131)},
          {32, RGB(127, 75, 127)},
          {33, RGB(131, 74, 123)},
          {62, RGB(247, 51, 7)},
          {63, RGB(251, 50, 3)}}},
        {100,
         {{0, RGB(0, 100, 255)},
          {1, RGB(3, 99, 251)},
          {2, RGB(3, 99, 251)},
          {3, RGB(7, 98, 247)},
          {4, RGB(11, 97, 243)},
          {5, RGB(11, 97, 243)},
          {6, RGB(15, 96, 239)},
          {49, RGB(123, 75, 131)},
          {50, RGB(127, 75, 127)},
          {97, RGB(247, 51, 7)},
          {98, RGB(251, 50, 3)},
          {99, RGB(251, 50, 3)}}},
    };
    return gradients;
}

// Band 63, the last pixel of every gradient, of each pair of colours the tests
// use: floor((from + 63 to) / 64) per channel, short of `to` where the two differ.
constexpr COLORREF kFromToEnd = RGB(251, 50, 3);
constexpr COLORREF kToFromEnd = RGB(3, 99, 251);
constexpr COLORREF kFromMidEnd = RGB(39, 237, 13);
constexpr COLORREF kMidToEnd = RGB(251, 52, 0);

// The pixel at offset along the gradient's axis, halfway across it.
COLORREF AlongAxis(const Canvas& canvas, const RECT& rect, bool horizontal, int offset) {
    return horizontal ? canvas.At(rect.left + offset, (rect.top + rect.bottom) / 2)
                      : canvas.At((rect.left + rect.right) / 2, rect.top + offset);
}

RECT GradientRect(int extent, bool horizontal) {
    return horizontal ? RECT{4, 3, 4 + extent, 9} : RECT{3, 4, 9, 4 + extent};
}

Canvas GradientCanvas(int extent, bool horizontal) {
    return Canvas(horizontal ? extent + 8 : 12, horizontal ? 12 : extent + 8, kBackground);
}

TEST(Gradient, HandWorkedPixelsOfWidthsOneSevenSixtyFourAndHundred) {
    for (const HandGradient& gradient : HandWorkedGradients()) {
        for (bool horizontal : {true, false}) {
            Canvas canvas = GradientCanvas(gradient.extent, horizontal);
            RECT rect = GradientRect(gradient.extent, horizontal);
            BitmapEffects effects;
            effects.DrawGradient(canvas.Dc(), rect, kFrom, kTo, horizontal);
            for (const HandPixel& pixel : gradient.pixels) {
                EXPECT_EQ(Describe(AlongAxis(canvas, rect, horizontal, pixel.offset)),
                          Describe(pixel.colour))
                    << (horizontal ? "horizontal " : "vertical ") << gradient.extent << ": pixel "
                    << pixel.offset;
            }
        }
    }
}

struct GradientCase {
    int extent;
    bool horizontal;
};

class GradientBands : public ::testing::TestWithParam<GradientCase> {};

// What holds for every extent: the bands are as even as whole pixels allow
// (every band shows when there is room for it, none twice), the channels move
// one way only, and the ends are the first and the last band exactly.
TEST_P(GradientBands, BandsSpreadEvenlyAndEndOnTheLastBand) {
    const GradientCase c = GetParam();
    Canvas canvas = GradientCanvas(c.extent, c.horizontal);
    RECT rect = GradientRect(c.extent, c.horizontal);
    BitmapEffects effects;
    effects.DrawGradient(canvas.Dc(), rect, kFrom, kTo, c.horizontal);

    std::vector<int> runs;
    COLORREF previous = CLR_INVALID;
    for (int i = 0; i < c.extent; ++i) {
        COLORREF colour = AlongAxis(canvas, rect, c.horizontal, i);
        if (colour == previous) {
            ++runs.back();
            continue;
        }
        if (previous != CLR_INVALID) {
            // kFrom to kTo: red rises, green and blue fall.
            EXPECT_GT(GetRValue(colour), GetRValue(previous)) << "pixel " << i;
            EXPECT_LE(GetGValue(colour), GetGValue(previous)) << "pixel " << i;
            EXPECT_LT(GetBValue(colour), GetBValue(previous)) << "pixel " << i;
        }
        runs.push_back(1);
        previous = colour;
    }
    ASSERT_EQ(static_cast<int>(runs.size()), std::min(c.extent, 64));
    int shortest = c.extent / 64 > 0 ? c.extent / 64 : 1;
    for (std::size_t band = 0; band < runs.size(); ++band) {
        EXPECT_TRUE(runs[band] == shortest || runs[band] == shortest + 1)
            << "band " << band << " is " << runs[band] << " pixels";
    }
    if (c.extent >= 64) {
        EXPECT_EQ(Describe(AlongAxis(canvas, rect, c.horizontal, 0)), Describe(kFrom));
    }
    EXPECT_EQ(Describe(AlongAxis(canvas, rect, c.horizontal, c.extent - 1)), Describe(kFromToEnd));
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
    // Band 2m + 1 is the only band of column m with an extent: band 1 is
    // (floor(255 / 64), floor(6350 / 64), floor(16065 / 64)), band 21
    // (floor(5355 / 64), floor(5350 / 64), floor(10965 / 64)).
    EXPECT_EQ(Describe(canvas.At(0, 1)), Describe(RGB(3, 99, 251)));
    EXPECT_EQ(Describe(canvas.At(10, 1)), Describe(RGB(83, 83, 171)));
    EXPECT_EQ(Describe(canvas.At(31, 1)), Describe(kFromToEnd));
    EXPECT_NE(canvas.At(31, 1), kTo);
}

// A fill made of gradients judged against DrawGradient itself (pinned by the
// hand-worked tables above) over each part, and against the last band of each
// part's colours worked out by hand.
struct GradientPart {
    RECT rect;
    COLORREF from, to, end;
};

void ExpectGradientParts(const Canvas& canvas, const RECT& rect, bool horizontal,
                         const std::vector<GradientPart>& parts, const std::string& what) {
    Canvas reference(canvas.Width(), canvas.Height(), kBackground);
    BitmapEffects effects;
    for (const GradientPart& part : parts) {
        effects.DrawGradient(reference.Dc(), part.rect, part.from, part.to, horizontal);
        int last = horizontal ? part.rect.right - part.rect.left - 1
                              : part.rect.bottom - part.rect.top - 1;
        EXPECT_EQ(Describe(AlongAxis(canvas, part.rect, horizontal, last)), Describe(part.end))
            << what << ": the last pixel of a part";
    }
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            ASSERT_EQ(Describe(canvas.At(x, y)), Describe(reference.At(x, y)))
                << what << ": (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(canvas.CountChangedOutside(rect, kBackground), 0) << what;
}

TEST(Gradient, FillStylesOneAndTwoRunFromColourOneToColourThree) {
    BitmapEffects effects;
    for (int style : {1, 2}) {
        bool horizontal = style == 1;
        Canvas canvas(80, 80, kBackground);
        RECT rect{5, 5, 75, 75};
        effects.FillBackground(canvas.Dc(), style, rect, kFrom, kMid, kTo, 5, 0);
        EXPECT_EQ(Describe(canvas.At(5, 5)), Describe(kFrom)) << "style " << style;
        ExpectGradientParts(canvas, rect, horizontal, {{rect, kFrom, kTo, kFromToEnd}},
                            horizontal ? "style 1" : "style 2");
    }
}

struct SplitCase {
    int style;
    bool horizontal;
    COLORREF firstFrom, firstTo, firstEnd, secondFrom, secondTo, secondEnd;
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
        int split = 5 + size / 2;
        RECT first = rect;
        RECT second = rect;
        (c.horizontal ? first.right : first.bottom) = split;
        (c.horizontal ? second.left : second.top) = split;
        std::string what = "style " + std::to_string(c.style) + " size " + std::to_string(size);
        ExpectGradientParts(canvas, rect, c.horizontal,
                            {{first, c.firstFrom, c.firstTo, c.firstEnd},
                             {second, c.secondFrom, c.secondTo, c.secondEnd}},
                            what);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, SplitGradients,
    ::testing::Values(SplitCase{3, true, kFrom, kTo, kFromToEnd, kTo, kFrom, kToFromEnd},
                      SplitCase{4, false, kFrom, kTo, kFromToEnd, kTo, kFrom, kToFromEnd},
                      SplitCase{5, true, kFrom, kMid, kFromMidEnd, kMid, kTo, kMidToEnd},
                      SplitCase{6, false, kFrom, kMid, kFromMidEnd, kMid, kTo, kMidToEnd}),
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
