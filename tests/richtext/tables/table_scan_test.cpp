/*
 * Runs the table scanner over short HTML strings and compares where it stops, and how large a grid
 * it counts, with expectations kept in arrays of cases. The three end finders share one checker,
 * which starts each of them at position 0 and names the stop by the text that must remain. Starts
 * further into the text and the column and row counts have tests of their own. Inside the loops
 * each expectation carries the case's name, so that a failure points at its input.
 */
#include <gtest/gtest.h>

#include <string>

#include "fake_table_host.h"
#include "richtext/tables/table_scan.h"

namespace {

using richtext::FindCellEnd;
using richtext::FindRowEnd;
using richtext::FindTableEnd;

// Each case names where the routine must stop by the text that follows that
// position; an empty rest means the end of the text.
struct EndCase {
    const char* name;
    const char* text;
    const char* rest;
};

template <typename Finder>
void CheckEnds(const EndCase* cases, std::size_t count, Finder find) {
    for (std::size_t i = 0; i < count; ++i) {
        const EndCase& c = cases[i];
        const std::string text = c.text;
        const std::string rest = c.rest;
        // Guards the case itself: a rest that is not a suffix of the text could never match, and
        // the mistake would look like the finder's. The assertion leaves this function, so the
        // cases after it are not run.
        ASSERT_TRUE(text.ends_with(rest)) << c.name;
        std::size_t pos = 0;
        find(text, pos);
        // For "plain" in the table test the text has 39 characters and the rest 13, so pos must be
        // 26. A pos equal to the length gives the empty rest; a larger one would make substr
        // throw.
        EXPECT_EQ(text.substr(pos), rest) << c.name;
    }
}

TEST(TableEnds, TableEndMatchesNestingAndStopsAtTheEndOfAnOpenTable) {
    // In "escaped opening is text" the doubled '<' keeps the second <table> from opening anything.
    // If it counted as nested, it would use up the only </table> and the finder would run to the
    // end.
    const EndCase cases[] = {
        {"plain", "<table><tr><td>a</td></tr></table>after", "</table>after"},
        {"empty", "<table></table>", "</table>"},
        {"nested", "<table><tr><td><table><tr><td>b</td></tr></table></td></tr></table>x",
         "</table>x"},
        {"two nested", "<table><table></table><table></table></table><table></table>",
         "</table><table></table>"},
        {"escaped opening is text", "<table>a<<table>b</table>c", "</table>c"},
        {"never closed", "<table><tr><td>a", ""},
        {"inner closed, outer not", "<table><table></table>tail", ""},
        {"only the tag", "<table", ""},
        // A nested opening tag seven bytes before a closing one is still nested.
        {"short nested tag", "<table><tablex</table></table>z", "</table>z"},
    };
    CheckEnds(cases, std::size(cases),
              [](const std::string& t, std::size_t& p) { FindTableEnd(t, p); });
}

TEST(TableEnds, RowEndSkipsNestedTablesAndEndsOpenRowsAtTheEnd) {
    const EndCase cases[] = {
        {"plain", "<tr><td>a</td></tr><tr>", "</tr><tr>"},
        {"nested table rows", "<tr><td><table><tr><td>x</td></tr></table></td></tr>z", "</tr>z"},
        {"rows nest by their tags", "<tr><tr></tr>a</tr>b", "</tr>b"},
        {"never closed", "<tr><td>a</td>", ""},
        {"only the tag", "<tr>", ""},
        {"never closed after a nested table", "<tr><td><table><tr></tr></table>", ""},
        {"nested table never closed", "<tr><td><table><tr><td>x", ""},
        {"next row, no closing", "<tr><td>a</td><tr><td>b</td>", ""},
    };
    CheckEnds(cases, std::size(cases),
              [](const std::string& t, std::size_t& p) { FindRowEnd(t, p); });
}

TEST(TableEnds, CellEndSkipsNestedTablesAndNeverNests) {
    // Rows nest by their tags, cells do not: in "a td inside is content" the first </td>, at
    // position 10, ends the cell although two <td> came before it.
    const EndCase cases[] = {
        {"plain", "<td>a</td><td>b</td>", "</td><td>b</td>"},
        {"nested table", "<td><table><tr><td>x</td></tr></table>y</td>z", "</td>z"},
        {"a td inside is content", "<td>a<td>b</td>c", "</td>c"},
        {"never closed", "<td>abc", ""},
        {"nested table never closed", "<td><table><td>x</td>", ""},
        {"only the tag", "<td", ""},
    };
    CheckEnds(cases, std::size(cases),
              [](const std::string& t, std::size_t& p) { FindCellEnd(t, p); });
}

TEST(TableEnds, EndsNeverMoveBackFromTheirStart) {
    const std::string text = "xx<table>yy";
    // The table opens at 2 and is never closed, so the position must go on to 11, the length of
    // the text.
    std::size_t pos = 2;
    FindTableEnd(text, pos);
    EXPECT_EQ(pos, text.size());
    const std::string row = "abcdefghij<tr>";
    pos = 10;
    FindRowEnd(row, pos);
    EXPECT_EQ(pos, row.size());
}

TEST(TableGrid, ColumnsAreTheWidestSumOfColSpans) {
    struct Case {
        const char* name;
        const char* table;
        int columns;
        int rows;
    };
    // The outer table is left open in each case, so the count runs to the end of the text. In "two
    // rows" the sums are 1 + 1 = 2 and 3, which makes 3 columns; in "rows without closing tags"
    // the open first row takes in the second, which gives 1 + 2 = 3 columns in a single row.
    const Case cases[] = {
        {"two rows", "<table><tr><td>a</td><td>b</td></tr><tr><td colspan=3>c</td></tr>", 3, 2},
        {"row spans do not widen",
         "<table><tr><td rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr>", 2, 2},
        {"nested cells are not counted",
         "<table><tr><td><table><tr><td>1</td><td>2</td><td>3</td></tr></table></td></tr>", 1, 1},
        {"colspan 0 adds nothing", "<table><tr><td colspan=0>a</td><td>b</td></tr>", 1, 1},
        {"huge colspan is cut", "<table><tr><td colspan=99999999>a</td></tr>",
         richtext::kMaxTableColumns, 1},
        {"empty", "<table>", 0, 0},
        {"cells outside rows", "<table><td>a</td>", 0, 0},
        {"row without cells", "<table><tr></tr><tr><td>a</td></tr>", 1, 2},
        {"an open cell takes the rest", "<table><tr><td>a<tr><td>b</td></tr>", 1, 1},
        {"rows without closing tags", "<table><tr><td>a</td><tr><td>b</td><td>c</td>", 3, 1},
    };
    tables_test::FakeTableHost host;
    for (const Case& c : cases) {
        const richtext::TableGrid grid = richtext::CountTableGrid(c.table, host.AttributeContext());
        EXPECT_EQ(grid.columns, c.columns) << c.name;
        EXPECT_EQ(grid.rows, c.rows) << c.name;
    }
}

}  // namespace
