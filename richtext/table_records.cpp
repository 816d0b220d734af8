/*
 * Builds a table record with default cells and with all widths, heights and fixed flags set to
 * zero.
 */
#include "richtext/table_records.h"

namespace richtext {

TableLayout MakeTableLayout(int columns, int rows) {
    TableLayout layout;
    layout.rows.assign(rows, std::vector<TableCell>(columns));
    layout.columnWidths.assign(columns, 0);
    layout.rowHeights.assign(rows, 0);
    layout.columnFixed.assign(columns, 0);
    return layout;
}

}  // namespace richtext
