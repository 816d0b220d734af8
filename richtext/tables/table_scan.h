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

// The next tag of one name at or after positions that a walk through a text
// moves forward: the text is searched again only when the walk has passed the
// tag found last, so a walk costs one pass over the text whatever it asks.
class TagCursor {
public:
    TagCursor(std::string_view text, std::string_view name) : text_(text), name_(name) {}
    // Index of the next such tag at or after pos; the end of the text when none.
    std::size_t From(std::size_t pos);

private:
    std::string_view text_;
    std::string_view name_;
    std::size_t searchedFrom_ = 0;
    std::size_t found_ = 0;
    bool searched_ = false;
};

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
// Nor larger than this many slots (rows times columns, a row counting at least
// one): a table ends before the row that would make its grid larger, and
// nothing of that row or the rows after it is shown. Ten thousand slots are
// far more than a label shows, and keep a table's records within a few
// hundred kilobytes however many rows its text names.
inline constexpr int kMaxTableCells = 10000;

// Rows are the "tr" tags of the table, up to the bound above; the columns are
// the largest sum of the colSpans of one row's cells. Row spans do not widen
// the grid.
TableGrid CountTableGrid(std::string_view table, const StyleContext& context);

}  // namespace richtext
