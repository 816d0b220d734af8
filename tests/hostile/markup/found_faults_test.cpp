// The faults the generated documents found, each cut down to the markup or the
// call that shows it. The slow ones would take minutes or hours before their
// mend; the checks say what the mended code must still draw.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "richtext/effects/bitmap_effects.h"
#include "richtext/tables/table_scan.h"
#include "tests/support/layout_fixture.h"

namespace hostile_markup {
namespace {

using layout_testing::FontProbe;
using layout_testing::kBodySize;
using layout_testing::kFace;
using testing_support::Canvas;

using FoundFaults = layout_testing::LayoutTest;

TEST_F(FoundFaults, AnEmptyTextLeavesNoLinkToClick) {
    const SIZE size = Measure("<a href=\"x\">link</a>");
    renderer.Draw(canvas.Dc(), RECT{0, 0, size.cx, size.cy});
    const POINT inside{size.cx / 2, size.cy / 2};
    ASSERT_GE(renderer.HitTest(inside), 0);

    for (const char* empty : {"", "\r", static_cast<const char*>(nullptr)}) {
        Measure("<a href=\"x\">link</a>");
        renderer.Draw(canvas.Dc(), RECT{0, 0, size.cx, size.cy});
        SIZE none{-1, -1};
        renderer.Measure(canvas.Dc(), empty, none);
        EXPECT_EQ(none.cx, 0);
        EXPECT_TRUE(renderer.HotAreas().empty());
        EXPECT_EQ(renderer.HitTest(inside), -1);
        EXPECT_FALSE(renderer.MouseMove(inside)) << "no hand over a link no longer shown";
    }
}

TEST_F(FoundFaults, ABoxOfNegativeWidthWrapsNothing) {
    // A table cell inset by more than its size gets such a box; before, every
    // character took a line of its own.
    renderer.SetMaxWidth(300);
    Measure("<a href=\"x\">two words</a>");
    renderer.Draw(canvas.Dc(), RECT{100, 0, 50, 40});
    ASSERT_EQ(renderer.HotAreas().size(), 1u);
    const RECT area = renderer.HotAreas()[0].rect;
    const FontProbe body(canvas.Dc(), kFace, kBodySize);
    EXPECT_EQ(area.right - area.left, body.Width("two words"));
}

TEST_F(FoundFaults, ALongWordInANarrowBoxIsCutWhereItStopsFitting) {
    // Every line meets the rest of the word; its width is measured only as far
    // as it must be, and the cuts stay where measuring all of it puts them.
    const FontProbe body(canvas.Dc(), kFace, kBodySize);
    for (int maxWidth : {1, 7, 60, 333}) {
        for (int length : {70, 300, 3000}) {
            renderer.SetMaxWidth(maxWidth);
            Measure(std::string(length, 'm'));
            int perLine = 1;
            while (body.Width(std::string(perLine + 1, 'm')) <= maxWidth) ++perLine;
            const int lines = (length + perLine - 1) / perLine;
            ASSERT_EQ(static_cast<int>(Lines().size()), lines) << maxWidth << ", " << length;
            EXPECT_EQ(Lines()[0].lineWidth, body.Width(std::string(perLine, 'm')));
            EXPECT_EQ(Lines().back().lineWidth,
                      body.Width(std::string(length - (lines - 1) * perLine, 'm')));
        }
    }
}

TEST_F(FoundFaults, ALongRunOfWordsBreaksAfterTheLastWordThatFits) {
    const FontProbe body(canvas.Dc(), kFace, kBodySize);
    std::string run;
    for (int i = 0; i < 400; ++i) run += "word ";
    renderer.SetMaxWidth(200);
    Measure(run);
    std::string line = "word";
    while (body.Width(line + " word") <= 200) line += " word";
    const int perLine = static_cast<int>((line.size() + 1) / 5);
    ASSERT_EQ(static_cast<int>(Lines().size()), (400 + perLine - 1) / perLine);
    for (std::size_t i = 0; i + 1 < Lines().size(); ++i) {
        ASSERT_EQ(Lines()[i].lineWidth, body.Width(line)) << "line " << i;
        ASSERT_EQ(Lines()[i].wrapped, 1);
    }
}

TEST_F(FoundFaults, AThousandColumnsOverAHundredThousandRowsStayWithinTheGridBound) {
    // Every row took a thousand slots, beyond two gigabytes before the program
    // ended; and every row searched the rest of the text for its tags. The
    // grid now ends at its bound, and the first row is still drawn.
    const std::string head =
        "<table border=1 bordercolor=#0000ff><tr><td colspan=1000 "
        "bgcolor=#ff0000 width=60 height=20></td></tr>";
    for (const char* row : {"<tr>", "<tr></tr>", "<tr><td>x</td></tr>"}) {
        std::string markup = head;
        for (int i = 0; i < 100000; ++i) markup += row;
        markup += "</table>After";
        const SIZE size = Measure(markup);
        ASSERT_EQ(renderer.TableRecords().size(), 1u) << row;
        const richtext::TableLayout& record = renderer.TableRecords()[0];
        EXPECT_EQ(record.ColumnCount(), richtext::kMaxTableColumns) << row;
        EXPECT_GE(record.RowCount(), 2) << row;
        EXPECT_LE(1LL * record.RowCount() * record.ColumnCount(), richtext::kMaxTableCells) << row;
        canvas.Fill(testing_support::kWhite);
        renderer.Draw(canvas.Dc(), RECT{0, 0, size.cx, size.cy});
        EXPECT_EQ(canvas.At(1, 1), RGB(0, 0, 255)) << row << ": the first cell's border";
        EXPECT_GT(canvas.Count(RGB(255, 0, 0)), 60 * 20) << row << ": the first cell's fill";
    }
    // The renderer goes on with the next text.
    EXPECT_EQ(Measure("Hello").cy,
              FontProbe(canvas.Dc(), kFace, kBodySize).LineHeight("Hello") + 1);
}

// A constant draw: the noise is the same whichever pixels are worked out.
int QuietDraw() { return 16384; }

TEST(FoundFaultsInFills, APatternShowsTheSamePixelsWhenMostOfItIsOffTheDevice) {
    // A table stretched far wider than its window used to work out its whole
    // pattern, hundreds of millions of pixels.
    const RECT fill{-6000, 5, 4040, 25};
    for (int style = richtext::kFillNoise; style <= richtext::kFillMetal; ++style) {
        Canvas small(40, 30, RGB(1, 2, 3));
        Canvas whole(10100, 30, RGB(1, 2, 3));
        richtext::BitmapEffects effects;
        effects.SetRandomSource(QuietDraw);
        effects.FillBackground(small.Dc(), style, fill, RGB(200, 0, 0), RGB(0, 200, 0),
                               RGB(0, 0, 200), 5, 0);
        EXPECT_EQ(effects.PatternSurface().Width(), 40) << "style " << style;
        EXPECT_EQ(effects.PatternSurface().Height(), 20) << "style " << style;
        SetViewportOrgEx(whole.Dc(), 6000, 0, nullptr);
        effects.FillBackground(whole.Dc(), style, fill, RGB(200, 0, 0), RGB(0, 200, 0),
                               RGB(0, 0, 200), 5, 0);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                ASSERT_EQ(small.At(x, y), whole.At(x + 6000, y))
                    << "style " << style << " at " << x << ", " << y;
            }
        }
    }
}

TEST(FoundFaultsInFills, TilesFarLargerThanTheDeviceKeepTheirPlaces) {
    // A tile every 7 x 5 pixels over a billion pixels each way used to take
    // that many copies, nearly all of them clipped away.
    Canvas tile(7, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) SetPixel(tile.Dc(), x, y, RGB(30 * x, 40 * y, 9));
    }
    Canvas canvas(40, 30, RGB(1, 2, 3));
    richtext::BitmapEffects effects;
    effects.TileBitmap(canvas.Dc(), -100003, -7, INT_MAX / 2, INT_MAX / 2, tile.Dc(), 0, 0, 7, 5);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(canvas.At(x, y), tile.At((x + 100003) % 7, (y + 7) % 5)) << x << ", " << y;
        }
    }
    // The last column and row are still cut at the rectangle's edges.
    canvas.Fill(RGB(1, 2, 3));
    effects.TileBitmap(canvas.Dc(), -100003, 0, 100003 + 10, 8, tile.Dc(), 0, 0, 7, 5);
    EXPECT_EQ(canvas.At(9, 7), tile.At((9 + 100003) % 7, 2));
    EXPECT_EQ(canvas.At(10, 0), RGB(1, 2, 3));
    EXPECT_EQ(canvas.At(0, 8), RGB(1, 2, 3));
}

TEST(FoundFaultsInLines, ALineMillionsOfPixelsThickIsDrawn) {
    // Such a pen took Wine minutes to outline; the rule or border it draws
    // covers the whole device long before that width.
    Canvas canvas(40, 30, RGB(1, 2, 3));
    richtext::BitmapEffects effects;
    effects.DrawLine(canvas.Dc(), -50, 15, 90, 15, RGB(0, 0, 250), richtext::kLineSolid, 21474836);
    EXPECT_EQ(canvas.Count(RGB(0, 0, 250)), 40 * 30);
    canvas.Fill(RGB(1, 2, 3));
    effects.DrawRectBorder(canvas.Dc(), RECT{-100, -100, 140, 130}, RGB(0, 250, 0), RGB(0, 250, 0),
                           richtext::kLineSolid, 50000000);
    EXPECT_EQ(canvas.Count(RGB(0, 250, 0)), 40 * 30);
}

}  // namespace
}  // namespace hostile_markup
