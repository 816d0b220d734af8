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

// variant begins: everything outside this block is richtext/renderer/layout_font.cpp
// line for line (the CTest entry bench_variant_fonts_kept_source checks it).
//
// Not the program's code: the renderer's font handling WITHOUT the rule that
// every scoped tag builds its font afresh (create, select, read the metrics).
// Here a font once made is kept with its metrics for as long as the process
// runs, and a tag that leaves the font as it was selects nothing. The layout
// and the drawing stay the same; the bench prints a checksum of the pixels to
// show it.
namespace {

struct KeptFont {
    LOGFONTA logFont;
    HFONT font;
    TEXTMETRICA metrics;
};

// A header needs a handful of fonts: a list searched in order is enough.
std::vector<KeptFont>& KeptFonts() {
    static std::vector<KeptFont> fonts;
    return fonts;
}

// The font this pass has selected into its device context; it means nothing
// before the pass has selected one (its entry font is not yet known).
HFONT selectedFont = nullptr;

}  // namespace

void MarkupRenderer::SelectStyleFont() {
    HDC dc = pass_.dc;
    const LOGFONTA wanted = FontOf(pass_.style);
    auto kept = std::find_if(KeptFonts().begin(), KeptFonts().end(), [&](const KeptFont& font) {
        return std::memcmp(&font.logFont, &wanted, sizeof wanted) == 0;
    });
    if (kept == KeptFonts().end()) {
        KeptFont font{wanted, CreateFontIndirectA(&wanted), {}};
        HGDIOBJ previous = SelectObject(dc, font.font);
        if (!GetTextMetricsA(dc, &font.metrics)) font.metrics = TEXTMETRICA{};
        SelectObject(dc, previous);
        KeptFonts().push_back(font);
        kept = KeptFonts().end() - 1;
    }
    pass_.logFont = wanted;
    if (kept->font && (pass_.entryFont == nullptr || kept->font != selectedFont)) {
        HGDIOBJ previous = SelectObject(dc, kept->font);
        if (pass_.entryFont == nullptr) pass_.entryFont = previous;
        selectedFont = kept->font;
    }
    pass_.textMetric = kept->metrics;
    SetBkMode(dc, pass_.style.backMode);
    SetTextColor(dc, pass_.style.textColor);
    SetBkColor(dc, pass_.style.backColor);
}
// variant ends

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
