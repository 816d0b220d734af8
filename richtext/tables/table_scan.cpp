#include "richtext/tables/table_scan.h"

#include <algorithm>
#include <string>

#include "richtext/markup/scanner.h"
#include "richtext/styles/text_style.h"
#include "richtext/tables/table_attributes.h"

namespace richtext {

namespace {

constexpr std::size_t kTableTagLength = 7;    // "<table" and the byte after it
constexpr std::size_t kTableCloseLength = 8;  // "</table>"
constexpr std::size_t kRowTagLength = 4;      // "<tr" and the byte after it
constexpr std::size_t kRowCloseLength = 5;    // "</tr>"
constexpr std::size_t kCellTagLength = 4;     // "<td" and the byte after it
constexpr std::size_t kCellCloseLength = 5;   // "</td>"
// From the start of a "/table" tag to a position inside it, past the name, so
// that no later search can find the tag again.
constexpr std::size_t kIntoTableClose = 6;

std::size_t AtMostEnd(std::string_view text, std::size_t pos) { return std::min(pos, text.size()); }

// After a nested table that starts at tableStart: a position inside its closing tag.
std::size_t PastNestedTable(std::string_view text, std::size_t tableStart) {
    FindTableEnd(text, tableStart);
    return tableStart + kIntoTableClose;
}

}  // namespace

std::size_t NextTag(std::string_view text, std::size_t pos, std::string_view name) {
    FindTag(text, pos, name);
    return pos;
}

std::size_t TagCursor::From(std::size_t pos) {
    if (!searched_ || pos < searchedFrom_ || found_ < pos) {
        found_ = NextTag(text_, pos, name_);
        searchedFrom_ = pos;
        searched_ = true;
    }
    return found_;
}

void FindTableEnd(std::string_view text, std::size_t& pos) {
    const std::size_t end = text.size();
    std::size_t opening = AtMostEnd(text, pos + kTableTagLength);
    std::size_t closing = opening;
    int depth = 1;
    // The two cursors advance separately and the nearer tag is taken, so tags count in text order.
    // Opening tags at 0 and 7 with closing ones at 14 and 22 take depth through 2, 1 and 0, and
    // pos ends at 22.
    while (depth > 0) {
        opening = NextTag(text, opening, "table");
        closing = NextTag(text, closing, "/table");
        if (opening == end && closing == end) break;
        if (opening < closing) {
            ++depth;
            opening += kTableTagLength;
        } else {
            --depth;
            closing += kTableCloseLength;
        }
    }
    pos = depth == 0 ? closing - kTableCloseLength : end;
}

void FindRowEnd(std::string_view text, std::size_t& pos) {
    const std::size_t end = text.size();
    const std::size_t start = AtMostEnd(text, pos);
    std::size_t at = start + kRowTagLength;
    int depth = 1;
    // Rows nested to the end of a long text would otherwise search the rest
    // of it for every tag they meet.
    TagCursor openings(text, "tr");
    TagCursor closings(text, "/tr");
    TagCursor tables(text, "table");
    do {
        const std::size_t opening = openings.From(at);
        const std::size_t closing = closings.From(at);
        const std::size_t table = tables.From(at);
        if (table < opening && table < closing) {
            at = PastNestedTable(text, table);
        } else if (opening < closing) {
            ++depth;
            at = opening + kRowTagLength;
        } else if (closing < opening) {
            --depth;
            at = closing + kRowCloseLength;
        } else {
            // No row tag follows at all: the row takes the rest of the text.
            at = end + kRowCloseLength;
        }
    } while (at < end && depth > 0);
    pos = AtMostEnd(text, at >= start + kRowCloseLength ? at - kRowCloseLength : start);
}

void FindCellEnd(std::string_view text, std::size_t& pos) {
    std::size_t at = pos + kCellTagLength;
    for (;;) {
        const std::size_t closing = NextTag(text, at, "/td");
        // A nested table counts only before the closing tag: searching past it
        // for every cell would read the rest of the text again each time.
        const std::size_t table = NextTag(text.substr(0, closing), at, "table");
        if (table < closing) {
            at = PastNestedTable(text, table);
            continue;
        }
        at = closing + kCellCloseLength;
        break;
    }
    pos = AtMostEnd(text, at - kCellCloseLength);
}

TableGrid CountTableGrid(std::string_view table, const StyleContext& context) {
    TableGrid grid;
    TagCursor rowCloses(table, "/tr");
    TagCursor cells(table, "td");
    std::size_t pos = 0;
    while (FindTag(table, pos, "tr")) {
        long long sum = 0;
        std::size_t rowClose = pos;
        for (;;) {
            rowClose = rowCloses.From(pos);
            const std::size_t cell = cells.From(pos);
            if (cell >= rowClose) break;
            std::size_t at = cell;
            TextRun run = NextTextRun(table, at);
            const std::string attributes = SplitTagName(run.tag);
            TextStyle scratch;
            const TableSpans spans = ParseTableAttributes(attributes, scratch, true, context);
            sum += std::clamp(spans.colSpan, 0, kMaxTableColumns);
            pos = cell;
            FindCellEnd(table, pos);
        }
        pos = rowClose;
        const long long columns =
            std::min<long long>(std::max<long long>(grid.columns, sum), kMaxTableColumns);
        if ((grid.rows + 1LL) * std::max(columns, 1LL) > kMaxTableCells) break;
        ++grid.rows;
        grid.columns = static_cast<int>(columns);
    }
    return grid;
}

}  // namespace richtext
