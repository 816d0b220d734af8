#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "richtext/styles/style_sheet.h"
#include "richtext/styles/text_style.h"
#include "richtext/tables/table_attributes.h"
#include "richtext/tables/table_records.h"

namespace richtext {

// What the table layout needs of the renderer whose pass it runs in: the pass,
// the style scopes, the text layout for cell contents and the drawing of fills
// and borders.
class TableHost {
public:
    virtual bool Measuring() const = 0;

    // The records of the tables of the text, in the order their opening tags
    // come, and the index of the last table met in this pass.
    virtual std::vector<TableLayout>& TableRecords() = 0;
    virtual int& TableCounter() = 0;

    // The style in force; the scopes save and restore it by its tagName.
    virtual TextStyle& CurrentStyle() = 0;
    virtual bool OpenCloseScope(bool closing) = 0;
    virtual void ApplyStyleRule(std::string_view selector) = 0;
    virtual StyleContext AttributeContext() const = 0;
    virtual void SelectStyleFont() = 0;

    // Lays out (measuring) or draws a run of markup without tables in box and
    // answers its widest line and the height of its lines.
    virtual SIZE RenderFlow(std::string_view markup, const RECT& box) = 0;
    // Between HideContent(true) and HideContent(false) a drawing pass lays
    // content out, taking its line decisions, and paints none of it.
    virtual void HideContent(bool hidden) = 0;

    virtual void FillBackground(int effect, const RECT& rect, COLORREF colour1, COLORREF colour2,
                                COLORREF colour3) = 0;
    virtual void DrawRectBorder(const RECT& rect, COLORREF light, COLORREF dark, int style,
                                int width) = 0;
    virtual void DrawBackgroundImage(int x, int y, int width, int height,
                                     std::string_view image) = 0;

protected:
    ~TableHost() = default;
};

// Measures or draws one table (the text from its "table" tag up to its "/table"
// tag) with its top-left corner at rect's; rect's width is the width it may
// take. The measuring pass appends the table's record and sizes its columns and
// rows; the drawing pass stretches its flexible columns to the width (the record
// keeps the measured widths) and paints.
// A drawing pass without the record of a measuring pass lays out nothing.
SIZE LayoutTable(TableHost& host, std::string_view table, const RECT& rect);

// The cells of one row: each takes the next slot of the grid that no span
// covers. Cells that find no slot left in the row are not laid out, and spans
// are cut at the grid's last column and row. The measuring pass appends the
// slots each cell takes to the layout's cell steps; the drawing pass takes
// them from there, from cellCursor on, and lays out no cell past the last.
void LayoutTableRow(TableHost& host, std::string_view row, const RECT& inner, TableLayout& layout,
                    int rowIndex, std::size_t& cellCursor);

// One cell and its content; answers the spans its tag asks for (never below 0).
TableSpans LayoutTableCell(TableHost& host, std::string_view cell, const RECT& cellRect,
                           TableCell& slot);

}  // namespace richtext
