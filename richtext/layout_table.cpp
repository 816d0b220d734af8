/*
 * Forwards the renderer's table calls to free functions of the same names; the richtext:: prefix
 * is needed because the plain names would find the members themselves.
 */
#include "richtext/markup_renderer.h"
#include "richtext/renderer_table_host.h"
#include "richtext/table_layout.h"
#include "richtext/table_scan.h"

namespace richtext {

std::size_t MarkupRenderer::FindTableEnd(std::string_view text, std::size_t tableStart) const {
    std::size_t end = tableStart;
    richtext::FindTableEnd(text, end);
    return end;
}

SIZE MarkupRenderer::LayoutTable(std::string_view table, const RECT& rect) {
    RendererTableHost host(*this);
    return richtext::LayoutTable(host, table, rect);
}

}  // namespace richtext
