#include <algorithm>
#include <cstring>

#include "richtext/renderer/markup_renderer.h"

namespace richtext {

namespace {

LOGFONTA FontOf(const TextStyle& style) {
    LOGFONTA font{};
    font.lfHeight = style.fontSize;
    font.lfWeight = style.fontWeight;
    font.lfItalic = static_cast<BYTE>(style.italic != 0);
    font.lfUnderline = static_cast<BYTE>(style.underline != 0);
    font.lfStrikeOut = static_cast<BYTE>(style.strikeOut != 0);
    font.lfCharSet = DEFAULT_CHARSET;
    const std::size_t faceLength =
        std::min(style.fontFace.size(), static_cast<std::size_t>(LF_FACESIZE - 1));
    std::memcpy(font.lfFaceName, style.fontFace.data(), faceLength);
    font.lfFaceName[faceLength] = '\0';
    return font;
}

}  // namespace

void MarkupRenderer::BeginDeviceContext() {
    HDC dc = pass_.dc;
    pass_.entryFont = nullptr;
    pass_.selectedFont = nullptr;
    pass_.wantedFont = nullptr;
    pass_.stateSet = false;
    pass_.justificationSet = false;
    // A justification the caller left would widen every extent measured.
    SetJustification(0, 0);
    pass_.entryBackMode = GetBkMode(dc);
    pass_.entryTextColor = GetTextColor(dc);
    pass_.entryBackColor = GetBkColor(dc);
    // Lengths in the body rule are taken against the font the caller selected.
    if (!GetTextMetricsA(dc, &pass_.textMetric)) pass_.textMetric = TEXTMETRICA{};
    ResetStyle(pass_.style);
    // The default size is in pixels at 96 dots per inch, as markup's are.
    if (dpi_ > 0) pass_.style.fontSize = MulDiv(pass_.style.fontSize, dpi_, 96);
    ApplyStyleRule("body", pass_.style);
    SelectStyleFont();
}

void MarkupRenderer::SelectStyleFont() {
    HDC dc = pass_.dc;
    pass_.logFont = FontOf(pass_.style);
    FontCache::Font& kept = fonts_.Get(pass_.logFont, pass_.selectedFont);
    // A font the system could not build leaves the caller's in place, as it
    // always did; its metrics are then that font's. The font goes into the
    // device context once text is measured or drawn in it (UseStyleFont): a
    // scope that holds only other scopes, as a header's font tag around its
    // bold title does, selects nothing.
    pass_.wantedFont = kept.handle ? kept.handle.Get() : pass_.entryFont;
    if (!kept.handle) {
        UseStyleFont();
        if (!GetTextMetricsA(dc, &pass_.textMetric)) pass_.textMetric = TEXTMETRICA{};
    } else {
        if (!kept.measured) {
            UseStyleFont();
            if (!GetTextMetricsA(dc, &kept.metrics)) kept.metrics = TEXTMETRICA{};
            kept.measured = true;
        }
        pass_.textMetric = kept.metrics;
    }
    // Each call costs a trip to the system: only what differs is set.
    const TextStyle& style = pass_.style;
    if (!pass_.stateSet || pass_.setBackMode != style.backMode) SetBkMode(dc, style.backMode);
    if (!pass_.stateSet || pass_.setTextColor != style.textColor) {
        SetTextColor(dc, style.textColor);
    }
    if (!pass_.stateSet || pass_.setBackColor != style.backColor) SetBkColor(dc, style.backColor);
    pass_.stateSet = true;
    pass_.setBackMode = style.backMode;
    pass_.setTextColor = style.textColor;
    pass_.setBackColor = style.backColor;
}

void MarkupRenderer::UseStyleFont() {
    HGDIOBJ wanted = pass_.wantedFont;
    if (wanted == nullptr || wanted == pass_.selectedFont) return;
    HGDIOBJ previous = SelectObject(pass_.dc, wanted);
    if (pass_.entryFont == nullptr) pass_.entryFont = previous;
    pass_.selectedFont = wanted;
}

void MarkupRenderer::SetJustification(int extra, int breaks) {
    if (pass_.justificationSet && pass_.justificationExtra == extra &&
        pass_.justificationBreaks == breaks) {
        return;
    }
    SetTextJustification(pass_.dc, extra, breaks);
    pass_.justificationSet = true;
    pass_.justificationExtra = extra;
    pass_.justificationBreaks = breaks;
}

void MarkupRenderer::RestoreDeviceContext() {
    HDC dc = pass_.dc;
    // No justification is left behind.
    SetJustification(0, 0);
    if (pass_.entryBackMode != 0) SetBkMode(dc, pass_.entryBackMode);
    if (pass_.entryBackColor != CLR_INVALID) SetBkColor(dc, pass_.entryBackColor);
    if (pass_.entryTextColor != CLR_INVALID) SetTextColor(dc, pass_.entryTextColor);
    if (pass_.entryFont) SelectObject(dc, pass_.entryFont);
    pass_.entryFont = nullptr;
    pass_.selectedFont = nullptr;
    pass_.wantedFont = nullptr;
    pass_.stateSet = false;
    pass_.styleStack.clear();
}

SIZE MarkupRenderer::TextExtent(std::string_view text) const {
    SIZE extent{0, 0};
    if (!text.empty()) {
        GetTextExtentPoint32A(pass_.dc, text.data(), static_cast<int>(text.size()), &extent);
    }
    return extent;
}

void MarkupRenderer::DrawOverline(int x, int y, int width) {
    HDC dc = pass_.dc;
    const int thickness = pass_.style.fontWeight >= 700 ? 2 : 1;
    win::UniqueGdiObject pen(CreatePen(PS_SOLID, thickness, pass_.style.textColor));
    if (!pen) return;
    HGDIOBJ previous = SelectObject(dc, pen.Get());
    MoveToEx(dc, x, y, nullptr);
    LineTo(dc, x + width, y);
    if (previous) SelectObject(dc, previous);
}

}  // namespace richtext
