#pragma once

#include <vector>

// What the measuring pass of a table leaves for its drawing pass: one record per
// table, found again by the table's index in the pass.
namespace richtext {

// One slot of a table's grid. A slot covered by another cell's span holds -1 in
// both span fields.
struct TableCell {
    int colSpan = 0;
    int rowSpan = 0;
    int contentWidth = 0;   // the larger of the cell's width and its widest content block
    int contentHeight = 0;  // the sum of the heights of its content blocks
    int outerWidth = 0;     // content box plus border and padding on both sides
    int outerHeight = 0;
    int fixedWidth = 0;  // 1: the cell asked for a width
};

struct TableLayout {
    std::vector<std::vector<TableCell>> rows;  // rows x columns slots
    std::vector<int> columnWidths;             // pixels, without spacing
    std::vector<int> rowHeights;               // pixels, without spacing
    std::vector<int> columnFixed;              // 1: a cell in the column asked for a width
    // The slots each cell the measuring pass laid out took of its row, in the
    // order of the cells' tags. The drawing pass steps through the rows by
    // them: a span in ex or em read again under another font would move the
    // later cells of the row to other slots, or out of the grid.
    std::vector<int> cellSteps;

    int ColumnCount() const { return static_cast<int>(columnWidths.size()); }
    int RowCount() const { return static_cast<int>(rowHeights.size()); }
};

// A record of columns x rows zero slots with zero sizes and flags.
inline TableLayout MakeTableLayout(int columns, int rows) {
    TableLayout layout;
    layout.rows.assign(rows, std::vector<TableCell>(columns));
    layout.columnWidths.assign(columns, 0);
    layout.rowHeights.assign(rows, 0);
    layout.columnFixed.assign(columns, 0);
    return layout;
}

}  // namespace richtext
