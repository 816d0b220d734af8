/*
 * Pins down the geometry of the table layout with small tables whose sizes can be added up by
 * hand. A test measures the markup, reads widths, heights and spans from the host's records, and
 * where placement matters draws the same markup on the same host and compares the recorded boxes,
 * borders and fills. The sums follow one pattern: a cell is its content plus padding (2 unless
 * set) and border on both sides, neighbouring cells are one pixel apart, and the table's own
 * border goes around the whole. Spacing, where set, comes before, between and after the cells.
 */
#include <gtest/gtest.h>

#include <string>

#include "fake_table_host.h"
#include "richtext/tables/table_layout.h"

namespace {

using tables_test::FakeTableHost;
using tables_test::ToString;

// Goes by grid position, so a slot covered by a span can be asked for as well. The checked access
// throws for a position that does not exist, which fails the test instead of reading past the
// grid.
const richtext::TableCell& Slot(const FakeTableHost& host, int table, int row, int column) {
    return host.records.at(table).rows.at(row).at(column);
}

// These are the measured widths from the record. A drawing into a wider rectangle leaves them
// unchanged, so stretched columns have to be read with DrawnWidths.
std::vector<int> Widths(const FakeTableHost& host, int table = 0) {
    return host.records.at(table).columnWidths;
}

// The widths of the cell boxes the last drawing handed to the text layout, in
// drawing order (the columns' widths where cells have no padding or border).
std::vector<int> DrawnWidths(const FakeTableHost& host) {
    std::vector<int> widths;
    for (const auto& flow : host.flows) widths.push_back(flow.box.right - flow.box.left);
    return widths;
}

std::vector<int> Heights(const FakeTableHost& host, int table = 0) {
    return host.records.at(table).rowHeights;
}

TEST(TableLayout, BorderOneIsInheritedAndCellsSwapTheColours) {
    FakeTableHost host;
    const char* table =
        "<table border=1 bordercolorlight=#ff0000 bordercolordark=#0000ff>"
        "<tr><td>10x10</td><td>20x5</td></tr>";
    // The height that comes out is the taller cell's: 10 + 6 = 16 against 5 + 6 = 11. The measured
    // width adds one seam pixel between the columns and the table's border on both sides.
    const SIZE measured = host.MeasureTable(table);
    // Cells inherit the one-pixel border: 10 + 2 x (1 + 2) and 20 + 6.
    EXPECT_EQ(Slot(host, 0, 0, 0).outerWidth, 16);
    EXPECT_EQ(Slot(host, 0, 0, 1).outerWidth, 26);
    EXPECT_EQ(Heights(host), std::vector<int>({16}));
    EXPECT_EQ(measured.cx, 16 + 26 + 1 + 2);
    EXPECT_EQ(measured.cy, 16 + 2);

    const SIZE drawn = host.DrawTable(table, RECT{5, 7, 5 + measured.cx, 100});
    EXPECT_EQ(drawn.cx, measured.cx);
    EXPECT_EQ(drawn.cy, measured.cy);
    // The table's frame is recorded first and the cells follow in reading order, which is what the
    // indexes below rely on.
    ASSERT_EQ(host.borders.size(), 3u);
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    EXPECT_EQ(ToString(host.borders[0].rect), ToString(RECT{5, 7, 50, 25}));
    EXPECT_EQ(host.borders[0].light, red);
    EXPECT_EQ(host.borders[0].dark, blue);
    EXPECT_EQ(host.borders[0].style, 1);
    EXPECT_EQ(host.borders[0].width, 1);
    // The table starts at (5,7) and its border takes one pixel, so the first cell begins at (6,8)
    // and ends at x = 22. One seam pixel later the second begins at 23 and ends at 23 + 26 = 49.
    EXPECT_EQ(ToString(host.borders[1].rect), ToString(RECT{6, 8, 22, 24}));
    EXPECT_EQ(ToString(host.borders[2].rect), ToString(RECT{23, 8, 49, 24}));
    // The cells inherit both colours but draw them the other way round: the table's light red is
    // their dark side.
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(host.borders[i].light, blue) << "cell " << i;
        EXPECT_EQ(host.borders[i].dark, red) << "cell " << i;
        EXPECT_EQ(host.borders[i].style, 1) << "cell " << i;
        EXPECT_EQ(host.borders[i].width, 1) << "cell " << i;
    }
    ASSERT_EQ(host.flows.size(), 2u);
    // The content lies one border pixel and two padding pixels inside the cell at (6,8).
    EXPECT_EQ(ToString(host.flows[0].box), ToString(RECT{9, 11, 19, 21}));
}

TEST(TableLayout, BorderThreeReachesOnlyCellsWithoutAttributesUnderRowsWithout) {
    FakeTableHost host;
    const char* table =
        "<table border=3 cellpadding=0>"
        "<tr><td>10x10</td><td nowrap>10x10</td></tr>"
        "<tr class=a><td>10x10</td><td>10x10</td></tr>";
    // With no padding the border alone shows in the sizes: a cell of 10 becomes 16 with a border
    // of 3 and 12 with a border of 1. Column and row each take their largest cell, so the single
    // 16 sets the first of both.
    const SIZE measured = host.MeasureTable(table);
    EXPECT_EQ(Slot(host, 0, 0, 0).outerWidth, 16) << "inherits the table's 3";
    EXPECT_EQ(Slot(host, 0, 0, 1).outerWidth, 12) << "its own attribute makes it 1";
    EXPECT_EQ(Slot(host, 0, 1, 0).outerWidth, 12) << "inherits the row's 1";
    EXPECT_EQ(Widths(host), std::vector<int>({16, 12}));
    EXPECT_EQ(Heights(host), std::vector<int>({16, 12}));
    EXPECT_EQ(measured.cx, 28 + 1 + 6);
    EXPECT_EQ(measured.cy, 28 + 1 + 6);

    host.DrawTable(table, RECT{0, 0, measured.cx, 100});
    // One frame for the table and one for each of the four cells.
    ASSERT_EQ(host.borders.size(), 5u);
    EXPECT_EQ(host.borders[0].width, 3);
    for (std::size_t i = 1; i < host.borders.size(); ++i) {
        EXPECT_EQ(host.borders[i].width, 1) << "cell border " << i;
    }
    // The inherited 3 insets the content; the drawn border stays one pixel.
    EXPECT_EQ(ToString(host.borders[1].rect), ToString(RECT{3, 3, 19, 19}));
    // The cell starts at 3, inside the table's border, and the inherited 3 moves its content to 6.
    EXPECT_EQ(ToString(host.flows[0].box), ToString(RECT{6, 6, 16, 16}));
    // The second cell starts at 3 + 16 + 1 = 20 and has a border of 1, hence 21. Its box runs from
    // 4 to 18, the row's 16 less the two border pixels, although the content is just 10 high.
    EXPECT_EQ(ToString(host.flows[1].box), ToString(RECT{21, 4, 31, 18}));
}

TEST(TableLayout, DashedDottedAndDoubleBordersAreOnePixelWide) {
    struct Case {
        const char* style;
        int lineStyle;
        int frame;  // pixels the border takes on each side
    };
    // The markup asks for a border of 4 each time, but these styles have a width of 1. A double
    // border still takes 3 pixels on each side of the table, so the table is 22 wide with it and
    // 18 with the others.
    for (const Case& c : {Case{"dashed", 2, 1}, Case{"dotted", 3, 1}, Case{"double", 6, 3}}) {
        FakeTableHost host;
        const std::string table =
            std::string("<table border=4 borderstyle=") + c.style + "><tr><td>10x10</td></tr>";
        const SIZE measured = host.MeasureTable(table);
        // The cell: 10 + 2 x (1 + 2).
        EXPECT_EQ(measured.cx, 16 + 2 * c.frame) << c.style;
        EXPECT_EQ(measured.cy, 16 + 2 * c.frame) << c.style;
        const SIZE drawn = host.DrawTable(table, RECT{0, 0, measured.cx, 100});
        EXPECT_EQ(drawn.cx, measured.cx) << c.style;
        ASSERT_EQ(host.borders.size(), 2u) << c.style;
        EXPECT_EQ(host.borders[0].style, c.lineStyle) << c.style;
        EXPECT_EQ(host.borders[0].width, 1) << c.style;
        EXPECT_EQ(host.borders[1].style, c.lineStyle) << c.style;
        EXPECT_EQ(host.borders[1].width, 1) << c.style;
        // The cell begins right inside the table's frame, at (3,3) for a double border. It stays
        // 16 wide in every case, because the cell's own double border is counted as one pixel.
        EXPECT_EQ(ToString(host.borders[1].rect),
                  ToString(RECT{c.frame, c.frame, c.frame + 16, c.frame + 16}))
            << c.style;
    }
}

TEST(TableLayout, BgcolorFillsTheTableAndAgainEachCell) {
    FakeTableHost host;
    const char* table =
        "<table bgcolor=#336699 cellpadding=0><tr><td>10x10</td><td>10x10</td>"
        "<td bgcolor=#ffffff bgeffect=vgradient bgendcolor=#000000>10x10</td></tr>";
    host.MeasureTable(table);
    // Three cells of 10 and two seams make exactly 32, so no column is stretched and the
    // rectangles below are the measured ones.
    host.DrawTable(table, RECT{0, 0, 32, 10});
    ASSERT_EQ(host.fills.size(), 4u);
    // The table's own fill comes first and covers the seams at x = 10 and x = 21, which the fills
    // of the cells leave out.
    const RECT expected[] = {{0, 0, 32, 10}, {0, 0, 10, 10}, {11, 0, 21, 10}, {22, 0, 32, 10}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(host.fills[i].effect, 0) << i;
        EXPECT_EQ(host.fills[i].colour1, RGB(0x33, 0x66, 0x99)) << i;
        EXPECT_EQ(ToString(host.fills[i].rect), ToString(expected[i])) << i;
    }
    // The third cell replaces the inherited colour and effect; vgradient is effect 2, and the end
    // colour arrives as the third colour.
    EXPECT_EQ(host.fills[3].effect, 2);
    EXPECT_EQ(host.fills[3].colour1, RGB(255, 255, 255));
    EXPECT_EQ(host.fills[3].colour3, RGB(0, 0, 0));
    EXPECT_EQ(ToString(host.fills[3].rect), ToString(expected[3]));
    EXPECT_TRUE(host.images.empty());
}

TEST(TableLayout, BackgroundImageOnlyWithoutAFill) {
    FakeTableHost host;
    const char* image = "<table background=paper.bmp><tr><td>6x6</td></tr>";
    host.MeasureTable(image);
    // The rectangle is as wide as the table, 6 + 2 x 2 = 10, but far higher. The image still ends
    // at 4 + 10 = 14, at the table's height and not at the rectangle's.
    host.DrawTable(image, RECT{3, 4, 13, 100});
    ASSERT_EQ(host.images.size(), 1u);
    EXPECT_EQ(ToString(host.images[0]), ToString(RECT{3, 4, 13, 14}));
    EXPECT_TRUE(host.fills.empty());

    // Once a background colour is given the image is not drawn at all; the two fills are the
    // table's and the cell's.
    const char* both = "<table background=paper.bmp bgcolor=red><tr><td>6x6</td></tr>";
    host.MeasureTable(both);
    host.DrawTable(both, RECT{3, 4, 13, 100});
    EXPECT_TRUE(host.images.empty());
    EXPECT_EQ(host.fills.size(), 2u);
}

TEST(TableLayout, FlexibleColumnsShareTheSpareWidthTheLastTakingTheRest) {
    FakeTableHost host;
    const char* table = "<table cellpadding=0><tr><td>10x1</td><td>10x1</td><td>10x1</td></tr>";
    const SIZE measured = host.MeasureTable(table);
    EXPECT_EQ(measured.cx, 30 + 2);
    // Ten spare pixels over three columns give 10 / 3 = 3 to each, and the last one also takes the
    // remaining pixel: 13, 13 and 14.
    const SIZE drawn = host.DrawTable(table, RECT{0, 0, measured.cx + 10, 50});
    EXPECT_EQ(DrawnWidths(host), std::vector<int>({13, 13, 14}));
    EXPECT_EQ(drawn.cx, measured.cx + 10);
    // The stretch is the wider rectangle's alone: the record keeps the measured
    // widths, so a second drawing stretches as much and one into the measured
    // width draws them as measured.
    EXPECT_EQ(Widths(host), std::vector<int>({10, 10, 10}));
    host.DrawTable(table, RECT{0, 0, measured.cx + 10, 50});
    EXPECT_EQ(DrawnWidths(host), std::vector<int>({13, 13, 14}));
    EXPECT_EQ(host.DrawTable(table, RECT{0, 0, measured.cx, 50}).cx, measured.cx);
    EXPECT_EQ(DrawnWidths(host), std::vector<int>({10, 10, 10}));

    const char* mixed =
        "<table cellpadding=0><tr><td>10x1</td><td width=10>1x1</td><td>10x1</td></tr>";
    host.MeasureTable(mixed);
    // A width attribute marks its column as fixed, even though the number equals what the other
    // cells measure.
    EXPECT_EQ(host.records[0].columnFixed, std::vector<int>({0, 1, 0}));
    // The fixed column takes no part in the sharing: 11 spare pixels go to two columns as 5 and 6,
    // giving 15, 10 and 16.
    host.DrawTable(mixed, RECT{0, 0, 32 + 11, 50});
    EXPECT_EQ(DrawnWidths(host), std::vector<int>({15, 10, 16}));
}

TEST(TableLayout, FixedTablesAlignInTheSpareWidth) {
    struct Case {
        const char* align;
        int left;
    };
    // The cell is 20 + 2 x 2 wide, in 101 pixels from x = 10.
    const Case cases[] = {{"center", 10 + 77 / 2},
                          {"right", 10 + 101 - 24},
                          {"left", 10},
                          {"Center", 10},
                          {"justify", 10}};
    for (const Case& c : cases) {
        FakeTableHost host;
        const std::string table =
            std::string("<table bgcolor=red align=") + c.align + "><tr><td width=20>5x5</td></tr>";
        // A width on the one cell fixes the one column, so the table stays 24 wide in a rectangle
        // of 101 and alignment has 77 pixels to work with. Centred it starts at 10 + 38 = 48, on
        // the right at 87. A word that is not matched, such as "Center" with its capital, leaves
        // it at the left edge.
        const SIZE measured = host.MeasureTable(table);
        EXPECT_EQ(measured.cx, 24) << c.align;
        const SIZE drawn = host.DrawTable(table, RECT{10, 0, 111, 50});
        EXPECT_EQ(drawn.cx, 24) << c.align;
        ASSERT_FALSE(host.fills.empty()) << c.align;
        // The first fill is the table's background, so its edges show where the table was placed.
        EXPECT_EQ(host.fills[0].rect.left, c.left) << c.align;
        EXPECT_EQ(host.fills[0].rect.right, c.left + 24) << c.align;
    }
}

TEST(TableLayout, SpansShareWhatTheyLackTheLastColumnAndTheFirstRowTakingTheRest) {
    FakeTableHost host;
    host.MeasureTable(
        "<table cellpadding=0><tr><td>10x1</td><td>10x1</td></tr>"
        "<tr><td colspan=2>25x1</td></tr>");
    // The spanning cell needs 25 and the columns hold 20, the seam not being counted. Of the
    // missing 5 each column gets 2, and the last takes the odd pixel.
    EXPECT_EQ(Widths(host), std::vector<int>({12, 13}));

    host.MeasureTable(
        "<table cellpadding=0><tr><td rowspan=2>1x25</td><td>1x10</td></tr>"
        "<tr><td>1x10</td></tr>");
    // The same shortage of 5 among rows, but here the odd pixel goes to the first row: 13 and 12.
    EXPECT_EQ(Heights(host), std::vector<int>({13, 12}));

    // A span that already fits adds nothing.
    host.MeasureTable(
        "<table cellpadding=0><tr><td>10x1</td><td>10x1</td></tr>"
        "<tr><td colspan=2>15x1</td></tr>");
    // The columns' 20 already hold the 15 of the spanning cell.
    EXPECT_EQ(Widths(host), std::vector<int>({10, 10}));
}

TEST(TableLayout, TwoByTwoSpanMovesTheNextRowsFirstCell) {
    FakeTableHost host;
    const char* table =
        "<table cellpadding=0><tr><td colspan=2 rowspan=2>1x1</td><td>2x2</td></tr>"
        "<tr><td>3x3</td></tr><tr><td>4x4</td></tr>";
    // The first cell covers columns 0 and 1 in rows 0 and 1. The cell written first in the second
    // row therefore lands in column 2, while the third row starts at column 0 again.
    host.MeasureTable(table);
    ASSERT_EQ(host.records.size(), 1u);
    ASSERT_EQ(host.records[0].ColumnCount(), 3);
    ASSERT_EQ(host.records[0].RowCount(), 3);
    EXPECT_EQ(Slot(host, 0, 0, 0).colSpan, 2);
    EXPECT_EQ(Slot(host, 0, 0, 0).rowSpan, 2);
    // Covered slots stay in the grid with -1 for both spans, so every row keeps three slots and a
    // column index means the same in each.
    for (auto [r, c] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}}) {
        EXPECT_EQ(Slot(host, 0, r, c).colSpan, -1) << r << "," << c;
        EXPECT_EQ(Slot(host, 0, r, c).rowSpan, -1) << r << "," << c;
    }
    EXPECT_EQ(Slot(host, 0, 0, 2).contentWidth, 2);
    EXPECT_EQ(Slot(host, 0, 1, 2).contentWidth, 3) << "the next row's first cell";
    EXPECT_EQ(Slot(host, 0, 2, 0).contentWidth, 4);

    host.DrawTable(table, RECT{0, 0, 1000, 1000});
    // Four cells are written and four flows recorded: covered slots hand nothing to the text
    // layout.
    ASSERT_EQ(host.flows.size(), 4u);
    EXPECT_EQ(host.flows[2].markup, "3x3");
    EXPECT_EQ(host.flows[2].box.left, host.flows[1].box.left) << "drawn in the third column";
}

TEST(TableLayout, NestedTableIsStretchedToItsCell) {
    FakeTableHost host;
    const char* table =
        "<table cellpadding=0><tr><td width=100><table "
        "cellpadding=2><tr><td>10x10</td></tr></table>"
        "</td></tr>";
    // The inner table measures 10 + 2 x 2 = 14, but the width attribute makes the outer cell 100
    // wide. The cell's height has no such attribute and comes from the inner table.
    const SIZE measured = host.MeasureTable(table);
    ASSERT_EQ(host.records.size(), 2u);
    EXPECT_EQ(Widths(host, 1), std::vector<int>({14}));
    EXPECT_EQ(measured.cx, 100);
    EXPECT_EQ(measured.cy, 14);
    host.DrawTable(table, RECT{0, 0, 100, 100});
    EXPECT_EQ(Widths(host, 1), std::vector<int>({14})) << "the record keeps the measured width";
    ASSERT_EQ(host.flows.size(), 2u);
    // Drawn into the cell, the inner table's single column grows from 14 to 100, so its content
    // runs from 2 to 98 inside the padding of 2.
    EXPECT_EQ(ToString(host.flows[0].box), ToString(RECT{2, 2, 98, 12}));
    EXPECT_EQ(host.flows[1].markup, "") << "the closing tag reaches the text layout";
}

TEST(TableLayout, PercentageSizesOfACellAreIgnored) {
    FakeTableHost host;
    host.MeasureTable("<table><tr><td width=50% height=50%>10x10</td></tr>");
    const richtext::TableCell& cell = Slot(host, 0, 0, 0);
    // The percentage is dropped, so the cell is sized by its content with the default padding, 10
    // + 4 = 14 both ways, and its column stays flexible.
    EXPECT_EQ(cell.fixedWidth, 0);
    EXPECT_EQ(cell.contentWidth, 10);
    EXPECT_EQ(cell.outerWidth, 14);
    EXPECT_EQ(cell.outerHeight, 14);
    EXPECT_EQ(host.records[0].columnFixed, std::vector<int>({0}));

    host.MeasureTable("<table><tr><td width=30 height=20>10x10</td></tr>");
    // fixedWidth is a flag, not a width: the 30 goes into contentWidth. A height works
    // differently, for contentHeight keeps the 10 of the text and the 20 shows up in outerHeight,
    // as 20 + 4.
    EXPECT_EQ(Slot(host, 0, 0, 0).fixedWidth, 1);
    EXPECT_EQ(Slot(host, 0, 0, 0).contentWidth, 30);
    EXPECT_EQ(Slot(host, 0, 0, 0).contentHeight, 10);
    EXPECT_EQ(Slot(host, 0, 0, 0).outerHeight, 24);
}

TEST(TableLayout, CellContentIsAlignedVertically) {
    FakeTableHost host;
    const char* table =
        "<table cellpadding=0><tr><td>1x30</td><td valign=middle>1x10</td>"
        "<td valign=bottom>1x10</td><td valign=top>1x10</td><td>1x11</td></tr>";
    host.MeasureTable(table);
    // The first cell makes the row 30 high. A content of 10 leaves 20 spare, so middle starts at
    // 10 and bottom at 20. The wider rectangle stretches the columns but does not move these tops.
    host.DrawTable(table, RECT{0, 0, 100, 100});
    ASSERT_EQ(host.flows.size(), 5u);
    EXPECT_EQ(host.flows[1].box.top, 10);
    EXPECT_EQ(host.flows[2].box.top, 20);
    EXPECT_EQ(host.flows[3].box.top, 0);
    EXPECT_EQ(host.flows[4].box.top, 0) << "baseline leaves the top";
}

TEST(TableLayout, SpacingAndSeamsPlaceTheCells) {
    FakeTableHost host;
    const char* table =
        "<table cellspacing=3 cellpadding=0 border=1><tr><td>10x10</td><td>20x10</td></tr>"
        "<tr><td colspan=2>5x5</td></tr>";
    const SIZE measured = host.MeasureTable(table);
    // The spanning cell is 5 + 2 = 7 wide and fits, so the first row decides both widths; it is
    // also 7 high, which gives the second row its height.
    EXPECT_EQ(Widths(host), std::vector<int>({12, 22}));
    EXPECT_EQ(Heights(host), std::vector<int>({12, 7}));
    // Two columns have three gaps of 3, one seam pixel and the table's border on both sides; the
    // two rows add up in the same way.
    EXPECT_EQ(measured.cx, 34 + 3 * 3 + 1 + 2);
    EXPECT_EQ(measured.cy, 19 + 3 * 3 + 1 + 2);
    host.DrawTable(table, RECT{0, 0, measured.cx, 100});
    ASSERT_EQ(host.borders.size(), 4u);
    // Border and first gap put the first cell at 1 + 3 = 4. After it come a gap and a seam, so the
    // next starts at 16 + 3 + 1 = 20. The spanning cell covers the gap and seam between its
    // columns and ends at 42 too.
    EXPECT_EQ(ToString(host.borders[1].rect), ToString(RECT{4, 4, 16, 16}));
    EXPECT_EQ(ToString(host.borders[2].rect), ToString(RECT{20, 4, 42, 16}));
    EXPECT_EQ(ToString(host.borders[3].rect), ToString(RECT{4, 20, 42, 27}));
}

TEST(TableLayout, RecordsFollowTheOpeningTagsAndDrawingFindsThemAgain) {
    FakeTableHost host;
    const char* table =
        "<table><tr><td><table><tr><td>1</td><td>2</td></tr></table></td>"
        "<td><table><tr><td>1</td><td>2</td><td>3</td></tr><tr><td>"
        "<table><tr><td>1</td><td>2</td><td>3</td><td>4</td></tr></table></td></tr></table>"
        "</td></tr>";
    host.MeasureTable(table);
    // Records are appended when a table opens, so an outer table stands before the ones inside it.
    // The four tables have different places in the markup, and the column counts 2, 2, 3 and 4
    // show the order.
    ASSERT_EQ(host.records.size(), 4u);
    EXPECT_EQ(host.records[0].ColumnCount(), 2);
    EXPECT_EQ(host.records[1].ColumnCount(), 2);
    EXPECT_EQ(host.records[2].ColumnCount(), 3);
    EXPECT_EQ(host.records[3].ColumnCount(), 4);
    host.DrawTable(table, RECT{0, 0, 500, 500});
    // The counter moves from -1 by one for each opening table tag, and so ends on the index of the
    // last record. If drawing counted differently from measuring, a table would be placed with
    // another table's sizes.
    EXPECT_EQ(host.counter, 3);
    EXPECT_EQ(host.records.size(), 4u) << "drawing appends nothing";
}

TEST(TableLayout, ScopesApplyTheRulesAndRestoreTheStyleAfterwards) {
    FakeTableHost host;
    host.sheet.SetStyleRule("table", "color: #ff0000");
    host.sheet.SetStyleRule("tr", "padding: 4");  // the spacing between cells
    host.sheet.SetStyleRule("td", "margin: 6; font-weight: bold");
    const char* table = "<table><tr><td>1x1</td><td>1x1</td></tr>";
    host.MeasureTable(table);
    // In these rules margin acts as a cell's padding, 6 on both sides, and padding as the spacing
    // between cells.
    EXPECT_EQ(Slot(host, 0, 0, 0).outerWidth, 1 + 12) << "the td rule's padding";
    // The markup never closes its table, yet each scope opened on the way has been closed again
    // and the style is back at its defaults.
    EXPECT_TRUE(host.styleStack.empty());
    EXPECT_EQ(host.style.textColor, richtext::TextStyle{}.textColor);
    EXPECT_EQ(host.style.cellSpacing, 0);

    // The width is the measured 13 + 13 + 1, so nothing is stretched and the distance between the
    // cells comes from the row's rule alone.
    host.DrawTable(table, RECT{0, 0, 27, 100});
    ASSERT_EQ(host.flowStyles.size(), 2u);
    // The colour was set by the table's rule and the weight by the cell's, so a cell's content
    // sees the outer scopes as well as its own.
    EXPECT_EQ(host.flowStyles[0].textColor, RGB(255, 0, 0));
    EXPECT_EQ(host.flowStyles[0].fontWeight, 700);
    EXPECT_EQ(host.flowStyles[0].tagName, "td");
    // The row's spacing places the cells, the table's (none) sizes the table.
    EXPECT_EQ(host.flows[1].box.left - host.flows[0].box.left, 13 + 4 + 1);
    EXPECT_TRUE(host.styleStack.empty());
    EXPECT_EQ(host.style.fontWeight, 400);
}

TEST(TableLayout, DisabledBordersTakeTheDisabledColour) {
    FakeTableHost host;
    host.enabled = 0;
    const char* table = "<table border=2 bgcolor=red><tr><td>1x1</td></tr>";
    host.MeasureTable(table);
    host.DrawTable(table, RECT{0, 0, 100, 100});
    // One border for the table and one for its cell. Both show the disabled colour, and the red
    // background is not filled at all.
    ASSERT_EQ(host.borders.size(), 2u);
    for (const auto& border : host.borders) {
        EXPECT_EQ(border.light, host.disabledColor);
        EXPECT_EQ(border.dark, host.disabledColor);
    }
    EXPECT_TRUE(host.fills.empty());
}

TEST(TableLayout, DrawingWithoutItsMeasureLaysOutNothing) {
    FakeTableHost host;
    // No measuring pass has run, so there is no record for this table. The layout then returns an
    // empty size and does not even draw the border the markup asks for.
    const SIZE drawn = host.DrawTable("<table border=1><tr><td>5x5</td></tr>", RECT{0, 0, 50, 50});
    EXPECT_EQ(drawn.cx, 0);
    EXPECT_EQ(drawn.cy, 0);
    EXPECT_TRUE(host.borders.empty());
    EXPECT_TRUE(host.flows.empty());
}

TEST(TableLayout, EmptyTableTakesOnlyItsBorderAndSpacing) {
    FakeTableHost host;
    EXPECT_EQ(host.MeasureTable("<table>").cx, 0);
    EXPECT_EQ(host.MeasureTable("<table>").cy, 0);
    const SIZE framed = host.MeasureTable("<table border=2 cellspacing=3>");
    // Without columns a single gap of 3 remains, plus the border of 2 on both sides, and no seam
    // is taken off or added: 3 + 4 = 7.
    EXPECT_EQ(framed.cx, 3 + 4);
    EXPECT_EQ(framed.cy, 3 + 4);
}

}  // namespace
