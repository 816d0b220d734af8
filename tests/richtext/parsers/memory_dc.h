#pragma once

#include <windows.h>

#include "richtext/styles/style_values.h"

namespace richtext_test {

// A memory device context with a font of the given height selected into it, as a
// pass of the renderer has one. Expectations are computed from what this context
// itself reports.
class MemoryDc {
public:
    explicit MemoryDc(int fontHeight) : dc_(CreateCompatibleDC(nullptr)) {
        font_ = CreateFontA(fontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                            "Tahoma");
        if (dc_ && font_) oldFont_ = SelectObject(dc_, font_);
    }
    ~MemoryDc() {
        if (oldFont_) SelectObject(dc_, oldFont_);
        if (font_) DeleteObject(font_);
        if (dc_) DeleteDC(dc_);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;

    bool Ready() const { return dc_ && font_ && oldFont_; }
    HDC Get() const { return dc_; }

    int Dpi() const { return GetDeviceCaps(dc_, LOGPIXELSY); }

    TEXTMETRICA Metrics() const {
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc_, &metrics);
        return metrics;
    }

    int HeightOfX() const {
        SIZE size{};
        GetTextExtentPoint32A(dc_, "x", 1, &size);
        return size.cy;
    }

    // What the renderer hands the value parsers during a pass on this context.
    richtext::LengthContext Lengths() const { return {dc_, Metrics().tmHeight}; }

private:
    HDC dc_;
    HFONT font_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
};

}  // namespace richtext_test
