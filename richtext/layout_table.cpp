#include "richtext/markup_renderer.h"
#include "richtext/scanner.h"

namespace richtext {

// The start of the "/table" tag that closes the table starting at tableStart,
// nested tables counted. A table that is never closed runs to the end of the
// text when nothing of it would be left otherwise.
std::size_t MarkupRenderer::FindTableEnd(std::string_view text, std::size_t tableStart) const {
    std::size_t opening = tableStart + 7;
    std::size_t closing = tableStart + 7;
    int depth = 1;
    do {
        FindTag(text, opening, "table");
        FindTag(text, closing, "/table");
        if (opening < closing) {
            ++depth;
            opening += 7;
        } else if (closing < opening) {
            --depth;
            closing += 8;
        }
    } while (opening != closing && depth != 0);
    if (closing < tableStart + 9 || closing - 8 > text.size()) return text.size();
    return closing - 8;
}

// Tables are laid out as blocks of their own. Until the grid layout is in,
// their tags are ignored like unknown tags and the cells' text flows.
SIZE MarkupRenderer::LayoutTable(std::string_view table, const RECT& rect) {
    return RenderFlow(table, rect);
}

}  // namespace richtext
