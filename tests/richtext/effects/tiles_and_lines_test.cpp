// Tiling a bitmap over a rectangle, and the border and line operations in each
// style and width.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "richtext/effects/bitmap_effects.h"
#include "win/device_contexts.h"
#include "tests/richtext/effects/effect_inputs.h"
#include "tests/support/canvas.h"

using effects_test::MakeBitmap;
using richtext::BitmapEffects;
using testing_support::Canvas;
using testing_support::Describe;
using testing_support::PixelOf;

namespace {

// Draws tiles, borders and lines through BitmapEffects onto canvases filled with kGround, then
// reads the pixels back, so a pixel of another colour is one the effect touched. Tiles are checked
// against TileColour and one-pixel borders against ThinBorderAt, pixel by pixel. Wide and broken
// lines are probed at chosen points or counted instead. Light and dark edges have different
// colours, so swapped edges fail as surely as misplaced ones.
constexpr COLORREF kGround = RGB(250, 250, 250);
constexpr COLORREF kLight = RGB(0, 160, 0);
constexpr COLORREF kDark = RGB(120, 0, 0);

// Gives each pixel of the 5 x 4 source its own colour: red steps by 20 per column and green by 30
// per row, so a tile read from the wrong source corner or shifted by one pixel cannot match by
// chance.
COLORREF TileColour(int x, int y) { return RGB(20 * x + 5, 30 * y + 7, 100); }

TEST(TileBitmap, RepeatsTheSameSourceCornerAndCutsAtTheEdges) {
    win::UniqueGdiObject source(
        MakeBitmap(5, 4, [](int x, int y) { return PixelOf(TileColour(x, y)); }));
    win::BitmapCanvas sourceDc(nullptr, static_cast<HBITMAP>(source.Get()));
    ASSERT_TRUE(sourceDc);
    BitmapEffects effects;
    // The source corner and tile size vary separately: the whole bitmap, a part starting inside it
    // at (1, 1), and a part smaller than the bitmap at its origin. The last two fail if the whole
    // source is repeated instead of the requested part.
    struct {
        int sx, sy, tw, th;
    } const cases[] = {{0, 0, 5, 4}, {1, 1, 2, 3}, {0, 0, 3, 2}};
    for (const auto& c : cases) {
        Canvas canvas(16, 12, kGround);
        RECT rect{1, 2, 14, 11};  // 13 x 9: no whole number of tiles either way
        effects.TileBitmap(canvas.Dc(), rect.left, rect.top, 13, 9, sourceDc.Dc(), c.sx, c.sy, c.tw,
                           c.th);
        std::string what = "tile " + std::to_string(c.tw) + " x " + std::to_string(c.th) +
                           " from (" + std::to_string(c.sx) + ", " + std::to_string(c.sy) + ")";
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                // The pattern is anchored at the rectangle's corner, not at the canvas origin. For
                // the 2 x 3 tile from (1, 1), canvas pixel (4, 5) gives 1 + 3 % 2 = 2 and 1 + 3 %
                // 3 = 1, so TileColour(2, 1), which is RGB(45, 37, 100).
                COLORREF expected =
                    TileColour(c.sx + (x - rect.left) % c.tw, c.sy + (y - rect.top) % c.th);
                ASSERT_EQ(Describe(canvas.At(x, y)), Describe(expected))
                    << what << " at (" << x << ", " << y << ")";
            }
        }
        EXPECT_EQ(canvas.CountChangedOutside(rect, kGround), 0) << what;
    }
    // A zero width and a negative height must each draw nothing and return. Both calls share one
    // canvas, because a mark left by either one fails the count below.
    Canvas canvas(8, 8, kGround);
    effects.TileBitmap(canvas.Dc(), 0, 0, 8, 8, sourceDc.Dc(), 0, 0, 0, 4);
    effects.TileBitmap(canvas.Dc(), 0, 0, 8, 8, sourceDc.Dc(), 0, 0, 4, -1);
    // The empty rectangle excludes no pixel, so the count covers the whole canvas.
    EXPECT_EQ(canvas.CountChangedOutside(RECT{0, 0, 0, 0}, kGround), 0) << "a tile of no size";
}

// The one-pixel border of (10, 10) - (30, 25): light lines up the left edge
// and along the top, dark lines down the right edge and along the bottom, each
// line ending one pixel short of its end point.
COLORREF ThinBorderAt(int x, int y, int left, int top, int right, int bottom) {
    // The four conditions never overlap, so each corner has one owner: top-left and bottom-left
    // are light, top-right and bottom-right are dark. For (10, 10) - (30, 25), pixel (30, 10) is
    // dark because the top line stops at x = 29. The column at right and the row at bottom are
    // themselves painted, unlike the exclusive edges of a RECT.
    if (y == top && x >= left && x < right) return kLight;
    if (x == left && y > top && y <= bottom) return kLight;
    if (x == right && y >= top && y < bottom) return kDark;
    if (y == bottom && x > left && x <= right) return kDark;
    return kGround;
}

TEST(BorderLines, OnePixelSolidBorderIsExact) {
    for (int style : {1, 7, -3}) {  // solid, and values outside the table draw solid
        Canvas canvas(40, 34, kGround);
        BitmapEffects effects;
        // The RECT overload of the border is held to the same inclusive right and bottom edges as
        // DrawBorderLines: column 30 and row 25 are painted.
        effects.DrawRectBorder(canvas.Dc(), RECT{10, 10, 30, 25}, kLight, kDark, style, 1);
        for (int y = 0; y < 34; ++y) {
            for (int x = 0; x < 40; ++x) {
                ASSERT_EQ(Describe(canvas.At(x, y)), Describe(ThinBorderAt(x, y, 10, 10, 30, 25)))
                    << "style " << style << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(BorderLines, DoubleStyleAddsAnInnerBorderTwoWidthsIn) {
    Canvas canvas(40, 34, kGround);
    BitmapEffects effects;
    effects.DrawBorderLines(canvas.Dc(), 10, 10, 30, 25, kLight, kDark, richtext::kLineDouble, 1);
    for (int y = 0; y < 34; ++y) {
        for (int x = 0; x < 40; ++x) {
            COLORREF outer = ThinBorderAt(x, y, 10, 10, 30, 25);
            // At width 1 the inner border moves in by 2 on each side, from (10, 10) - (30, 25) to
            // (12, 12) - (28, 23), which leaves a one-pixel ring of ground between the two.
            COLORREF inner = ThinBorderAt(x, y, 12, 12, 28, 23);
            COLORREF expected = outer != kGround ? outer : inner;
            ASSERT_EQ(Describe(canvas.At(x, y)), Describe(expected))
                << "(" << x << ", " << y << ")";
        }
    }
}

TEST(BorderLines, WideLinesAreCentredHalfAWidthInside) {
    for (int width : {2, 3, 4}) {
        for (int style : {1, 6}) {
            Canvas canvas(80, 70, kGround);
            BitmapEffects effects;
            const int left = 10, top = 10, right = 70, bottom = 60;
            effects.DrawBorderLines(canvas.Dc(), left, top, right, bottom, kLight, kDark, style,
                                    width);
            const int k = width / 2;
            std::string what = "style " + std::to_string(style) + " width " + std::to_string(width);
            // The probes from 20 to 49 stay clear of the corners, where the light and dark lines
            // meet and the joins of wide lines would decide the colour.
            for (int i = 20; i < 50; ++i) {
                ASSERT_EQ(canvas.At(left + k, i), kLight) << what << ": left edge, y " << i;
                ASSERT_EQ(canvas.At(i, top + k), kLight) << what << ": top edge, x " << i;
                ASSERT_EQ(canvas.At(right - k, i), kDark) << what << ": right edge, y " << i;
                ASSERT_EQ(canvas.At(i, bottom - k), kDark) << what << ": bottom edge, x " << i;
            }
            // The second line lies two widths further in than the first. For width 3 that is 1 + 6
            // = 7, so the inner left edge is probed at x = 17.
            const int in = k + 2 * width;
            // The same points are probed for both styles: style 6 must have a line there and style
            // 1 must show bare ground, so the inner border is tied to the style.
            COLORREF innerLight = style == 6 ? kLight : kGround;
            COLORREF innerDark = style == 6 ? kDark : kGround;
            EXPECT_EQ(canvas.At(left + in, 35), innerLight) << what << ": inner left";
            EXPECT_EQ(canvas.At(35, top + in), innerLight) << what << ": inner top";
            EXPECT_EQ(canvas.At(right - in, 35), innerDark) << what << ": inner right";
            EXPECT_EQ(canvas.At(35, bottom - in), innerDark) << what << ": inner bottom";
            EXPECT_EQ(canvas.At(40, 35), kGround) << what << ": the middle";
            // A margin of one width on each side leaves room for line thickness and corner joins.
            // The extra 1 is needed because a RECT leaves out its right and bottom edges, while
            // the border paints on them.
            EXPECT_EQ(canvas.CountChangedOutside(
                          RECT{left - width, top - width, right + width + 1, bottom + width + 1},
                          kGround),
                      0)
                << what;
        }
    }
}

TEST(BorderLines, BrokenStylesLeaveGapsAlongTheEdge) {
    for (int style = 2; style <= 5; ++style) {
        Canvas canvas(120, 40, kGround);
        // The gaps show what lies below only in the transparent background
        // mode; the lines draw in whatever mode the caller's context has.
        SetBkMode(canvas.Dc(), TRANSPARENT);
        BitmapEffects effects;
        effects.DrawBorderLines(canvas.Dc(), 5, 5, 115, 35, kLight, kDark, style, 1);
        int light = 0, dark = 0, other = 0;
        for (int x = 5; x < 115; ++x) {
            COLORREF top = canvas.At(x, 5);
            // The bottom line is drawn from right to left and stops short of its left end, so it
            // covers x = 6 to 115 where the top line covers 5 to 114. The shift by one samples
            // each line over its own 110 pixels.
            COLORREF bottom = canvas.At(x + 1, 35);
            light += top == kLight;
            dark += bottom == kDark;
            // Counts pixels that are neither line nor ground. A gap filled with a white background
            // would land here, since kGround is 250 and not 255.
            other += (top != kLight && top != kGround) + (bottom != kDark && bottom != kGround);
        }
        // The bounds only rule out a missing line and a solid one among the 110 samples. They do
        // not fix the dash pattern, which differs from style to style.
        EXPECT_GT(light, 20) << "style " << style;
        EXPECT_LT(light, 100) << "style " << style;
        EXPECT_GT(dark, 20) << "style " << style;
        EXPECT_LT(dark, 100) << "style " << style;
        EXPECT_EQ(other, 0) << "style " << style;
    }
}

TEST(BorderLines, NothingForStyleNoneOrNoWidth) {
    BitmapEffects effects;
    // Style 0 must win over any width, and a width below 1 over any style. The zero width needs
    // its own case because a GDI pen created with width 0 still draws one pixel wide.
    struct {
        int style, width;
    } const cases[] = {{0, 1}, {0, 5}, {1, 0}, {6, -2}};
    for (const auto& c : cases) {
        Canvas canvas(40, 34, kGround);
        effects.DrawBorderLines(canvas.Dc(), 10, 10, 30, 25, kLight, kDark, c.style, c.width);
        effects.DrawLine(canvas.Dc(), 2, 2, 30, 2, kLight, c.style, c.width);
        EXPECT_EQ(canvas.CountChangedOutside(RECT{0, 0, 0, 0}, kGround), 0)
            << "style " << c.style << " width " << c.width;
    }
}

TEST(BorderLines, LeaveTheCurrentPositionAndPenAsTheyWere) {
    Canvas canvas(40, 34, kGround);
    // The position (3, 4) is not an end point of any line drawn below, so finding it again means
    // it was restored and not reached by drawing.
    MoveToEx(canvas.Dc(), 3, 4, nullptr);
    HGDIOBJ pen = GetCurrentObject(canvas.Dc(), OBJ_PEN);
    BitmapEffects effects;
    // The double style is used for both calls because it draws the most lines, and so moves the
    // position most often.
    effects.DrawBorderLines(canvas.Dc(), 10, 10, 30, 25, kLight, kDark, 6, 2);
    effects.DrawLine(canvas.Dc(), 1, 1, 9, 9, kDark, 6, 1);
    POINT position;
    GetCurrentPositionEx(canvas.Dc(), &position);
    EXPECT_EQ(position.x, 3);
    EXPECT_EQ(position.y, 4);
    EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_PEN), pen);
}

// A double line is the solid line plus a copy of it shifted by the offset.
TEST(DrawLine, DoubleLinesRunTwoWidthsBelowOrToTheRight) {
    // dx and dy are the expected shift of the second line, which is two widths at width 1. A
    // horizontal line moves only down, a vertical one only right, and a slanted one both ways.
    struct {
        int x1, y1, x2, y2;
        int dx, dy;
        const char* what;
    } const cases[] = {
        {5, 10, 35, 10, 0, 2, "horizontal: below"},
        {10, 5, 10, 35, 2, 0, "vertical: to the right"},
        {5, 5, 35, 15, 2, 2, "slanted: below and to the right"},
        {35, 5, 5, 30, 2, 2, "slanted the other way"},
    };
    for (const auto& c : cases) {
        BitmapEffects effects;
        Canvas solid(50, 50, kGround);
        effects.DrawLine(solid.Dc(), c.x1, c.y1, c.x2, c.y2, kDark, richtext::kLineSolid, 1);
        Canvas doubled(50, 50, kGround);
        effects.DrawLine(doubled.Dc(), c.x1, c.y1, c.x2, c.y2, kDark, richtext::kLineDouble, 1);
        int solidPixels = 0;
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 50; ++x) {
                bool first = solid.At(x, y) == kDark;
                // The bounds are tested first so that the shifted lookup never reads left of or
                // above the canvas.
                bool second = x >= c.dx && y >= c.dy && solid.At(x - c.dx, y - c.dy) == kDark;
                solidPixels += first;
                // Equality in both directions catches extra pixels as well as missing ones. For
                // the horizontal case rows 10 and 12 are dark and row 11 stays ground.
                ASSERT_EQ(doubled.At(x, y) == kDark, first || second)
                    << c.what << " at (" << x << ", " << y << ")";
            }
        }
        // Two blank canvases would pass the comparison above, so this makes sure the solid line,
        // about 30 pixels long in each case, was really drawn.
        EXPECT_GE(solidPixels, 25) << c.what;
        EXPECT_EQ(solid.At(c.x2, c.y2), kGround) << c.what << ": the end point is not drawn";
    }
}

TEST(DrawLine, SolidLineOfEachWidthCoversItsCentre) {
    for (int width = 1; width <= 4; ++width) {
        Canvas canvas(50, 30, kGround);
        BitmapEffects effects;
        effects.DrawLine(canvas.Dc(), 10, 15, 40, 15, kDark, richtext::kLineSolid, width);
        // Two pixels at each end are left out, since the shape of a line's ends may change with
        // its width.
        for (int x = 12; x < 38; ++x)
            ASSERT_EQ(canvas.At(x, 15), kDark) << "width " << width << " x " << x;
        // Counts dark pixels down one column in the middle of the line, which gives its exact
        // thickness whichever side an even width leans to.
        int thickness = 0;
        for (int y = 0; y < 30; ++y) thickness += canvas.At(25, y) == kDark;
        EXPECT_EQ(thickness, width) << "width " << width;
    }
}

}  // namespace
