// Draws a sheet of sample tables into the build output for a person to look at
// (table_contact_sheet.bmp beside the test program), and checks that every
// sample put its pixels inside the place it was given.
#include <gtest/gtest.h>

#include <string>

#include "render_fixture.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"

namespace tables_test {
namespace {

// The title is drawn in bold above the sample and names it in a failure; the markup is rendered as
// it stands.
struct Sample {
    const char* title;
    const char* markup;
};

// Nine samples fill the sheet's three by three places, row by row from the top left. A tenth would
// start at y = 516, below the sheet's 510 pixels, so more samples need a taller sheet.
const Sample kSamples[] = {
    {"border 1, raised table, sunk cells",
     "<table border=1 bordercolorlight=#e0e0e0 bordercolordark=#404040 cellspacing=2>"
     "<tr><td>one</td><td>two</td></tr><tr><td>three</td><td>four</td></tr></table>"},
    {"border 3; cells with and without attributes",
     "<table border=3 bordercolorlight=#ff8080 bordercolordark=#800000>"
     "<tr><td>inherits 3</td><td class=x>own 1</td></tr>"
     "<tr class=y><td>row's 1</td><td>row's 1</td></tr></table>"},
    {"dashed, dotted, double",
     "<table borderstyle=dashed bordercolor=#0000ff><tr><td>dashed</td></tr></table>"
     "<table borderstyle=dotted bordercolor=#008000><tr><td>dotted</td></tr></table>"
     "<table borderstyle=double bordercolor=#800080><tr><td>double</td></tr></table>"},
    {"bgcolor on table and a cell",
     "<table bgcolor=#cce0ff border=1 cellspacing=4><tr><td>table colour</td>"
     "<td bgcolor=#ffe080>own colour</td></tr></table>"},
    {"gradients",
     "<table cellspacing=3 border=1><tr>"
     "<td bgeffect=hgradient bgcolor=#ff0000 bgendcolor=#0000ff width=56 height=30>h</td>"
     "<td bgeffect=vgradient bgcolor=#ffffff bgendcolor=#008000 width=56>v</td>"
     "<td bgeffect=3hgradient bgcolor=#ff0000 bgmidcolor=#ffff00 bgendcolor=#00ff00 "
     "width=56>3h</td><td bgeffect=vcgradient bgcolor=#000080 bgendcolor=#80c0ff "
     "width=56>vc</td></tr></table>"},
    {"pattern fills",
     "<table cellspacing=3 border=1><tr>"
     "<td bgeffect=noise bgcolor=#c0c0c0 bgmidcolor=#808080 width=60 height=40>noise</td>"
     "<td bgeffect=metal bgcolor=#e0e0e0 bgmidcolor=#a0a0a0 bgendcolor=#606060 width=60>metal</td>"
     "<td bgeffect=softbump bgcolor=#ffffff bgmidcolor=#8080ff bgendcolor=#000040 "
     "width=60>soft</td><td bgeffect=hardbump bgcolor=#ffffff bgmidcolor=#c08040 "
     "bgendcolor=#402000 width=60>hard</td></tr></table>"},
    {"spans: colspan 2, rowspan 2, and 2 x 2",
     "<table border=1 cellspacing=2><tr><td colspan=2 rowspan=2 bgcolor=#ffd0d0>2 x 2</td>"
     "<td>c</td></tr><tr><td bgcolor=#d0ffd0>pushed</td></tr>"
     "<tr><td>a</td><td colspan=2 bgcolor=#d0d0ff>colspan 2</td></tr></table>"},
    {"nested tables stretched to their cells",
     "<table border=1 cellpadding=4><tr><td width=220>"
     "<table border=1 bgcolor=#fff0c0><tr><td>nested</td><td>fills</td></tr>"
     "<tr><td colspan=2><table border=1 bgcolor=#c0f0ff><tr><td>deeper</td></tr></table>"
     "</td></tr></table></td><td>side</td></tr></table>"},
    {"fixed tables: center, right",
     "<table align=center border=1 bgcolor=#e0ffe0><tr><td width=80>center</td></tr></table>"
     "<table align=right border=1 bgcolor=#ffe0e0><tr><td width=80>right</td></tr></table>"},
};

// Draws each sample on a canvas of its own, checks it there, then copies it to its place under the
// title. The checks in the loop are EXPECTs, so a sample that fails is still copied and the sheet
// is still saved for viewing.
TEST(TableContactSheet, SamplesDrawInsideTheirPlaces) {
    constexpr int kColumnWidth = 320;
    constexpr int kPlaceHeight = 170;
    constexpr int kTitleHeight = 28;
    Canvas sheet(3 * kColumnWidth, 3 * kPlaceHeight);
    ASSERT_TRUE(sheet.Valid());
    // One renderer serves titles and samples. Draw takes no markup and works on what was measured
    // last, so each Draw must follow the Measure of its own text.
    richtext::MarkupRenderer renderer;
    renderer.SetStyleRule("body", "font-size: 14px; font-family: " + kFace + "; color: black");

    for (int i = 0; i < static_cast<int>(std::size(kSamples)); ++i) {
        // Sample 5 lands in column 2 of row 1: x = 2 x 320 + 10 = 650 and y = 170 + 6 = 176.
        const int x = (i % 3) * kColumnWidth + 10;
        const int y = (i / 3) * kPlaceHeight + 6;
        const std::string title = std::string("<b>") + kSamples[i].title + "</b>";
        SIZE size{};
        renderer.Measure(sheet.Dc(), title.c_str(), size);
        renderer.Draw(sheet.Dc(), RECT{x, y, x + size.cx, y + size.cy});

        // Samples laid out in their place's width, so that flexible tables and
        // aligned ones use it.
        Canvas alone(kColumnWidth - 20, kPlaceHeight - 12 - kTitleHeight);
        // The canvas is 300 by 130 pixels: the place less 10 on each side, 6 above and below, and
        // 28 for the title. From here on size holds the sample's size, no longer the title's.
        renderer.Measure(alone.Dc(), kSamples[i].markup, size);
        EXPECT_LE(size.cx, alone.Width()) << kSamples[i].title;
        EXPECT_LE(size.cy, alone.Height()) << kSamples[i].title;
        // Right and bottom border lines fall on the rectangle's right and bottom
        // coordinates: one pixel is kept free for them.
        renderer.Draw(alone.Dc(), RECT{0, 0, alone.Width() - 1, size.cy});
        // The canvas holds this sample alone, so the bounds of its non-white pixels are the
        // sample's own. An empty result means that nothing visible was drawn.
        const RECT ink = alone.BoundsOfAllBut(kWhite);
        EXPECT_FALSE(testing_support::IsEmpty(ink)) << kSamples[i].title;
        EXPECT_LE(ink.bottom, size.cy) << kSamples[i].title;
        // Copies the whole small canvas, white parts included, to just under the title: sample 5
        // goes to (650, 204).
        BitBlt(sheet.Dc(), x, y + kTitleHeight, alone.Width(), alone.Height(), alone.Dc(), 0, 0,
               SRCCOPY);
    }
    const std::string path = testing_support::TestFolder() + "\\table_contact_sheet.bmp";
    // Looking for the file makes sense only after a successful save, so a failed save ends the
    // test here.
    ASSERT_TRUE(sheet.SaveBmp(path));
    EXPECT_TRUE(testing_support::FileExists(path));
}

}  // namespace
}  // namespace tables_test
