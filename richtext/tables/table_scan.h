#pragma once

#include <cstddef>
#include <string_view>

#include "richtext/styles/style_sheet.h"

// Finding the parts of a table in markup. A table runs from its "table" tag to
// its matching "/table" tag, a row from a "tr" tag to its matching "/tr" tag and
// a cell from a "td" tag to the next "/td" tag outside nested tables. Every
// routine ends, whatever the markup, and never moves pos past the end of text.
namespace richtext {

// Index of the next tag of that name at or after pos; the end of text when none.
std::size_t NextTag(std::string_view text, std::size_t pos, std::string_view name);

// pos at a "table" tag: moves pos to the start of its matching "/table" tag, or
// to the end of the text when the table is never closed.
void FindTableEnd(std::string_view text, std::size_t& pos);

// pos at a "tr" tag: moves pos to the start of its matching "/tr" tag. Rows
// nest by their tags; nested tables are skipped whole. A row that is never
// closed ends where its text does.
void FindRowEnd(std::string_view text, std::size_t& pos);

// pos at a "td" tag: moves pos to the start of the next "/td" tag that is not
// inside a nested table, or to the end of the text. Cells do not nest.
void FindCellEnd(std::string_view text, std::size_t& pos);

struct TableGrid {
    int columns = 0;
    int rows = 0;
};

// Grids are never wider than this: wider spans are cut at the last column.
inline constexpr int kMaxTableColumns = 1000;

// Rows are the "tr" tags of the table; the columns are the largest sum of the
// colSpans of one row's cells. Row spans do not widen the grid.
TableGrid CountTableGrid(std::string_view table, const StyleContext& context);

}  // namespace richtext
