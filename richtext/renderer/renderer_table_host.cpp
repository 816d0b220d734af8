#include "richtext/renderer/renderer_table_host.h"

#include "richtext/tables/table_scan.h"

namespace richtext {

namespace {

// Tables fill with the effects' parameters that keep the pattern fills' noise
// mild and their palette untinted.
constexpr int kTableFillNoise = 5;
constexpr int kTableFillTint = 0;

}  // namespace

// The scan moves its second argument, so it works on a copy of the start. The richtext:: prefix is
// needed because the member of the same name hides the free function.
std::size_t MarkupRenderer::FindTableEnd(std::string_view text, std::size_t tableStart) const {
    std::size_t end = tableStart;
    richtext::FindTableEnd(text, end);
    return end;
}

SIZE MarkupRenderer::LayoutTable(std::string_view table, const RECT& rect) {
    RendererTableHost host(*this);
    return richtext::LayoutTable(host, table, rect);
}

bool RendererTableHost::Measuring() const { return renderer_.pass_.measuring != 0; }

std::vector<TableLayout>& RendererTableHost::TableRecords() { return renderer_.tableRecords_; }

int& RendererTableHost::TableCounter() { return renderer_.pass_.tableCounter; }

TextStyle& RendererTableHost::CurrentStyle() { return renderer_.pass_.style; }

bool RendererTableHost::OpenCloseScope(bool closing) { return renderer_.OpenCloseScope(closing); }

// The rule changes the same style object that CurrentStyle() hands out, so a reference taken
// earlier sees the result.
void RendererTableHost::ApplyStyleRule(std::string_view selector) {
    renderer_.ApplyStyleRule(selector, renderer_.pass_.style);
}

StyleContext RendererTableHost::AttributeContext() const { return renderer_.CurrentStyleContext(); }

void RendererTableHost::SelectStyleFont() { renderer_.SelectStyleFont(); }

SIZE RendererTableHost::RenderFlow(std::string_view markup, const RECT& box) {
    return renderer_.RenderFlow(markup, box);
}

void RendererTableHost::HideContent(bool hidden) {
    renderer_.pass_.hiddenContent += hidden ? 1 : -1;
}

// Fills, borders and pictures belong to the table, not to a line of text: a
// table after the last stored line (or one with no line of its own) is painted
// all the same.
void RendererTableHost::FillBackground(int effect, const RECT& rect, COLORREF colour1,
                                       COLORREF colour2, COLORREF colour3) {
    if (Measuring() || renderer_.pass_.hiddenContent > 0) return;
    renderer_.effects_.FillBackground(renderer_.pass_.dc, effect, rect, colour1, colour2, colour3,
                                      kTableFillNoise, kTableFillTint);
}

void RendererTableHost::DrawRectBorder(const RECT& rect, COLORREF light, COLORREF dark, int style,
                                       int width) {
    if (Measuring() || renderer_.pass_.hiddenContent > 0) return;
    renderer_.effects_.DrawRectBorder(renderer_.pass_.dc, rect, light, dark, style, width);
}

void RendererTableHost::DrawBackgroundImage(int x, int y, int width, int height,
                                            std::string_view image) {
    if (Measuring() || renderer_.pass_.hiddenContent > 0) return;
    renderer_.DrawBackgroundImage(renderer_.pass_.dc, x, y, width, height, image);
}

}  // namespace richtext
