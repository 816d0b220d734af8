/*
 * Runs one table's markup through the layout and keeps what the layout asks for in plain vectors
 * that a test can read. MeasureTable empties the record list and lets the layout fill it;
 * DrawTable keeps that list and walks the same markup again, so a measure of the same text has to
 * come first. In both passes the layout calls back into the scope, rule and flow functions here,
 * which share the current style and its stack. The drawing results stay until the next DrawTable.
 */
#include "fake_table_host.h"

#include <cstdio>

#include "richtext/markup/scanner.h"

namespace tables_test {

FakeTableHost::FakeTableHost() : dc(CreateCompatibleDC(nullptr)) {
    // Only the rules a test sets take part.
    sheet.LoadStyleSheet("");
}

FakeTableHost::~FakeTableHost() { DeleteDC(dc); }

SIZE FakeTableHost::MeasureTable(std::string_view table) {
    measuring = true;
    records.clear();
    counter = -1;
    styleStack.clear();
    richtext::ResetStyle(style);
    return richtext::LayoutTable(*this, table, RECT{0, 0, 0, 0});
}

SIZE FakeTableHost::DrawTable(std::string_view table, const RECT& rect) {
    measuring = false;
    // The records are left as they are: restarting the counter at -1 lets this pass meet them
    // again in the order in which measuring made them.
    counter = -1;
    styleStack.clear();
    richtext::ResetStyle(style);
    flows.clear();
    fills.clear();
    borders.clear();
    images.clear();
    flowStyles.clear();
    return richtext::LayoutTable(*this, table, rect);
}

bool FakeTableHost::OpenCloseScope(bool closing) {
    if (!closing) {
        styleStack.push_back(style);
        return true;
    }
    // A closing tag counts when its name equals the one saved on top of the stack. The saved copy
    // then replaces the whole style, which undoes every rule and attribute applied since the
    // opening tag.
    const bool matches = !styleStack.empty() && styleStack.back().tagName == style.tagName;
    if (matches) {
        style = styleStack.back();
        styleStack.pop_back();
    }
    // The restored copy still carries the name it was pushed with, so the name is cleared after a
    // match too.
    style.tagName.clear();
    return matches;
}

void FakeTableHost::ApplyStyleRule(std::string_view selector) {
    sheet.ApplyStyleRule(selector, style, AttributeContext());
}

richtext::StyleContext FakeTableHost::AttributeContext() const {
    return richtext::StyleContext{richtext::ColourLook{colours, enabled, disabledColor},
                                  richtext::LengthContext{dc, 16}};
}

SIZE FakeTableHost::RenderFlow(std::string_view markup, const RECT& box) {
    std::string plain;
    std::size_t pos = 0;
    while (pos < markup.size()) {
        const std::size_t before = pos;
        plain += richtext::NextTextRun(markup, pos).text;
        // A run that does not move the position forward would otherwise repeat for ever.
        if (pos <= before) break;
    }
    SIZE size{0, 0};
    long width = 0, height = 0;
    // Both numbers must be read: "10x5" gives 10 by 5, while "1" or "abc" leaves 0 by 0.
    if (std::sscanf(plain.c_str(), " %ldx%ld", &width, &height) == 2) size = SIZE{width, height};
    if (!measuring) {
        flows.push_back({plain, box, hiddenDepth > 0});
        flowStyles.push_back(style);
    }
    return size;
}

void FakeTableHost::FillBackground(int effect, const RECT& rect, COLORREF colour1, COLORREF colour2,
                                   COLORREF colour3) {
    if (hiddenDepth > 0) return;
    fills.push_back({effect, rect, colour1, colour2, colour3});
}

void FakeTableHost::DrawRectBorder(const RECT& rect, COLORREF light, COLORREF dark, int lineStyle,
                                   int width) {
    if (hiddenDepth > 0) return;
    borders.push_back({rect, light, dark, lineStyle, width});
}

void FakeTableHost::DrawBackgroundImage(int x, int y, int width, int height, std::string_view) {
    if (hiddenDepth > 0) return;
    images.push_back(RECT{x, y, x + width, y + height});
}

std::string ToString(const RECT& rect) {
    // Four 32-bit values of up to 11 characters, the punctuation and the terminator need at most
    // 50 bytes.
    char text[96];
    std::snprintf(text, sizeof text, "(%ld,%ld,%ld,%ld)", rect.left, rect.top, rect.right,
                  rect.bottom);
    return text;
}

}  // namespace tables_test
