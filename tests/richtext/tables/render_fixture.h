#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "richtext/tables/table_records.h"
#include "tests/support/layout_fixture.h"

namespace tables_test {

using layout_testing::FontProbe;
using layout_testing::kBodySize;
using layout_testing::kFace;
using testing_support::Canvas;
using testing_support::kWhite;

inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
inline constexpr COLORREF kGreen = RGB(0, 255, 0);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);

// The renderer with the layout tests' body font, measuring and drawing tables
// on a white canvas; expected sizes come from FontProbe on the same canvas.
class TableRenderTest : public layout_testing::LayoutTest {
protected:
    const richtext::TableLayout& Record(std::size_t index = 0) const {
        return renderer.TableRecords().at(index);
    }
    const richtext::TableCell& Slot(int row, int column, std::size_t table = 0) const {
        return Record(table).rows.at(row).at(column);
    }
    FontProbe Body() const { return FontProbe(canvas.Dc(), kFace, kBodySize); }

    // Measures, then draws at (x, y) into a rectangle exactly as wide and high
    // as the text's layout (the measured size less its added pixel), so that no
    // flexible column is stretched.
    RECT DrawExact(const std::string& markup, int x, int y) {
        const SIZE size = Measure(markup);
        const RECT rect{x, y, x + size.cx - 1, y + size.cy - 1};
        renderer.Draw(canvas.Dc(), rect);
        return rect;
    }
};

// Sum of widths or heights from..from + count - 1.
int Sum(const std::vector<int>& values, int from, int count);

}  // namespace tables_test
