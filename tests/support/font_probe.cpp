/*
 * Builds a GDI font from a face, height, weight and slant, and measures text with it on the
 * caller's device context. The metrics are read once; extents are measured on each call.
 */
#include "tests/support/font_probe.h"

#include <cstring>

namespace layout_testing {

FontProbe::FontProbe(HDC dc, const std::string& face, int height, int weight, bool italic)
    : dc_(dc) {
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfCharSet = DEFAULT_CHARSET;
    // Copies at most 31 bytes; the zeroed struct supplies the terminator.
    std::strncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    font_ = CreateFontIndirectA(&font);
    HGDIOBJ previous = SelectObject(dc_, font_);
    GetTextMetricsA(dc_, &metrics_);
    SelectObject(dc_, previous);
}

FontProbe::~FontProbe() { DeleteObject(font_); }

SIZE FontProbe::Extent(std::string_view text) const {
    SIZE size{0, 0};
    HGDIOBJ previous = SelectObject(dc_, font_);
    GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc_, previous);
    return size;
}

int FontProbe::LineHeight(std::string_view text) const {
    return metrics_.tmAscent + 4 + (Extent(text).cy - metrics_.tmAscent);
}

// Integer division drops the fraction: 10 points at 96 dpi give 960 / 72 = 13.
int PointsToPixels(HDC dc, int points) { return points * GetDeviceCaps(dc, LOGPIXELSY) / 72; }

}  // namespace layout_testing
