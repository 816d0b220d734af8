/*
 * Walks the records with gtest checks, first on the shape of a grid, then on the spans of its
 * cells. A wrong shape returns from the function at once, because the cell loop indexes by those
 * sizes; a wrong span is reported and the walk goes on.
 */
#include "tests/support/table_records_check.h"

#include <gtest/gtest.h>

namespace testing_support {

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
                // A negative colSpan means the cell has no extent to bound, so rowSpan must be
                // exactly -1.
                if (cell.colSpan < 0) {
                    EXPECT_EQ(cell.rowSpan, -1) << table;
                    continue;
                }
                // In a grid of 4 columns, a cell at column 2 may span 2 but not 3.
                EXPECT_LE(c + cell.colSpan, columns) << "table " << t << ": " << table;
                EXPECT_LE(r + cell.rowSpan, rows) << "table " << t << ": " << table;
                EXPECT_GE(cell.rowSpan, 0) << table;
            }
        }
    }
}

}  // namespace testing_support
