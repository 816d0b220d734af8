#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "richtext/renderer/markup_renderer.h"
#include "tests/support/canvas.h"
#include "tests/support/font_probe.h"

namespace layout_testing {

using testing_support::Canvas;
using testing_support::Describe;
using testing_support::IsEmpty;
using testing_support::kWhite;

// Face and size of the body text in most tests. The Korean fonts report a break
// character other than the blank under Wine, which makes GDI ignore text
// justification with them; this face justifies as on Windows.
inline const std::string kFace = "DejaVu Sans";
inline constexpr int kBodySize = 20;

// A renderer with a known body font and a white canvas to measure and draw on.
class LayoutTest : public ::testing::Test {
protected:
    LayoutTest() : canvas(900, 600) {
        renderer.SetStyleRule("body", "font-size: " + std::to_string(kBodySize) +
                                          "px; font-family: " + kFace + "; color: black");
    }

    SIZE Measure(const std::string& markup) {
        SIZE size{-1, -1};
        renderer.Measure(canvas.Dc(), markup.c_str(), size);
        return size;
    }

    // Measures, then draws at (x, y) into a rectangle of the measured size.
    RECT MeasureAndDraw(const std::string& markup, int x = 0, int y = 0) {
        SIZE size = Measure(markup);
        RECT rect{x, y, x + size.cx, y + size.cy};
        renderer.Draw(canvas.Dc(), rect);
        return rect;
    }

    const std::vector<richtext::LineRecord>& Lines() const { return renderer.LineRecords(); }

    Canvas canvas;
    richtext::MarkupRenderer renderer;
};

}  // namespace layout_testing
