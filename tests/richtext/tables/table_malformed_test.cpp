/*
 * Feeds broken table markup to a fake host and checks that measuring and drawing agree on the
 * tables they meet and keep the cells within the grid. Most tests go through MeasureAndDraw:
 * measuring fills the host's records, drawing goes over the same string again and leaves flows and
 * fills, and the records are then checked for soundness. Cell texts such as 5x5 stand for a
 * content size, so expected widths need no font. The strings written out here lack the outer
 * closing tag. One host serves several tables in turn, so records[0] belongs to the table measured
 * last.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "fake_table_host.h"
#include "richtext/tables/table_layout.h"
#include "richtext/tables/table_scan.h"
#include "tests/support/markup_generator.h"
#include "tests/support/table_records_check.h"

namespace {

using tables_test::FakeTableHost;
using testing_support::ExpectSoundRecords;
using testing_support::MarkupGenerator;
using testing_support::NestedTables;

void MeasureAndDraw(FakeTableHost& host, const std::string& table) {
    host.MeasureTable(table);
    const int measuredTables = static_cast<int>(host.records.size());
    host.DrawTable(table, RECT{0, 0, 300, 300});
    // The counter ends as the zero-based index of the last table met: a table inside another
    // leaves 1 beside two records.
    EXPECT_EQ(host.counter, measuredTables - 1) << "both passes meet the same tables: " << table;
    EXPECT_EQ(static_cast<int>(host.records.size()), measuredTables) << table;
    EXPECT_TRUE(host.styleStack.empty()) << table;
    ExpectSoundRecords(host.records, table);
}

TEST(MalformedTables, MissingClosingTagsEnd) {
    const char* tables[] = {
        "<table><tr><td>5x5<td>6x6</td></tr>",
        "<table><tr><td>1x1</td><tr><td>2x2</td>",
        "<table><tr><td>1x1",
        "<table><tr><td><table><tr><td>1x1",
        "<table><tr><td><table><tr><td>1x1</td></tr></td></tr><tr><td>2x2</td></tr>",
        "<table><tr>",
        "<table><tr><td",
        "<table><tr><td><table",
        "<table><tr><td><tr><td></tr></td>",
        "<table></tr></td><td></td><tr></td>",
    };
    FakeTableHost host;
    for (const char* table : tables) MeasureAndDraw(host, table);

    // The loop left the records of its last string, so this one is measured again before its cells
    // are read.
    host.MeasureTable("<table><tr><td>1x1</td><tr><td>2x2</td>");
    ASSERT_EQ(host.records[0].ColumnCount(), 2) << "an open row takes the next one's cells";
    EXPECT_EQ(host.records[0].rows[0][1].contentWidth, 2);
}

TEST(MalformedTables, SpansPastTheGridAreCutAtItsEdge) {
    FakeTableHost host;
    const char* rowSpan = "<table><tr><td rowspan=5>1x1</td><td>2x2</td></tr><tr><td>3x3</td></tr>";
    MeasureAndDraw(host, rowSpan);
    // Only two rows exist, so the span of 5 is cut to 2. It still covers slot 0 of the second row,
    // which puts 3x3 in slot 1.
    EXPECT_EQ(host.records[0].rows[0][0].rowSpan, 2);
    EXPECT_EQ(host.records[0].rows[1][1].contentWidth, 3);

    // The row span pushes the second row's cells right, past the two columns.
    const char* pushed =
        "<table><tr><td rowspan=2>1x1</td><td>2x2</td></tr>"
        "<tr><td>3x3</td><td>4x4</td></tr>";
    MeasureAndDraw(host, pushed);
    // The first row sets two columns. In the second, slot 0 is covered, 3x3 takes slot 1 and 4x4
    // would need slot 2, so three of the four cells are drawn.
    ASSERT_EQ(host.records[0].ColumnCount(), 2);
    EXPECT_EQ(host.records[0].rows[1][1].contentWidth, 3);
    EXPECT_EQ(host.flows.size(), 3u) << "a cell without a slot is not drawn";

    const char* wide =
        "<table><tr><td rowspan=2>1x1</td><td>2x2</td></tr><tr><td colspan=2>3x3</td></tr>";
    MeasureAndDraw(host, wide);
    ASSERT_EQ(host.records[0].ColumnCount(), 2);
    // The cell starts at slot 1 of two columns, so one slot is left for its span of 2.
    EXPECT_EQ(host.records[0].rows[1][1].colSpan, 1);

    MeasureAndDraw(host, "<table><tr><td colspan=99999999>1x1</td></tr><tr><td>2x2</td></tr>");
    // This cell sits in the first row, so its span is cut by the column limit and not by an edge
    // that earlier cells have set.
    EXPECT_EQ(host.records[0].rows[0][0].colSpan, richtext::kMaxTableColumns);
}

TEST(MalformedTables, ColspanZeroLeavesTheSlotToTheNextCell) {
    FakeTableHost host;
    const char* table = "<table><tr><td colspan=0>5x5</td><td>7x7</td></tr>";
    host.MeasureTable(table);
    ASSERT_EQ(host.records[0].ColumnCount(), 1);
    EXPECT_EQ(host.records[0].rows[0][0].contentWidth, 7);
    // Content of 7 and the default padding of 2 on each side make 11.
    EXPECT_EQ(host.records[0].columnWidths[0], 11);
    MeasureAndDraw(host, table);
    ASSERT_EQ(host.flows.size(), 2u);
    EXPECT_EQ(tables_test::ToString(host.flows[0].box), tables_test::ToString(host.flows[1].box));
    EXPECT_TRUE(host.flows[0].hidden) << "a cell of no span shows nothing over the next one";
    EXPECT_FALSE(host.flows[1].hidden);

    // A last cell of no width finds no slot; one of no height spans no row.
    MeasureAndDraw(host, "<table><tr><td>1x1</td><td colspan=0>2x2</td></tr>");
    MeasureAndDraw(host, "<table><tr><td rowspan=0 bgcolor=red border=1>1x1</td></tr>");
    EXPECT_EQ(host.records[0].rowHeights[0], 0);
    EXPECT_TRUE(host.fills.empty()) << "a cell of no area is not filled";
    ASSERT_EQ(host.flows.size(), 1u);
    EXPECT_TRUE(host.flows[0].hidden) << "nor is its content drawn below the table";
    // No result is pinned down for a negative percentage; the shared checks alone apply.
    MeasureAndDraw(host, "<table><tr><td colspan=-50%>1x1</td><td>2x2</td></tr>");
}

TEST(MalformedTables, HundredNestedTablesEachFillTheirCell) {
    FakeTableHost host;
    const std::string table = NestedTables(100, "1x1", true);
    // The 8 characters cut off are the length of the outermost closing tag, which the other
    // strings lack too.
    const SIZE measured = host.MeasureTable(table.substr(0, table.size() - 8));
    ASSERT_EQ(host.records.size(), 100u);
    // Each level adds 2 pixels of padding on both sides of content 1 pixel wide, so a hundred
    // levels measure 401. Table k gets 401 - 4k of that, down to 5 for the innermost.
    EXPECT_EQ(measured.cx, 1 + 4 * 100);
    host.DrawTable(table.substr(0, table.size() - 8), RECT{0, 0, measured.cx, 1000});
    for (int k = 0; k < 100; ++k) {
        EXPECT_EQ(host.records[k].columnWidths, std::vector<int>({measured.cx - 4 * k})) << k;
    }

    const std::string open = NestedTables(100, "1x1", false);
    MeasureAndDraw(host, open);
    EXPECT_EQ(host.records.size(), 100u);
    EXPECT_EQ(host.records[99].rows[0][0].contentWidth, 1);
}

TEST(MalformedTables, RandomMarkupEndsAndStaysInsideTheGrid) {
    // The fixed seed gives the same sequence of tables on each run, so a failure can be repeated.
    MarkupGenerator generator(20240611);
    FakeTableHost host;
    for (int i = 0; i < 3000; ++i) {
        const std::string table = generator.RandomTable();
        MeasureAndDraw(host, table);
        // Failed expectations in the helper do not end this loop by themselves; it stops at the
        // first bad table, whose markup is in the messages.
        if (HasFatalFailure() || HasNonfatalFailure()) break;
    }
}

}  // namespace
