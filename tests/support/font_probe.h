#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace layout_testing {

// A font made the way the renderer makes its fonts, measured on a device
// context: the source of every expected width and height in these tests. The
// font is selected only while it is measured, so probes can live side by side.
class FontProbe {
public:
    FontProbe(HDC dc, const std::string& face, int height, int weight = FW_NORMAL,
              bool italic = false);
    ~FontProbe();
    FontProbe(const FontProbe&) = delete;
    FontProbe& operator=(const FontProbe&) = delete;

    SIZE Extent(std::string_view text) const;
    int Width(std::string_view text) const { return Extent(text).cx; }
    const TEXTMETRICA& Metrics() const { return metrics_; }
    int Ascent() const { return metrics_.tmAscent; }
    int Height() const { return metrics_.tmHeight; }
    // The height of a line of text in this font alone: ascent + 4 + descent.
    int LineHeight(std::string_view text = "x") const;

private:
    HDC dc_;
    HFONT font_;
    TEXTMETRICA metrics_{};
};

// Pixels of a size in points on this device context, as the style rules count them.
int PointsToPixels(HDC dc, int points);

}  // namespace layout_testing
