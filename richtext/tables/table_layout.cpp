/*
 * Lays out tables in two passes over the same markup. The measuring pass counts the grid, lets the
 * cells record their content and outer sizes, then derives column widths and row heights and
 * stores them as a record. The drawing pass finds that record by the table counter, turns the
 * sizes into rectangles and paints. Control runs from LayoutTable to LayoutTableRow to
 * LayoutTableCell, which calls LayoutTable again for a nested table. Both passes must therefore
 * meet the tables in the same order, or a table would draw with another's record.
 */
#include "richtext/tables/table_layout.h"

#include <algorithm>
#include <string>

#include "richtext/markup/scanner.h"
#include "richtext/styles/pen_limits.h"
#include "richtext/tables/table_scan.h"

namespace richtext {

namespace {

constexpr int kDoubleBorderStyle = 6;
constexpr std::size_t kRowCloseLength = 5;  // "</tr>"
// A double border takes three pixels on each side: two lines and the gap.
constexpr int kDoubleBorderInset = 3;

// The attribute text of the tag that opens text, and pos just after that tag.
std::string OpeningTagAttributes(std::string_view text, std::size_t& pos) {
    pos = 0;
    TextRun run = NextTextRun(text, pos);
    return SplitTagName(run.tag);
}

// The host saves the style by its tagName, so the name has to be in place before the call.
void OpenScope(TableHost& host, const char* scope) {
    host.CurrentStyle().tagName = scope;
    host.OpenCloseScope(false);
}

// The name is set again because content laid out since the opening may have left another one. The
// font is selected again only when the host answers true.
void CloseScope(TableHost& host, const char* scope) {
    host.CurrentStyle().tagName = scope;
    if (host.OpenCloseScope(true)) host.SelectStyleFont();
}

// Adds in 64 bits, since several clamped int sizes together can exceed an int. The range is not
// checked: from + count must lie within values. A count of 0 gives 0.
long long Sum(const std::vector<int>& values, int from, int count) {
    long long sum = 0;
    for (int i = from; i < from + count; ++i) sum += values[i];
    return sum;
}

// The gaps of a dimension: its spacing on both sides of every slot and the
// one-pixel seam between neighbouring slots.
long long Gaps(int count, int spacing) {
    // Three slots with spacing 2 take 4 * 2 + 2 = 10 pixels. CellRectangle steps by the same
    // spacing plus seam, so the two must change together.
    return 1LL * (count + 1) * spacing + std::max(count - 1, 0);
}

// Borders while disabled all take the disabled colour.
struct BorderColours {
    COLORREF light;
    COLORREF dark;
};

// BorderColour covers only colours named by attributes; this also catches those the style got
// another way.
BorderColours ShownBorder(const TableHost& host, const TextStyle& style) {
    const ColourLook look = host.AttributeContext().colours;
    if (!look.enabled) return {look.disabledColor, look.disabledColor};
    return {style.borderLightColor, style.borderDarkColor};
}

// What the border takes of the table's width and of its height: a double
// border is three pixels on each side whatever width the style holds.
long long BorderAllowance(const TextStyle& style) {
    return style.borderStyle == kDoubleBorderStyle ? 2LL * kDoubleBorderInset
                                                   : 2LL * style.borderWidth;
}

bool HasArea(const RECT& rect) { return rect.right > rect.left && rect.bottom > rect.top; }

struct PlacedSpan {
    int span;
    int row;
    int column;
};

// Every slot's span along one axis, narrowest first and in grid order within a
// span: a wide span only adds what the columns or rows it covers still lack.
std::vector<PlacedSpan> SpansInOrder(const TableLayout& layout, bool columns) {
    std::vector<PlacedSpan> placed;
    for (int r = 0; r < layout.RowCount(); ++r) {
        for (int c = 0; c < layout.ColumnCount(); ++c) {
            const TableCell& cell = layout.rows[r][c];
            const int span = columns ? cell.colSpan : cell.rowSpan;
            // Leaves out covered slots, which hold -1, and cells that span nothing.
            if (span >= 1) placed.push_back({span, r, c});
        }
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const PlacedSpan& a, const PlacedSpan& b) { return a.span < b.span; });
    return placed;
}

// Columns of 30 and 40 under a two-column cell of outer width 101 lack 31: each gains 15 and the
// last also takes the odd pixel, giving 45 and 56. Runs after the cells are measured, because it
// reads their outer widths.
void SizeColumns(TableLayout& layout) {
    const int columns = layout.ColumnCount();
    for (const PlacedSpan& p : SpansInOrder(layout, true)) {
        if (p.column + p.span > columns) continue;
        const TableCell& cell = layout.rows[p.row][p.column];
        if (cell.fixedWidth) {
            // Marks every column under the cell, and does so before the width test below, so a
            // column counts as fixed even when it was already wide enough.
            std::fill_n(layout.columnFixed.begin() + p.column, p.span, 1);
        }
        const long long sum = Sum(layout.columnWidths, p.column, p.span);
        if (sum >= cell.outerWidth) continue;
        const long long diff = cell.outerWidth - sum;
        for (int c = p.column; c < p.column + p.span; ++c) {
            layout.columnWidths[c] = ClampedPixels(layout.columnWidths[c] + diff / p.span);
        }
        int& last = layout.columnWidths[p.column + p.span - 1];
        last = ClampedPixels(last + diff % p.span);
    }
}

// Works like SizeColumns, but the remainder goes to the first row: 7 missing pixels over three
// rows are added as 3, 2 and 2.
void SizeRows(TableLayout& layout) {
    const int rows = layout.RowCount();
    for (const PlacedSpan& p : SpansInOrder(layout, false)) {
        if (p.row + p.span > rows) continue;
        const TableCell& cell = layout.rows[p.row][p.column];
        const long long total = Sum(layout.rowHeights, p.row, p.span);
        if (total >= cell.outerHeight) continue;
        const long long diff = cell.outerHeight - total;
        for (int r = p.row; r < p.row + p.span; ++r) {
            layout.rowHeights[r] = ClampedPixels(layout.rowHeights[r] + diff / p.span);
        }
        int& first = layout.rowHeights[p.row];
        first = ClampedPixels(first + diff % p.span);
    }
}

// Adds the spare width to the columns that no cell gave a width, in equal
// shares; the last of them takes what the integer shares leave.
void StretchFlexibleColumns(TableLayout& layout, long long& tableWidth, int available) {
    int flexible =
        static_cast<int>(std::count(layout.columnFixed.begin(), layout.columnFixed.end(), 0));
    long long extra = available - tableWidth;
    for (int c = 0; c < layout.ColumnCount() && flexible > 0; ++c) {
        if (layout.columnFixed[c]) continue;
        // Dividing what is left by the columns left spreads the rounding: 100 spare pixels over
        // three columns go out as 33, 33 and 34. tableWidth grows along, so the caller's rectangle
        // fits the new columns.
        const long long share = extra / flexible;
        layout.columnWidths[c] = ClampedPixels(layout.columnWidths[c] + share);
        extra -= share;
        tableWidth += share;
        --flexible;
    }
}

// With inner.left 0, spacing 2 and columns of 50 and 60, column 1 starts at 2 + 50 + 3 = 55 and
// ends at 115. A cell spanning both ends at 2 + 110 + 3 = 115 too, as a span also takes the gaps
// it crosses. For a span of 0 that gap term is negative, which the max below evens out.
RECT CellRectangle(const TableLayout& layout, const RECT& inner, int spacing, int column, int row) {
    const TableCell& cell = layout.rows[row][column];
    const int colSpan = std::clamp(cell.colSpan, 0, layout.ColumnCount() - column);
    const int rowSpan = std::clamp(cell.rowSpan, 0, layout.RowCount() - row);
    const long long step = spacing + 1LL;
    long long left = 1LL * inner.left + spacing;
    for (int j = 0; j < column; ++j) left += layout.columnWidths[j] + step;
    long long top = 1LL * inner.top + spacing;
    for (int j = 0; j < row; ++j) top += layout.rowHeights[j] + step;
    const long long right = left + Sum(layout.columnWidths, column, colSpan) + (colSpan - 1) * step;
    const long long bottom = top + Sum(layout.rowHeights, row, rowSpan) + (rowSpan - 1) * step;
    // A cell that spans nothing has no area.
    return RECT{ClampedPixels(left), ClampedPixels(top), ClampedPixels(std::max(right, left)),
                ClampedPixels(std::max(bottom, top))};
}

// Writes without bounds checks, so the caller cuts both spans to the grid first. The -1 makes
// LayoutTableRow step over these slots, in this row and in the rows below.
void MarkCovered(TableLayout& layout, int row, int column, int colSpan, int rowSpan) {
    for (int r = row; r < row + rowSpan; ++r) {
        for (int c = column; c < column + colSpan; ++c) {
            if (r == row && c == column) continue;
            layout.rows[r][c].colSpan = -1;
            layout.rows[r][c].rowSpan = -1;
        }
    }
}

RECT Inset(const RECT& rect, long long by) {
    return RECT{ClampedPixels(rect.left + by), ClampedPixels(rect.top + by),
                ClampedPixels(rect.right - by), ClampedPixels(rect.bottom - by)};
}

}  // namespace

SIZE LayoutTable(TableHost& host, std::string_view table, const RECT& rect) {
    const bool measuring = host.Measuring();
    // Advances in both passes and before any nested table is met, which is what pairs a table with
    // its record.
    const int index = ++host.TableCounter();
    if (measuring) {
        const TableGrid grid = CountTableGrid(table, host.AttributeContext());
        host.TableRecords().push_back(MakeTableLayout(grid.columns, grid.rows));
    }
    // Returns before the scope is opened, so nothing is left to close.
    if (index < 0 || index >= static_cast<int>(host.TableRecords().size())) return SIZE{0, 0};
    // Nested tables append to the records while this one is laid out, so it
    // works on a copy; the measuring pass puts it back at the end.
    TableLayout layout = host.TableRecords()[index];

    OpenScope(host, "table");
    // The style rule comes first so that the tag's own attributes can override it.
    host.ApplyStyleRule("table");
    std::size_t pos = 0;
    const std::string attributes = OpeningTagAttributes(table, pos);
    ParseTableAttributes(attributes, host.CurrentStyle(), true, host.AttributeContext());
    host.SelectStyleFont();
    // A copy, because the rows and cells below change the current style while this table still
    // needs its own.
    const TextStyle style = host.CurrentStyle();

    const int columns = layout.ColumnCount();
    const int rows = layout.RowCount();
    const bool isDouble = style.borderStyle == kDoubleBorderStyle;
    RECT tableRect{};
    RECT inner{};
    if (!measuring) {
        const long long border = BorderAllowance(style);
        long long width =
            Sum(layout.columnWidths, 0, columns) + Gaps(columns, style.cellSpacing) + border;
        const long long height =
            Sum(layout.rowHeights, 0, rows) + Gaps(rows, style.cellSpacing) + border;
        const int available = ClampedPixels(1LL * rect.right - rect.left);
        // A table wider than the space is not shrunk; it starts at rect.left and runs over on the
        // right.
        if (width < available) StretchFlexibleColumns(layout, width, available);
        long long left = rect.left;
        // Still narrower only if no column was flexible. A width of 300 in 400 is then centred 50
        // pixels in, or moved 100 for right alignment.
        if (width < available) {
            if (style.align == 1) left = rect.left + (available - width) / 2;
            if (style.align == 2) left = rect.right - width;
        }
        tableRect = RECT{ClampedPixels(left), rect.top, ClampedPixels(left + width),
                         ClampedPixels(rect.top + height)};

        // Fill first, border second, cells last, so that each is painted over the one before. The
        // image is used only when there is no fill effect.
        if (style.backEffect >= 0) {
            host.FillBackground(style.backEffect, tableRect, style.backColor, style.backMidColor,
                                style.backEndColor);
        } else if (!style.backImage.empty()) {
            host.DrawBackgroundImage(tableRect.left, tableRect.top,
                                     tableRect.right - tableRect.left,
                                     tableRect.bottom - tableRect.top, style.backImage);
        }
        if (style.borderWidth > 0) {
            const BorderColours colours = ShownBorder(host, style);
            host.DrawRectBorder(tableRect, colours.light, colours.dark, style.borderStyle,
                                style.borderWidth);
        }
        // Must take off per side what BorderAllowance added, or the cells would not fit the
        // rectangle computed above.
        inner = Inset(tableRect, isDouble ? kDoubleBorderInset : style.borderWidth);
    }

    if (columns > 0 && rows > 0) {
        pos = 0;
        // Runs on through all rows of the table, as cellSteps is one list for the whole table.
        std::size_t cellCursor = 0;
        for (int i = 0; i < rows; ++i) {
            if (!FindTag(table, pos, "tr")) break;
            std::size_t end = pos;
            FindRowEnd(table, end);
            LayoutTableRow(host, table.substr(pos, end - pos), inner, layout, i, cellCursor);
            pos = end + kRowCloseLength;
        }
    }

    SIZE size{};
    if (measuring) {
        // Needs all rows measured, since a spanning cell is weighed against the other cells of its
        // columns.
        SizeColumns(layout);
        SizeRows(layout);
        const long long border = BorderAllowance(style);
        size.cx = ClampedPixels(Sum(layout.columnWidths, 0, columns) +
                                Gaps(columns, style.cellSpacing) + border);
        size.cy =
            ClampedPixels(Sum(layout.rowHeights, 0, rows) + Gaps(rows, style.cellSpacing) + border);
    } else {
        size.cx = tableRect.right - tableRect.left;
        size.cy = tableRect.bottom - tableRect.top;
    }
    // The drawing pass's stretched widths are its rectangle's alone: a later
    // drawing into the measured width must find the measured ones.
    if (measuring) host.TableRecords()[index] = std::move(layout);

    CloseScope(host, "table");
    return size;
}

// Walks the row's cells and the grid's slots side by side: pos moves through the markup and slot
// through the columns, skipping those covered from above or from the left.
void LayoutTableRow(TableHost& host, std::string_view row, const RECT& inner, TableLayout& layout,
                    int rowIndex, std::size_t& cellCursor) {
    const bool measuring = host.Measuring();
    OpenScope(host, "tr");
    host.ApplyStyleRule("tr");
    std::size_t pos = 0;
    const std::string attributes = OpeningTagAttributes(row, pos);
    ParseTableAttributes(attributes, host.CurrentStyle(), false, host.AttributeContext());
    host.SelectStyleFont();
    // The row's attributes cannot change this, as cellspacing is read for the table tag only.
    const int spacing = host.CurrentStyle().cellSpacing;

    const int columns = layout.ColumnCount();
    const int rows = layout.RowCount();
    int slot = 0;
    TagCursor rowCloses(row, "/tr");
    TagCursor cells(row, "td");
    while (rowIndex >= 0 && rowIndex < rows && pos < row.size()) {
        const std::size_t rowClose = rowCloses.From(pos);
        const std::size_t cellStart = cells.From(pos);
        // A cell that starts beyond the row's closing tag is not part of this row.
        if (cellStart >= rowClose) break;
        std::vector<TableCell>& slots = layout.rows[rowIndex];
        while (slot < columns && slots[slot].colSpan < 0) ++slot;
        // The slots never come back: no later cell of the row finds one.
        if (slot >= columns) break;
        if (!measuring && cellCursor >= layout.cellSteps.size()) break;
        std::size_t cellEnd = cellStart;
        FindCellEnd(row, cellEnd);
        pos = cellEnd;

        const RECT cellRect =
            measuring ? RECT{} : CellRectangle(layout, inner, spacing, slot, rowIndex);
        const TableSpans spans = LayoutTableCell(host, row.substr(cellStart, cellEnd - cellStart),
                                                 cellRect, slots[slot]);
        // In a grid of 5 columns, a cell in slot 3 asking for 4 columns gets 2. While measuring,
        // the cut spans replace the raw ones that LayoutTableCell stored in the slot.
        int colSpan = std::min(spans.colSpan, columns - slot);
        if (measuring) {
            const int rowSpan = std::min(spans.rowSpan, rows - rowIndex);
            slots[slot].colSpan = colSpan;
            slots[slot].rowSpan = rowSpan;
            MarkCovered(layout, rowIndex, slot, colSpan, rowSpan);
            layout.cellSteps.push_back(colSpan);
        } else {
            colSpan = layout.cellSteps[cellCursor];
        }
        ++cellCursor;
        // A step of 0 leaves slot where it is, so the next cell takes the same slot and overwrites
        // its measurements.
        slot += colSpan;
    }

    CloseScope(host, "tr");
}

// Measures or paints one cell. slot refers into the working copy held by LayoutTable, not into the
// host's records, so it stays valid when a nested table appends a record.
TableSpans LayoutTableCell(TableHost& host, std::string_view cell, const RECT& cellRect,
                           TableCell& slot) {
    const bool measuring = host.Measuring();
    if (measuring) {
        slot.contentWidth = 0;
        slot.contentHeight = 0;
    }
    OpenScope(host, "td");
    host.ApplyStyleRule("td");
    std::size_t pos = 0;
    const std::string attributes = OpeningTagAttributes(cell, pos);
    // Cleared after the style rule and before the attributes, so only a size on the cell's own tag
    // counts and none is taken over from the table or row.
    host.CurrentStyle().width = 0;
    host.CurrentStyle().height = 0;
    TableSpans spans =
        ParseTableAttributes(attributes, host.CurrentStyle(), false, host.AttributeContext());
    // A negative span would look like the -1 of a covered slot.
    spans.colSpan = std::max(spans.colSpan, 0);
    spans.rowSpan = std::max(spans.rowSpan, 0);
    const TextStyle style = host.CurrentStyle();
    const long long inset = 1LL * style.borderWidth + style.cellPadding;

    RECT box = cellRect;
    if (measuring) {
        slot.colSpan = spans.colSpan;
        slot.rowSpan = spans.rowSpan;
        slot.contentHeight = 0;
        slot.contentWidth = style.width;
        slot.fixedWidth = style.width > 0 ? 1 : 0;
        // While measuring there is no rectangle yet: the content gets the requested width, or 0
        // without one, and no height.
        box = RECT{cellRect.left, cellRect.top, ClampedPixels(1LL * cellRect.left + style.width),
                   cellRect.top};
    } else {
        if (HasArea(cellRect)) {
            if (style.backEffect >= 0) {
                host.FillBackground(style.backEffect, cellRect, style.backColor, style.backMidColor,
                                    style.backEndColor);
            }
            if (style.borderStyle != 0) {
                // Reversed colours: the cells look sunk into the raised table.
                const BorderColours colours = ShownBorder(host, style);
                host.DrawRectBorder(cellRect, colours.dark, colours.light, style.borderStyle, 1);
            }
        }
        box = Inset(cellRect, inset);
        // Uses the content height from the measuring pass: 40 pixels of content in a box of 100
        // start 30 down for middle and 60 down for bottom. The other alignments stay at the top.
        if (style.verticalAlign == 1) {
            box.top =
                ClampedPixels(box.top + (1LL * box.bottom - slot.contentHeight - box.top) / 2);
        } else if (style.verticalAlign == 2) {
            box.top = ClampedPixels(1LL * box.bottom - slot.contentHeight);
        }
    }

    // A cell that spans no column or no row has no area to show its content
    // in (its row is as high as the other cells make it): the content is
    // laid out, and not drawn over its neighbours or below the table.
    const bool hidden =
        !measuring && (!HasArea(cellRect) || spans.colSpan == 0 || spans.rowSpan == 0);
    if (hidden) host.HideContent(true);
    long long contentHeight = 0;
    // Starts at the requested width while measuring, so narrower content does not reduce it.
    int contentWidth = slot.contentWidth;
    TagCursor cellCloses(cell, "/td");
    TagCursor tables(cell, "table");
    // Splits the content at nested tables: text up to the next stop goes to RenderFlow, a table to
    // LayoutTable, and the cell's closing tag ends the loop. The blocks stack because box.top
    // moves down by the height of each.
    while (pos < cell.size()) {
        const std::size_t cellClose = cellCloses.From(pos);
        const std::size_t nested = tables.From(pos);
        const std::size_t stop = std::min(cellClose, nested);
        SIZE block{0, 0};
        if (pos < stop) {
            block = host.RenderFlow(cell.substr(pos, stop - pos), box);
            pos = stop;
        } else if (nested < cellClose) {
            std::size_t end = nested;
            FindTableEnd(cell, end);
            block = LayoutTable(host, cell.substr(nested, end - nested), box);
            pos = end;
        } else {
            pos = cell.size();
        }
        contentWidth = std::max<int>(contentWidth, block.cx);
        contentHeight += block.cy;
        box.top = ClampedPixels(1LL * box.top + block.cy);
    }

    if (hidden) host.HideContent(false);
    if (measuring) {
        slot.contentWidth = contentWidth;
        slot.contentHeight = ClampedPixels(contentHeight);
        // A requested width of 80 with border 1 and padding 2 gives 80 + 2 * 3 = 86. The requested
        // height enters only the outer height; contentHeight stays that of the content, which
        // vertical alignment relies on.
        slot.outerWidth =
            ClampedPixels(std::max<long long>(style.width, slot.contentWidth) + 2 * inset);
        slot.outerHeight =
            ClampedPixels(std::max<long long>(style.height, slot.contentHeight) + 2 * inset);
    }

    CloseScope(host, "td");
    return spans;
}

}  // namespace richtext
