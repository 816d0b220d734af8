// Draws every fill style, image effect and line style side by side into one
// picture, written beside the test program as richtext_effects_contact_sheet.bmp
// for a person to look at; checks meanwhile that each tile shows what sets it
// apart from its neighbours.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "richtext/effects/bitmap_effects.h"
#include "win/device_contexts.h"
#include "win/unique_handle.h"
#include "tests/richtext/effects/effect_inputs.h"
#include "tests/support/canvas.h"
#include "tests/support/paths.h"

using effects_test::MakeBitmap;
using effects_test::MakeIcon;
using richtext::BitmapEffects;
using testing_support::Canvas;
using testing_support::PixelOf;

namespace {

constexpr COLORREF kSheet = RGB(236, 236, 236);
constexpr COLORREF kKey = RGB(255, 0, 255);

// Indexed by style + 1, because the styles start at -1: entry 0 is style -1 and the last entry is
// style 16, which fills with one colour like style 0.
const char* const kFillNames[] = {
    "transparent", "solid",      "hgradient", "vgradient", "hcgradient", "vcgradient",
    "3hgradient",  "3vgradient", "noise",     "diagshade", "hshade",     "vshade",
    "hbump",       "vbump",      "softbump",  "hardbump",  "metal",      "solid"};

void Label(HDC dc, int x, int y, const std::string& text) {
    win::UniqueGdiObject font(CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                          DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma"));
    win::SelectionScope selected(dc, font.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

// Uses CountInside merely to walk over the pixels: the callback collects each colour in the set
// and answers false, and the count that comes back is not needed.
int DistinctColours(const Canvas& canvas, const RECT& rect) {
    std::set<COLORREF> colours;
    canvas.CountInside(rect, [&](COLORREF c) {
        colours.insert(c);
        return false;
    });
    return static_cast<int>(colours.size());
}

// A 48 x 48 ball in warm colours on the magenta key.
HBITMAP Ball() {
    return MakeBitmap(48, 48, [](int x, int y) {
        // 23.5 is the middle between the first pixel, 0, and the last, 47, so the ball is
        // symmetrical.
        double dx = x - 23.5, dy = y - 23.5;
        double r = std::sqrt(dx * dx + dy * dy);
        if (r > 22) return PixelOf(kKey);
        // Falls from about 250 near the middle to 123 at radius 22. Blue reaches at most 40 + 47 *
        // 2 = 134, so no pixel of the ball can equal the magenta key and drop out by mistake.
        int light = static_cast<int>(255 - r * 6);
        return PixelOf(RGB(light, static_cast<int>(light * 0.6), 40 + x * 2));
    });
}

// The same ball with alpha falling off towards its rim, over black.
HBITMAP AlphaBall() {
    return MakeBitmap(48, 48, [](int x, int y) {
        double dx = x - 23.5, dy = y - 23.5;
        double r = std::sqrt(dx * dx + dy * dy);
        // Half way to the rim, at r = 11.5, this gives 127. The corners lie beyond 23 and need the
        // explicit 0: the formula would turn negative there and end up as a wrong alpha byte.
        int alpha = r > 23 ? 0 : static_cast<int>(255 * (1 - r / 23));
        return PixelOf(RGB(30, 120 + x * 2, 230), alpha);
    });
}

// A 32 x 32 icon: a green diamond inside a transparent square.
win::UniqueIcon Diamond() {
    return MakeIcon(
        32, [](int x, int y) { return std::abs(x - 15.5) + std::abs(y - 15.5) < 15; },
        [](int, int y) { return RGB(20, 160 + y * 2, 60); });
}

TEST(ContactSheet, ShowsEveryFillImageEffectAndLine) {
    // The size comes back in the check of the file's length at the end, so the two have to change
    // together.
    Canvas sheet(1000, 760, kSheet);
    HDC dc = sheet.Dc();
    BitmapEffects effects;

    // Fills: the table's parameters (A 5, B 0) in the first two rows, the
    // label's (A 5, B 5) and a stronger noise (A 40) in the third.
    const COLORREF c1 = RGB(30, 80, 190), c2 = RGB(245, 245, 250), c3 = RGB(250, 170, 40);
    for (int i = 0; i < 18; ++i) {
        // Nine tiles a row: i = 0 is style -1 at (10, 10), and i = 9 is style 8 at (10, 110).
        int style = i - 1;
        int x = 10 + (i % 9) * 110, y = 10 + (i / 9) * 100;
        // The top 16 pixels are left to the label, so the black of its letters is not counted
        // among the tile's colours.
        RECT tile{x, y + 16, x + 100, y + 86};
        Label(dc, x, y, std::to_string(style) + ": " + kFillNames[i]);
        effects.FillBackground(dc, style, tile, c1, c2, c3, 5, 0);
        int colours = DistinctColours(sheet, tile);
        // Style -1 leaves the plain sheet showing, and 0 and 16 fill with a single colour. The
        // others have to show more than 8 colours, which a plain fill in the three given colours
        // could not reach.
        if (style == -1 || style == 0 || style == 16) {
            EXPECT_EQ(colours, 1) << kFillNames[i];
        } else {
            EXPECT_GT(colours, 8) << kFillNames[i];
        }
    }
    // Odd styles get A 5 and even ones A 40, with B 5 for both. Nothing is checked in this row; it
    // is there for the eye.
    for (int style = 7; style <= 15; ++style) {
        int x = 10 + (style - 7) * 110, y = 210;
        Label(dc, x, y, std::string(kFillNames[style + 1]) + (style % 2 ? ", B 5" : ", A 40, B 5"));
        effects.FillBackground(dc, style, RECT{x, y + 16, x + 100, y + 86}, c1, c2, c3,
                               style % 2 ? 5 : 40, 5);
    }

    // Image effects over a striped ground, so that keys and shadows show.
    const int imageRow = 320;
    // Stripes ten pixels wide, with ten pixels of the sheet's grey between them.
    for (int x = 0; x < 1000; x += 20) {
        effects.FillBackground(dc, 0, RECT{x, imageRow + 16, x + 10, imageRow + 200},
                               RGB(210, 225, 240), 0, 0, 0, 0);
    }
    win::UniqueGdiObject ball(Ball());
    win::UniqueGdiObject alphaBall(AlphaBall());
    HBITMAP b = static_cast<HBITMAP>(ball.Get());
    // The order counts: the first entry supplies the colour that others are compared with, and the
    // checks below pick entries 2 to 6 by their position. An entry put in among them shifts those
    // numbers.
    struct {
        const char* name;
        int flags;
        bool useKey;
    } const pictures[] = {
        {"plain", 0, true},
        {"no key", 0, false},
        {"grey", richtext::kEffectGray, true},
        {"darker", richtext::kEffectDarker, true},
        {"lighter", richtext::kEffectLighter, true},
        {"silhouette", richtext::kEffectSilhouette, true},
        {"inverted", richtext::kEffectInverted, true},
        {"hard shadow", richtext::kEffectHardShadow, true},
        {"soft shadow", richtext::kEffectSoftShadow, true},
        {"grey + soft", richtext::kEffectGray | richtext::kEffectSoftShadow, true},
    };
    int column = 0;
    COLORREF plainCentre = 0;
    for (const auto& p : pictures) {
        int x = 10 + column * 98, y = imageRow;
        Label(dc, x, y, p.name);
        effects.DrawBitmap(dc, x + 10, y + 30, 48, 48, b, p.useKey, kKey, p.flags, true, 10, 10, 9,
                           9, RGB(96, 96, 96));
        // Pixel (30, 30) of the ball lies about 9 from its middle, well inside, where the plain
        // picture has RGB(199, 119, 100). The pictures are drawn at their own size, so the offsets
        // can be added directly.
        COLORREF centre = sheet.At(x + 10 + 30, y + 30 + 30);
        if (column == 0) plainCentre = centre;
        // Grey, darker, lighter, silhouette and inverted: each has to change the colour at that
        // point. The shadows are left out, as they show beside the ball and not on it.
        if (column >= 2 && column <= 6) {
            EXPECT_NE(centre, plainCentre) << p.name;
        }
        if (p.flags & (richtext::kEffectHardShadow | richtext::kEffectSoftShadow)) {
            // Outside the ball, well inside its shadow ten pixels down and right.
            COLORREF underShadow = sheet.At(x + 10 + 41, y + 30 + 41);
            // The ground here has a red of 210 on a stripe or 236 between stripes, and the
            // shadow's colour has 96, so a value below 200 can only come from the shadow.
            EXPECT_TRUE(GetRValue(underShadow) < 200) << p.name << ": the shadow shows";
        }
        ++column;
    }

    const int secondRow = imageRow + 100;
    Label(dc, 10, secondRow, "alpha");
    // Drawn without a key, so that the alpha in the pixels alone decides what shows of the
    // picture.
    effects.DrawBitmap(dc, 20, secondRow + 30, 48, 48, static_cast<HBITMAP>(alphaBall.Get()), false,
                       0, 0, false, 0, 0, 7, 7, 0);
    EXPECT_TRUE(effects.HasAlpha());
    Label(dc, 108, secondRow, "alpha + soft");
    effects.DrawBitmap(dc, 118, secondRow + 30, 48, 48, static_cast<HBITMAP>(alphaBall.Get()),
                       false, 0, richtext::kEffectSoftShadow, true, 5, 5, 7, 7, RGB(128, 128, 128));
    Label(dc, 206, secondRow, "stretched");
    // The 48 x 48 ball is drawn into 80 x 64, so that stretching is exercised along with the key.
    effects.DrawBitmap(dc, 206, secondRow + 18, 80, 64, b, true, kKey, 0, false, 0, 0, 7, 7, 0);

    win::UniqueIcon diamond = Diamond();
    ASSERT_TRUE(diamond);
    Label(dc, 304, secondRow, "icon");
    effects.DrawIconImage(dc, 314, secondRow + 30, 32, 32, diamond.Get(), 0, false, 0, 0, 7, 7, 0);
    Label(dc, 402, secondRow, "icon 56, soft");
    effects.DrawIconImage(dc, 402, secondRow + 22, 56, 56, diamond.Get(),
                          richtext::kEffectSoftShadow, true, 5, 5, 7, 7, RGB(110, 110, 110));
    Label(dc, 500, secondRow, "icon grey");
    effects.DrawIconImage(dc, 510, secondRow + 30, 32, 32, diamond.Get(), richtext::kEffectGray,
                          false, 0, 0, 7, 7, 0);

    // Four frames of 24 x 24 side by side. The bar in the middle grows from 6 columns in frame 0
    // to 12, 18 and all 24 in frame 3, and its colour changes too, so a wrongly chosen frame is
    // easy to see.
    win::UniqueGdiObject strip(MakeBitmap(96, 24, [](int x, int y) {
        int frame = x / 24;
        bool on = std::abs((x % 24) - 11.5) < 3 + 3 * frame && std::abs(y - 11.5) < 9;
        return on ? PixelOf(RGB(60 * frame, 40, 200 - 40 * frame)) : PixelOf(kKey);
    }));
    for (int frame = 0; frame < 4; ++frame) {
        Label(dc, 598 + frame * 40, secondRow, "f" + std::to_string(frame));
        effects.DrawImageListFrame(dc, 598 + frame * 40, secondRow + 30, 36, 36,
                                   static_cast<HBITMAP>(strip.Get()), frame, 24, 24, true, kKey, 0,
                                   false, 0, 0, 7, 7, 0);
    }
    Label(dc, 770, secondRow, "tiled");
    {
        // TileBitmap takes its source as a device context. The inner block ends this one right
        // after the call, since a bitmap can be selected into only one device context at a time.
        win::BitmapCanvas ballDc(dc, b);
        ASSERT_TRUE(ballDc);
        effects.TileBitmap(dc, 770, secondRow + 18, 220, 80, ballDc.Dc(), 0, 0, 48, 48);
    }

    // Lines: each style at widths 1 and 3, light green on top and left, dark
    // red on the bottom and right.
    const int lineRow = 540;
    SetBkMode(dc, TRANSPARENT);
    const char* const lineNames[] = {"none",     "solid",        "dashed", "dotted",
                                     "dash-dot", "dash-dot-dot", "double"};
    for (int style = 0; style <= 6; ++style) {
        for (int w = 1; w <= 3; w += 2) {
            // Width 1 goes into the upper row and width 3 a hundred pixels below. The lower boxes
            // end at 640 + 90 = 730, still within the sheet's 760 rows.
            int x = 10 + style * 140, y = lineRow + (w == 1 ? 0 : 100);
            Label(dc, x, y, std::string(lineNames[style]) + " w" + std::to_string(w));
            effects.DrawBorderLines(dc, x, y + 20, x + 120, y + 90, RGB(0, 170, 0), RGB(170, 0, 0),
                                    style, w);
            // A slanting line inside each box, since the border alone would show the styles only
            // on level and upright lines.
            effects.DrawLine(dc, x + 20, y + 40, x + 100, y + 70, RGB(0, 0, 160), style, w);
        }
    }

    const std::string path = testing_support::TestFolder() + "\\richtext_effects_contact_sheet.bmp";
    ASSERT_TRUE(sheet.SaveBmp(path)) << path;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // File header, info header and four bytes a pixel: 3040054 bytes. Rows of whole 32-bit pixels
    // need no padding. An EXPECT, so that the handle is closed even when the size is wrong.
    EXPECT_EQ(GetFileSize(file, nullptr), 14u + 40u + 1000u * 760u * 4u);
    CloseHandle(file);
}

}  // namespace
