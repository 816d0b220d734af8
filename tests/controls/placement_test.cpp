// Where the label puts markup of a measured size: the wrapping width, the
// alignment taken from the flags or from the static's style, the margins, and
// the cut at the client area.
#include <gtest/gtest.h>

#include <string>

#include "controls/label_placement.h"

namespace {

using controls::LabelGeometry;

// The client rectangle starts at the origin, so width and height are also its right and bottom
// edges. An alignment of 0 sets no flag and leaves the placement to the style.
LabelGeometry Geometry(int width, int height, DWORD style, int alignment = 0, int hMargin = 0,
                       int vMargin = 0) {
    LabelGeometry geometry;
    geometry.client = RECT{0, 0, width, height};
    geometry.style = style;
    geometry.alignment = alignment;
    geometry.horizontalMargin = hMargin;
    geometry.verticalMargin = vMargin;
    return geometry;
}

// RECT has no equality operator, so rectangles are compared as "left,top,right,bottom" text, which
// also prints all four edges when a case fails.
std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

TEST(LabelPlacement, WrapWidthIsTheInnerWidthExceptForTheNoWrapKinds) {
    struct Case {
        const char* name;
        DWORD style;
        int hMargin;
        // The inner width: the client width less both margins and one more pixel, as in 200 - 2 *
        // 10 - 1 = 179. It is not clamped, so a margin of 150 gives 200 - 300 - 1 = -101. The
        // kinds that don't wrap give 0 whatever the client width.
        int wrapWidth;
    };
    const Case cases[] = {
        {"left", SS_LEFT, 0, 199},
        {"centre", SS_CENTER, 0, 199},
        {"right with margins", SS_RIGHT, 10, 179},
        {"left, no word wrap", SS_LEFTNOWORDWRAP, 0, 0},
        {"simple", SS_SIMPLE, 0, 0},
        {"black rectangle kind", SS_BLACKRECT, 0, 0},
        {"margins wider than the window", SS_LEFT, 150, -101},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Geometry(200, 40, c.style, 0, c.hMargin).WrapWidth(), c.wrapWidth) << c.name;
    }
}

TEST(LabelPlacement, PlacesByFlagsOrByTheStyle) {
    struct Case {
        const char* name;
        DWORD style;
        // Each axis falls back to the style on its own: with SS_RIGHT and only kAlignBottom set,
        // the left edge is still 200 - 50 = 150 while the top is 100 - 20 = 80.
        int alignment;
        int hMargin, vMargin;
        SIZE measured;
        const char* expected;
    };
    // Worked in a client area of 200 by 100. Centring takes half of what is left over, in whole
    // pixels: (200 - 51) / 2 = 74. A right or bottom margin is taken off the far edge: 200 - 6 -
    // 50 = 144, and 100 - 5 - 20 = 75. The no-wrap kind stretches a short line to the inner width,
    // 189 with margins of 10, but a line of 900 is cut at the client edge, 200, and not at 199.
    const Case cases[] = {
        {"left static: top left", SS_LEFT, 0, 0, 0, {50, 20}, "0,0,50,20"},
        {"left static with margins", SS_LEFT, 0, 4, 3, {50, 20}, "4,3,54,23"},
        {"centred static", SS_CENTER, 0, 0, 0, {50, 20}, "75,0,125,20"},
        {"centred halves round towards zero", SS_CENTER, 0, 0, 0, {51, 20}, "74,0,125,20"},
        {"centring ignores the margin", SS_CENTER, 0, 9, 0, {50, 20}, "75,0,125,20"},
        {"right static", SS_RIGHT, 0, 0, 0, {50, 20}, "150,0,200,20"},
        {"right static with margin", SS_RIGHT, 0, 6, 0, {50, 20}, "144,0,194,20"},
        {"centre-image static", SS_LEFT | SS_CENTERIMAGE, 0, 0, 0, {50, 20}, "0,40,50,60"},
        {"centre image ignores the vertical margin",
         SS_CENTERIMAGE,
         0,
         0,
         7,
         {50, 21},
         "0,39,50,60"},
        {"style kind 3 has no side: left with margin", SS_ICON, 0, 2, 0, {50, 20}, "2,0,52,20"},
        {"flags win over the style",
         SS_RIGHT | SS_CENTERIMAGE,
         controls::kAlignLeft | controls::kAlignTop,
         0,
         0,
         {50, 20},
         "0,0,50,20"},
        {"bottom with margin", SS_LEFT, controls::kAlignBottom, 0, 5, {50, 20}, "0,75,50,95"},
        {"centre flag both ways",
         SS_LEFT,
         controls::kAlignCenter | controls::kAlignVCenter,
         0,
         0,
         {50, 20},
         "75,40,125,60"},
        {"only the vertical flag: horizontal from the style",
         SS_RIGHT,
         controls::kAlignBottom,
         0,
         0,
         {50, 20},
         "150,80,200,100"},
        {"cut to the client size", SS_LEFT, 0, 0, 0, {500, 300}, "0,0,200,100"},
        {"no-wrap kind widened to the inner width",
         SS_LEFTNOWORDWRAP,
         0,
         0,
         0,
         {50, 20},
         "0,0,199,20"},
        {"no-wrap kind, margins", SS_LEFTNOWORDWRAP, 0, 10, 0, {50, 20}, "10,0,189,20"},
        {"no-wrap kind, long line cut", SS_LEFTNOWORDWRAP, 0, 0, 0, {900, 20}, "0,0,200,20"},
        {"empty markup", SS_LEFT, 0, 0, 0, {0, 0}, "0,0,0,0"},
    };
    for (const Case& c : cases) {
        const LabelGeometry geometry =
            Geometry(200, 100, c.style, c.alignment, c.hMargin, c.vMargin);
        EXPECT_EQ(Text(geometry.Place(c.measured)), c.expected) << c.name;
    }
}

}  // namespace
