/*
 * Builds table markup, random or nested, and checks the records that a layout leaves behind.
 * RandomTable and NestedTables only produce text; ExpectSoundRecords takes finished records and
 * the markup they came from, which it prints with a failure so that the case can be repeated. The
 * randomness comes from the caller's generator, so its state decides the texts.
 */
#include "tests/richtext/tables/malformed_markup.h"

#include <gtest/gtest.h>

namespace tables_test {

// A failed ASSERT leaves only this function, and the caller goes on. The size checks come before
// the loops that index by those counts.
void ExpectSoundRecords(const std::vector<richtext::TableLayout>& records,
                        const std::string& table) {
    for (std::size_t t = 0; t < records.size(); ++t) {
        const richtext::TableLayout& layout = records[t];
        const int columns = layout.ColumnCount();
        const int rows = layout.RowCount();
        ASSERT_EQ(static_cast<int>(layout.rows.size()), rows) << table;
        ASSERT_EQ(static_cast<int>(layout.columnFixed.size()), columns) << table;
        for (int r = 0; r < rows; ++r) {
            ASSERT_EQ(static_cast<int>(layout.rows[r].size()), columns) << table;
            for (int c = 0; c < columns; ++c) {
                const richtext::TableCell& cell = layout.rows[r][c];
                // A negative span marks a slot covered by another cell's span; it has no extent of
                // its own to check.
                if (cell.colSpan < 0) {
                    EXPECT_EQ(cell.rowSpan, -1) << table;
                    continue;
                }
                // In a grid of 4 columns, a cell in column 2 may span at most 2.
                EXPECT_LE(c + cell.colSpan, columns) << "table " << t << ": " << table;
                EXPECT_LE(r + cell.rowSpan, rows) << "table " << t << ": " << table;
                EXPECT_GE(cell.rowSpan, 0) << table;
            }
        }
    }
}

std::string RandomTable(std::mt19937& random) {
    static const char* pieces[] = {
        "<table>",
        "<table border=1>",
        "<table cellspacing=2 cellpadding=1>",
        "</table>",
        "<tr>",
        "<tr border=2>",
        "</tr>",
        "<td>",
        "<td colspan=2>",
        "<td rowspan=3>",
        "<td colspan=0>",
        "<td rowspan=0>",
        "<td colspan=40 rowspan=40>",
        "<td width=7>",
        "<td valign=bottom height=9>",
        "</td>",
        "3x4",
        "12x1",
        "text",
        "<b>",
        "<",
        ">",
        "<<table>",
        "<tr",
        "<td",
        "<table",
        "<table bgcolor=#ffcc00 bgeffect=metal>",
        "<td bgeffect=hardbump bgcolor=red>",
        "<td bgeffect=softbump>",
        "<tr bgcolor=blue bgeffect=vshade>",
        "<table borderstyle=double>",
        "<td borderstyle=dotted>",
    };
    std::uniform_int_distribution<int> length(1, 40);
    std::uniform_int_distribution<int> piece(0, static_cast<int>(std::size(pieces)) - 1);
    std::string table = "<table>";
    // Pieces are picked independently, so tags can end up unclosed, misplaced or cut short.
    for (int n = length(random); n > 0; --n) table += pieces[piece(random)];
    return table;
}

// A depth of 0 gives the bare text.
std::string NestedTables(int depth, const std::string& text, bool closed) {
    std::string table;
    for (int i = 0; i < depth; ++i) table += "<table><tr><td>";
    table += text;
    if (closed) {
        for (int i = 0; i < depth; ++i) table += "</td></tr></table>";
    }
    return table;
}

}  // namespace tables_test
