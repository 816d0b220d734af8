// Tables through the whole renderer: sizes from the device context's own font
// metrics, the records the measuring pass leaves, and the pixels GDI draws.
#include <gtest/gtest.h>

#include <string>

#include "render_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/pictures.h"

namespace tables_test {
namespace {

using TableRender = TableRenderTest;

// The same table for a window at 96 and at 192 dots per inch: its grid is the
// same (a span counts slots), while a cell's given width and the padding are
// twice as many pixels at twice the scale (a cell's border stays one pixel).
TEST_F(TableRender, AtTwiceTheScaleTheGridStaysAndItsPixelSizesDouble) {
    // The spanning cell carries attributes, so its border is 1 and not the table's 2; the sums
    // below count on that.
    const std::string markup =
        "<table border=2 cellpadding=3><tr><td colspan=2 width=120>A</td></tr>"
        "<tr><td>B</td><td>C</td></tr></table>";
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        // The scale has to be set before measuring, since the records hold pixels that are already
        // scaled.
        renderer.SetDotsPerInch(96 * scale);
        Measure(markup);
        ASSERT_EQ(renderer.TableRecords().size(), 1u);
        EXPECT_EQ(Record().ColumnCount(), 2);
        EXPECT_EQ(Record().RowCount(), 2);
        EXPECT_EQ(Slot(0, 0).colSpan, 2);
        EXPECT_EQ(Slot(0, 1).colSpan, -1) << "covered by the span";
        EXPECT_EQ(Slot(1, 1).colSpan, 1);
        EXPECT_EQ(Slot(0, 0).contentWidth, 120 * scale);
        // Border 1 and padding 3 on each side give 8 at scale 1. At scale 2 the padding alone
        // grows, which gives 2 x (1 + 6) = 14.
        EXPECT_EQ(Slot(0, 0).outerWidth - Slot(0, 0).contentWidth, 2 * (1 + 3 * scale));
    }
}

TEST_F(TableRender, BorderOneIsRaisedAndItsCellSunk) {
    // Expected sizes come from probing the body font and not from fixed numbers, so they hold
    // whichever font the machine supplies.
    FontProbe body = Body();
    const std::string markup =
        "<table border=1 bordercolorlight=#ff0000 bordercolordark=#0000ff>"
        "<tr><td>Hello</td></tr></table>";
    // DrawExact also measures, so Slot and Record can be read after it. The rectangle it returns
    // has the right and bottom border lines on its right and bottom coordinates, which makes it
    // one pixel smaller each way than the size Measure reports.
    const RECT rect = DrawExact(markup, 20, 20);
    const richtext::TableCell& cell = Slot(0, 0);
    EXPECT_EQ(cell.contentWidth, body.Width("Hello"));
    EXPECT_EQ(cell.contentHeight, body.LineHeight("Hello"));
    // The 2 is the default padding: with border 1 it insets the text by 3 pixels on each side,
    // hence the 6 below.
    EXPECT_EQ(cell.outerWidth, cell.contentWidth + 2 * (1 + 2)) << "the cell inherits border 1";
    EXPECT_EQ(cell.outerHeight, cell.contentHeight + 6);
    EXPECT_EQ(rect.right - rect.left, cell.outerWidth + 2);
    EXPECT_EQ(rect.bottom - rect.top, cell.outerHeight + 2);

    // Lines run along the rectangle's edges, the right and bottom ones on its
    // right and bottom coordinates.
    const int left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    // Samples are taken at the middle of each edge, away from the corners where light and dark
    // lines meet.
    const int midX = (left + right) / 2, midY = (top + bottom) / 2;
    EXPECT_EQ(canvas.At(midX, top), kRed) << "table top: light";
    EXPECT_EQ(canvas.At(left, midY), kRed) << "table left: light";
    EXPECT_EQ(canvas.At(right, midY), kBlue) << "table right: dark";
    EXPECT_EQ(canvas.At(midX, bottom), kBlue) << "table bottom: dark";
    const int cellLeft = left + 1, cellTop = top + 1;
    // A column's width includes the cell's border and padding, so adding it to the cell's left
    // edge lands on its right border line.
    const int cellRight = cellLeft + Record().columnWidths[0];
    const int cellBottom = cellTop + Record().rowHeights[0];
    EXPECT_EQ(cellRight, right - 1);
    EXPECT_EQ(canvas.At(midX, cellTop), kBlue) << "cell top: the table's dark colour";
    EXPECT_EQ(canvas.At(cellLeft, midY), kBlue) << "cell left";
    EXPECT_EQ(canvas.At(cellRight, midY), kRed) << "cell right: the table's light colour";
    EXPECT_EQ(canvas.At(midX, cellBottom), kRed) << "cell bottom";

    const RECT ink = canvas.BoundsOf(kBlack);
    ASSERT_FALSE(testing_support::IsEmpty(ink)) << "the text is drawn";
    EXPECT_GE(ink.left, cellLeft + 3);
    EXPECT_GE(ink.top, cellTop + 3);
    // The right and bottom of the ink bounds are exclusive. The content box ends 3 pixels before
    // the cell's far border line, and one more pixel is let through.
    EXPECT_LE(ink.right, cellRight - 3 + 1);
    EXPECT_LE(ink.bottom, cellBottom - 3 + 1);
}

// A cell takes the table's border width only if neither it nor its row has an attribute, even one
// such as nowrap that has nothing to do with borders. The inherited width counts as inset, while
// the line itself is drawn one pixel wide.
TEST_F(TableRender, BorderThreeWidensOnlyCellsWithoutAttributes) {
    FontProbe body = Body();
    const std::string markup =
        "<table border=3 bordercolorlight=#ff0000 bordercolordark=#0000ff cellpadding=0>"
        "<tr><td>Ab</td><td nowrap>Ab</td></tr><tr valign=top><td>Ab</td></tr></table>";
    const RECT rect = DrawExact(markup, 10, 10);
    const int text = body.Width("Ab");
    EXPECT_EQ(Slot(0, 0).outerWidth, text + 6) << "inherits the table's 3";
    EXPECT_EQ(Slot(0, 1).outerWidth, text + 2) << "any attribute makes it 1";
    EXPECT_EQ(Slot(1, 0).outerWidth, text + 2) << "inherits its row's 1";
    // The first column is as wide as its widest cell, text + 6. The second adds text + 2, then
    // come 1 pixel of default spacing between the columns and the table's border of 3 on both
    // sides.
    EXPECT_EQ(rect.right - rect.left, text + 6 + text + 2 + 1 + 6);

    // The height is the middle of the first row, just below the table's top border of 3, so the
    // samples cross the cell that inherits 3.
    const int midY = rect.top + 3 + Record().rowHeights[0] / 2;
    for (int dx = 0; dx < 3; ++dx) {
        EXPECT_EQ(canvas.At(rect.left + dx, midY), kRed) << "the table's border, " << dx;
    }
    EXPECT_EQ(canvas.At(rect.left + 3, midY), kBlue) << "the cell's own border";
    EXPECT_EQ(canvas.At(rect.left + 4, midY), kWhite) << "drawn one pixel wide";
    EXPECT_EQ(canvas.At(rect.left + 5, midY), kWhite) << "but insetting the content by 3";
}

TEST_F(TableRender, DashedDottedAndDoubleTableBordersAreOnePixelWide) {
    struct Case {
        const char* attributes;
        int frame;  // pixels the border takes on each side
        bool gaps;  // the top edge shows the background between its marks
    };
    const Case cases[] = {{"border=1", 1, false},
                          {"border=4 borderstyle=dashed", 1, true},
                          {"border=4 borderstyle=dotted", 1, true},
                          {"border=4 borderstyle=double", 3, false}};
    for (const Case& c : cases) {
        // The canvas is shared by the cases, so pixels left by the previous border would be
        // counted again.
        canvas.Fill(kWhite);
        const std::string markup = std::string("<table bordercolor=#0000ff ") + c.attributes +
                                   "><tr><td width=120 height=40></td></tr></table>";
        const RECT rect = DrawExact(markup, 10, 10);
        // The cell: 120 + 2 x (1 + 2), its border inherited one pixel wide.
        EXPECT_EQ(rect.right - rect.left, 126 + 2 * c.frame) << c.attributes;
        EXPECT_EQ(Slot(0, 0).outerWidth, 126) << c.attributes;
        int blue = 0;
        // Both corner columns are left out, because the side borders would colour them even where
        // the top edge has a gap. That leaves right - left - 1 pixels, the count a solid line must
        // reach.
        for (int x = rect.left + 1; x < rect.right; ++x) blue += canvas.At(x, rect.top) == kBlue;
        const int edge = rect.right - rect.left - 1;
        if (c.gaps) {
            EXPECT_GT(blue, 0) << c.attributes;
            EXPECT_LT(blue, edge) << c.attributes;
        } else {
            EXPECT_EQ(blue, edge) << c.attributes;
        }
        // The cell is empty, so a line going down from the middle of the top edge meets only
        // borders and background. For the double border that is blue, white, blue, then the cell's
        // own blue line and white.
        const int midX = (rect.left + rect.right) / 2;
        if (!c.gaps) {
            EXPECT_EQ(canvas.At(midX, rect.top + 1), c.frame == 3 ? kWhite : kBlue)
                << c.attributes << ": the cell's border inside, or the gap of the double line";
        }
        if (c.frame == 3) {
            EXPECT_EQ(canvas.At(midX, rect.top + 2), kBlue) << "the inner line";
            EXPECT_EQ(canvas.At(midX, rect.top + 3), kBlue) << "the cell's border";
            EXPECT_EQ(canvas.At(midX, rect.top + 4), kWhite);
        } else {
            EXPECT_EQ(canvas.At(midX, rect.top + 2), kWhite) << c.attributes;
        }
    }
}

TEST_F(TableRender, BgcolorFillsTheTableAndEachCellAgain) {
    const std::string solid =
        "<table bgcolor=#336699 cellspacing=6><tr><td>A</td><td bgcolor=#ffcc00>B</td></tr>"
        "</table>";
    const RECT rect = DrawExact(solid, 10, 10);
    const COLORREF table = RGB(0x33, 0x66, 0x99);
    // An explicit cellspacing also runs between the table's edge and the outer cells, so the point
    // 2 pixels in lies in the spacing of 6. The default spacing of 1 separates cells only.
    EXPECT_EQ(canvas.At(rect.left + 2, rect.top + 2), table) << "spacing";
    const int cellTop = rect.top + 6;
    EXPECT_EQ(canvas.At(rect.left + 7, cellTop + 1), table) << "first cell";
    // Spacing, the first column and spacing again lead to the second cell; the further pixels step
    // inside it, still short of the text.
    const int secondLeft = rect.left + 6 + Record().columnWidths[0] + 6 + 1;
    EXPECT_EQ(canvas.At(secondLeft + 1, cellTop + 1), RGB(0xff, 0xcc, 0x00)) << "second cell";

    // A gradient shows the second fill: each cell starts it again at its top.
    canvas.Fill(kWhite);
    const std::string shaded =
        "<table bgcolor=#000000 bgendcolor=#ffffff bgeffect=vgradient cellspacing=30>"
        "<tr><td width=40 height=40></td></tr></table>";
    const RECT r = DrawExact(shaded, 10, 10);
    // Both points lie on the same row, 31 pixels down. The cell starts after 30 pixels of spacing,
    // so inside it this is the second of 44 rows, while the table's gradient is 31 rows into about
    // 104, roughly 76 of 255.
    const COLORREF beside = canvas.At(r.left + 5, r.top + 31);
    const COLORREF inside = canvas.At(r.left + 40, r.top + 31);
    EXPECT_LT(GetRValue(inside), 16) << "the cell's second row is near black";
    EXPECT_GT(GetRValue(beside), 60) << "the table's gradient has gone on";
}

TEST_F(TableRender, BackgroundImageIsTiledOverTheTableWithoutAFill) {
    Canvas tile(4, 3, RGB(10, 200, 30));
    // One odd pixel in the tile's corner shows where each copy starts; a tile of a single colour
    // could not reveal a shifted origin.
    SetPixel(tile.Dc(), 0, 0, RGB(250, 5, 90));
    const std::string path = testing_support::TestFolder() + "\\table_tile.bmp";
    ASSERT_TRUE(pictures::WriteBmp(path, tile.Width(), tile.Height(),
                                   [&](int x, int y) { return tile.At(x, y); }));
    const std::string markup =
        "<table background='file:" + path + "'><tr><td width=30 height=20></td></tr></table>";
    const RECT rect = DrawExact(markup, 10, 10);
    const COLORREF corner = RGB(250, 5, 90), ground = RGB(10, 200, 30);
    EXPECT_EQ(canvas.At(rect.left, rect.top), corner);
    EXPECT_EQ(canvas.At(rect.left + 1, rect.top), ground);
    EXPECT_EQ(canvas.At(rect.left + 4, rect.top + 3), corner) << "tiled from the corner";
    // The table is 34 x 24 with its padding, so the last pixel is (33, 23), which falls on (1, 2)
    // of the 4 x 3 tile: the ground colour.
    EXPECT_EQ(canvas.At(rect.right - 1, rect.bottom - 1), ground);
    EXPECT_EQ(canvas.At(rect.right, rect.bottom), kWhite) << "cut at the table's edges";

    canvas.Fill(kWhite);
    DrawExact("<table bgcolor=#0000ff background='file:" + path +
                  "'><tr><td width=30 height=20></td></tr></table>",
              10, 10);
    // The corner colour occurs only in the image, so a count of zero proves that no copy was
    // drawn, provided the canvas was cleared first.
    EXPECT_EQ(canvas.Count(corner), 0) << "a fill takes the image's place";
    DeleteFileA(path.c_str());
}

TEST_F(TableRender, FlexibleColumnsTakeTheSpareWidth) {
    FontProbe body = Body();
    const std::string markup =
        "<table border=1 cellpadding=0><tr><td>a</td><td>bb</td><td>ccc</td></tr></table>";
    const SIZE measured = Measure(markup);
    // The widths are copied before drawing, so that the later comparison would notice a draw that
    // changed the record.
    const std::vector<int> before = Record().columnWidths;
    EXPECT_EQ(before,
              std::vector<int>({body.Width("a") + 2, body.Width("bb") + 2, body.Width("ccc") + 2}));
    // The measured width holds one pixel more than the table spans, for the right border line.
    // Taking it off gives the distance from the left border to the right one.
    const int width = measured.cx - 1;
    // Ten pixels to spare, and the one past them for the right border.
    renderer.Draw(canvas.Dc(), RECT{10, 10, 10 + width + 11, 10 + measured.cy});
    const int midY = 10 + (measured.cy - 1) / 2;
    EXPECT_EQ(canvas.At(10 + width + 10, midY), kBlack) << "the right border moved out";
    EXPECT_EQ(canvas.At(10 + width + 11, midY), kWhite);
    // The stretch was that rectangle's: the measured one draws the measured widths.
    EXPECT_EQ(Record().columnWidths, before);
    canvas.Fill(kWhite);
    // There is no new measuring before this second draw, so a stretch kept from the first one
    // would show here as a border in the wrong place.
    renderer.Draw(canvas.Dc(), RECT{10, 10, 10 + measured.cx, 10 + measured.cy});
    EXPECT_EQ(canvas.At(10 + width, midY), kBlack) << "the right border back in place";
    EXPECT_EQ(canvas.At(10 + width + 1, midY), kWhite);
}

TEST_F(TableRender, FixedTablesAlignCentreAndRight) {
    // Holds the value of align and the column where the table's left border must then appear.
    struct Case {
        const char* align;
        int left;
    };
    // 48 pixels wide (40 + 2 x 3 + 2) in 101 pixels from x = 10, and the pixel
    // past them that holds a right border.
    for (const Case& c : {Case{"center", 10 + 53 / 2}, Case{"right", 111 - 48}, Case{"left", 10},
                          Case{"RIGHT", 10}}) {
        canvas.Fill(kWhite);
        const std::string markup = std::string("<table border=1 align=") + c.align +
                                   "><tr><td width=40 height=20></td></tr></table>";
        const SIZE measured = Measure(markup);
        EXPECT_EQ(measured.cx, 48 + 1) << c.align;
        // The rectangle runs from 10 to 112, which leaves 101 usable pixels and 53 to spare.
        // Centred, the table starts at 10 + 26 = 36, and at the right at 63. The value in capitals
        // draws at the left, so case matters here.
        renderer.Draw(canvas.Dc(), RECT{10, 10, 112, 10 + measured.cy});
        const RECT ink = canvas.BoundsOf(kBlack);
        EXPECT_EQ(ink.left, c.left) << c.align;
        // The right border lies 48 pixels after the left one, and the ink's right bound is one
        // past it.
        EXPECT_EQ(ink.right, c.left + 48 + 1) << c.align;
    }
}

TEST_F(TableRender, SpansOverTwoColumnsAndTwoRows) {
    Measure(
        "<table cellpadding=0><tr><td width=10></td><td width=10></td></tr>"
        "<tr><td colspan=2 width=25></td></tr></table>");
    // The two columns of 10 fall 5 short of the spanning cell's 25. They grow by 2 and 3, the odd
    // pixel going to the last column, and the spacing between them is not counted towards the
    // span.
    EXPECT_EQ(Record().columnWidths, std::vector<int>({12, 13}));
    EXPECT_EQ(Record().columnFixed, std::vector<int>({1, 1}));
    Measure(
        "<table cellpadding=0><tr><td rowspan=2 height=25></td><td height=10></td></tr>"
        "<tr><td height=10></td></tr></table>");
    // Rows share the same shortage of 5 the other way round: the first grows by 3 and the second
    // by 2.
    EXPECT_EQ(Record().rowHeights, std::vector<int>({13, 12}));
}

TEST_F(TableRender, TwoByTwoSpanPushesTheNextRowsCellToTheThirdColumn) {
    const std::string markup =
        "<table cellpadding=0><tr><td colspan=2 rowspan=2>AAAAAAAA</td><td>b</td></tr>"
        "<tr><td><font color=#ff0000>C</font></td></tr><tr><td>d</td><td>e</td><td>f</td></tr>"
        "</table>";
    const RECT rect = DrawExact(markup, 10, 10);
    ASSERT_EQ(Record().ColumnCount(), 3);
    // The spanning cell owns slot (0, 0) alone; the other three slots it covers hold -1, so the
    // second row's first cell lands in slot 2.
    EXPECT_EQ(Slot(0, 1).colSpan, -1);
    EXPECT_EQ(Slot(1, 0).colSpan, -1);
    EXPECT_EQ(Slot(1, 1).colSpan, -1);
    FontProbe body = Body();
    EXPECT_EQ(Slot(1, 2).contentWidth, body.Width("C"));
    const std::vector<int>& w = Record().columnWidths;
    // The third column starts after two column widths, each followed by the default spacing of 1.
    const int thirdLeft = rect.left + w[0] + 1 + w[1] + 1;
    // Only the pushed cell's letter is red, so the bounds of that colour tell where this one cell
    // was drawn.
    const RECT red = canvas.BoundsOf(kRed);
    ASSERT_FALSE(testing_support::IsEmpty(red));
    EXPECT_GE(red.left, thirdLeft);
    EXPECT_LE(red.right, thirdLeft + w[2]);
    EXPECT_GE(red.top, rect.top + Record().rowHeights[0] + 1) << "in the second row";
}

TEST_F(TableRender, NestedTableIsStretchedToItsCell) {
    const std::string markup =
        "<table cellpadding=0><tr><td width=200>"
        "<table border=1 bordercolor=#00ff00><tr><td>x</td></tr></table>"
        "</td></tr></table>";
    const RECT rect = DrawExact(markup, 10, 10);
    // The outer table has record 0 and the nested one record 1, in the order in which their
    // opening tags are met.
    ASSERT_EQ(renderer.TableRecords().size(), 2u);
    EXPECT_EQ(rect.right - rect.left, 200);
    EXPECT_LT(Record(1).columnWidths[0], 200 - 2) << "the record keeps the measured width";
    const int midY = rect.top + Record(1).rowHeights[0] / 2;
    // The outer table has neither border nor padding, so the nested border falls right on the
    // cell's left edge. Stretched, its right line falls 200 pixels further on.
    EXPECT_EQ(canvas.At(rect.left, midY), kGreen);
    EXPECT_EQ(canvas.At(rect.left + 200, midY), kGreen) << "its right border at the cell's";
}

TEST_F(TableRender, PercentageWidthsAndHeightsAreIgnored) {
    FontProbe body = Body();
    Measure("<table><tr><td width=50% height=80%>Hi</td></tr></table>");
    // A percentage leaves the fixed width at 0, as if none were given, so the cell takes its
    // text's size plus 2 pixels of padding on each side and its column stays flexible.
    EXPECT_EQ(Slot(0, 0).fixedWidth, 0);
    EXPECT_EQ(Slot(0, 0).outerWidth, body.Width("Hi") + 4);
    EXPECT_EQ(Slot(0, 0).outerHeight, body.LineHeight("Hi") + 4);
    EXPECT_EQ(Record().columnFixed, std::vector<int>({0}));
}

TEST_F(TableRender, TheBodyRuleWinsOverTheCellRule) {
    renderer.SetStyleRule("td", "font-size: 40px; color: #ff0000; margin: 9");
    FontProbe body = Body();
    DrawExact("<table><tr><td>Hi</td></tr></table>", 10, 10);
    EXPECT_EQ(Slot(0, 0).contentHeight, body.LineHeight("Hi")) << "the body's font size";
    // The rule's margin of 9 acts as the cell's padding, once on each side: 18 in all, in place of
    // the default 4.
    EXPECT_EQ(Slot(0, 0).outerWidth, body.Width("Hi") + 18) << "the td rule's padding stays";
    EXPECT_EQ(canvas.Count(kRed), 0) << "the body's colour";
    EXPECT_GT(canvas.Count(kBlack), 0);
}

TEST_F(TableRender, CellWithAWidthWrapsItsTextWhenTheRendererWraps) {
    FontProbe body = Body();
    // These two conditions make the line count certain: one word fits into 60 pixels and two do
    // not, so the three words take three lines. With a font that breaks them the test stops here.
    ASSERT_GT(body.Width("aaa bbb"), 60);
    ASSERT_LE(body.Width("aaa"), 60);
    // Without a maximum width the renderer does not wrap, and the cell's given width alone would
    // not break the text.
    renderer.SetMaxWidth(400);
    const RECT rect = DrawExact(
        "<table cellpadding=0><tr><td width=60>aaa bbb ccc</td><td>x</td></tr></table>", 10, 10);
    const int lineHeight = body.LineHeight("aaa");
    EXPECT_EQ(Slot(0, 0).contentHeight, 3 * lineHeight);
    EXPECT_EQ(Slot(0, 1).contentHeight, lineHeight) << "no width: measured without wrapping";
    EXPECT_EQ(rect.bottom - rect.top, 3 * lineHeight);
    int first = 0, end = 0;
    // Half a line below the start of the third line is a row that crosses its letters; first stays
    // equal to end if nothing is drawn there.
    canvas.RowInk(rect.top + 2 * lineHeight + lineHeight / 2, kWhite, first, end);
    EXPECT_LT(first, end) << "the third line is drawn";
    EXPECT_LE(end, rect.left + 60);
}

TEST_F(TableRender, TablesStackBetweenTheTextAroundThem) {
    FontProbe body = Body();
    const std::string markup =
        "Top<table border=1><tr><td width=30 height=30></td></tr></table>Bottom";
    const SIZE size = Measure(markup);
    // Content 30, the cell's border 1 and padding 2 on both sides, then the table's border 1 on
    // both sides: 38 pixels.
    const int table = 30 + 6 + 2;
    // Text and table add up without gaps, and one last pixel is added for the whole content, not
    // one for each table.
    EXPECT_EQ(size.cy, body.LineHeight("Top") + table + body.LineHeight("Bottom") + 1);
    EXPECT_EQ(size.cx, std::max(table, body.Width("Bottom")) + 1);
    renderer.Draw(canvas.Dc(), RECT{0, 0, size.cx, size.cy});
    const int tableTop = body.LineHeight("Top");
    EXPECT_EQ(canvas.At(0, tableTop + 5), kBlack) << "the table's left border";
    int first = 0, end = 0;
    canvas.RowInk(tableTop + table + body.LineHeight("Bottom") / 2, kWhite, first, end);
    EXPECT_LT(first, end) << "Bottom is drawn below the table";
}

// Fills and borders belong to the table, not to a line of text: a table or a
// cell that comes after the text's last line is painted like any other.
TEST_F(TableRender, TablesAndCellsAfterTheLastLineAreFilledAndBordered) {
    const COLORREF fill = RGB(0x33, 0x66, 0x99);
    const char* cases[] = {
        "Top<table border=1 bordercolor=#0000ff bgcolor=#336699 cellspacing=4>"
        "<tr><td width=40 height=20 bgcolor=#ff0000></td></tr></table>",
        "<table border=1 bordercolor=#0000ff bgcolor=#336699 cellspacing=4><tr><td>Top</td></tr>"
        "<tr><td width=40 height=20 bgcolor=#ff0000></td></tr></table>",
        "Top<table border=1 bordercolor=#0000ff bgcolor=#336699 cellspacing=4><tr><td>"
        "<table><tr><td width=40 height=20 bgcolor=#ff0000></td></tr></table></td></tr></table>",
    };
    for (const char* markup : cases) {
        canvas.Fill(kWhite);
        const RECT rect = DrawExact(markup, 10, 10);
        const richtext::TableLayout& outer = Record();
        const int rows = outer.RowCount();
        // Counted up from the bottom border without the spacing of 4 that lies below the last row,
        // so the area starts a few pixels inside that row.
        const int lastTop = rect.bottom - 1 - outer.rowHeights[rows - 1];
        // Two pixels above the bottom line is a height within the bottom spacing, so the side
        // borders must run past the last cell, and the fill must show between them.
        EXPECT_EQ(canvas.At(rect.left, rect.bottom - 2), kBlue) << markup << ": left border";
        EXPECT_EQ(canvas.At(rect.right, rect.bottom - 2), kBlue) << markup << ": right border";
        EXPECT_EQ(canvas.At(rect.left + 2, rect.bottom), kBlue) << markup << ": bottom border";
        EXPECT_EQ(canvas.At(rect.left + 2, rect.bottom - 2), fill) << markup << ": spacing";
        // The cell's 40 x 20 content alone has 800 pixels and its padding is filled as well, so
        // more than 600 must be found even though the area skips the row's top.
        EXPECT_GT(canvas.Count(RECT{rect.left, lastTop, rect.right, rect.bottom}, kRed), 20 * 30)
            << markup << ": the last cell";
    }
}

// Drawn into its measured size, a table's ink ends on the rectangle's last
// column and row, its right and bottom borders included: a flexible table is
// stretched only as far as that, and a double border measures what it draws.
TEST_F(TableRender, TablesDrawnIntoTheirMeasuredSizeKeepTheirBordersInside) {
    struct Case {
        bool doubleRule;  // the table rule asks for a double border three pixels wide
        const char* markup;
    };
    const Case cases[] = {
        {false, "<table border=1><tr><td width=40 height=20></td></tr></table>"},
        {false, "<table border=1><tr><td>Hi</td><td>there</td></tr></table>"},
        {false, "Wide text line<table border=1><tr><td>Hi</td></tr></table>"},
        {true, "<table><tr><td width=40 height=20></td></tr></table>"},
        {true, "<table><tr><td>Hi</td><td>there</td></tr></table>"},
    };
    for (const Case& c : cases) {
        // The rule stays set on the renderer for the rest of the loop, so cases that need the
        // plain table style have to come before the double ones.
        if (c.doubleRule) renderer.SetStyleRule("table", "border-width: 3; border-style: double");
        canvas.Fill(kWhite);
        // Unlike the rectangle from DrawExact, this one is the full measured size: its right and
        // bottom lie one past the last border pixel, just like the exclusive bounds of the ink.
        const RECT rect = MeasureAndDraw(c.markup, 10, 10);
        const RECT ink = canvas.BoundsOfAllBut(kWhite);
        // Under a wider line of text the flexible table is stretched to the measured width, so
        // there too its border reaches the last column and must not go beyond it.
        EXPECT_EQ(ink.right, rect.right) << c.markup << ": the right border";
        EXPECT_EQ(ink.bottom, rect.bottom) << c.markup << ": the bottom border";
    }
}

TEST_F(TableRender, DisabledTablesDrawInTheDisabledColour) {
    // The disabled state replaces colours at drawing time: the fill is left out and the border
    // takes the disabled colour.
    renderer.SetEnabled(0);
    renderer.SetDisabledColor(RGB(128, 128, 128));
    DrawExact("<table border=1 bgcolor=#ff0000 bordercolor=#0000ff><tr><td width=20></td></tr>", 10,
              10);
    EXPECT_EQ(canvas.Count(kRed), 0) << "no fill";
    EXPECT_EQ(canvas.Count(kBlue), 0);
    // The cell has no text, so these pixels can come only from the borders.
    EXPECT_GT(canvas.Count(RGB(128, 128, 128)), 0);
}

}  // namespace
}  // namespace tables_test
