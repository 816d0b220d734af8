#pragma once

#include <windows.h>

#include "richtext/styles/style_values.h"
#include "tests/support/canvas.h"
#include "win/unique_handle.h"

namespace richtext_test {

// A memory device context with a font of the given height selected into it, as a
// pass of the renderer has one. Expectations are computed from what this context
// itself reports.
class MemoryDc {
public:
    explicit MemoryDc(int fontHeight)
        : canvas_(1, 1),
          font_(CreateFontA(fontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                            "Tahoma")) {
        if (canvas_.Valid() && font_) oldFont_ = SelectObject(canvas_.Dc(), font_.Get());
    }
    ~MemoryDc() {
        if (oldFont_) SelectObject(canvas_.Dc(), oldFont_);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;

    bool Ready() const { return canvas_.Valid() && font_ && oldFont_; }
    HDC Get() const { return canvas_.Dc(); }

    int Dpi() const { return GetDeviceCaps(Get(), LOGPIXELSY); }

    TEXTMETRICA Metrics() const {
        TEXTMETRICA metrics{};
        GetTextMetricsA(Get(), &metrics);
        return metrics;
    }

    int HeightOfX() const {
        SIZE size{};
        GetTextExtentPoint32A(Get(), "x", 1, &size);
        return size.cy;
    }

    // What the renderer hands the value parsers during a pass on this context.
    richtext::LengthContext Lengths() const { return {Get(), Metrics().tmHeight}; }

private:
    testing_support::Canvas canvas_;
    win::UniqueGdiObject font_;
    HGDIOBJ oldFont_ = nullptr;
};

}  // namespace richtext_test
