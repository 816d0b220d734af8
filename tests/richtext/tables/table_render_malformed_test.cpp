// Broken table markup through the whole renderer: every pass ends, the records
// stay whole grids, and the drawing stays on the canvas's own memory.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "render_fixture.h"
#include "tests/support/markup_generator.h"
#include "tests/support/table_records_check.h"

namespace tables_test {
namespace {

using testing_support::ExpectSoundRecords;
using testing_support::MarkupGenerator;
using testing_support::NestedTables;
using MalformedRender = TableRenderTest;

// The alias gives these tests a suite name of their own on the shared TableRenderTest fixture. The
// last input has closing tags but no table, so stray tags alone must not upset the records either.
TEST_F(MalformedRender, MissingClosingTagsEnd) {
    const char* texts[] = {
        "<table border=1><tr><td>Hello<td>World</td></tr></table>after",
        "<table border=1><tr><td>one</td><tr><td>two</td></table>after",
        "<table border=1><tr><td>open",
        "a<table><tr><td><table border=1><tr><td>inner",
        "<table><tr><td><table><tr><td>x</td></tr></td></tr><tr><td>y</td></tr></table>z",
        "<table><tr>",
        "<table><tr><td",
        "<table",
        "<table></tr></td><td></td><tr></td></table>",
        "</table></tr></td>text",
    };
    for (const char* text : texts) {
        canvas.Fill(kWhite);
        MeasureAndDraw(text, 5, 5);
        ExpectSoundRecords(renderer.TableRecords(), text);
    }
}

TEST_F(MalformedRender, AnOpenTableTakesTheRestOfTheText) {
    const std::string closed = "<table border=1><tr><td>Hello</td></tr></table>";
    const std::string open = "<table border=1><tr><td>Hello</td></tr>";
    // The two texts differ only in the final closing tag, so the closed one supplies the expected
    // size and no font metrics are needed. A leftover tag shown as text would add a line to cy.
    const SIZE closedSize = Measure(closed);
    const SIZE openSize = Measure(open);
    EXPECT_EQ(openSize.cx, closedSize.cx);
    EXPECT_EQ(openSize.cy, closedSize.cy) << "no tail of the table shows as text below it";
}

// In the first text the span covers column 0 of the second row, which leaves d without a slot; in
// the second, c starts at column 1 of two and can keep one column of its five. Only the soundness
// of the records is checked here, not the sizes.
TEST_F(MalformedRender, SpansPastTheGridAndColspanZero) {
    const char* texts[] = {
        "<table border=1><tr><td rowspan=9>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>",
        "<table border=1><tr><td rowspan=2>a</td><td>b</td></tr><tr><td colspan=5>c</td></tr>",
        "<table border=1><tr><td colspan=0>a</td><td>b</td></tr></table>",
        "<table border=1><tr><td colspan=0 rowspan=0>a</td></tr></table>",
        "<table border=1><tr><td colspan=99999999 bgcolor=red>a</td></tr><tr><td>b</td></tr>",
    };
    for (const char* text : texts) {
        canvas.Fill(kWhite);
        MeasureAndDraw(text, 5, 5);
        ExpectSoundRecords(renderer.TableRecords(), text);
    }
}

TEST_F(MalformedRender, HundredNestedTables) {
    for (bool closed : {true, false}) {
        // Without a fresh canvas the black pixels of the closed form would satisfy the count for
        // the open one.
        canvas.Fill(kWhite);
        const std::string text = NestedTables(100, "deep", closed);
        const RECT rect = MeasureAndDraw(text, 0, 0);
        ASSERT_EQ(renderer.TableRecords().size(), 100u) << closed;
        ExpectSoundRecords(renderer.TableRecords(), "nested");
        // The final 1 in the expected width is the pixel by which a measured size exceeds the
        // table itself.
        FontProbe body = Body();
        // Each level pads its cell by 2 on both sides.
        EXPECT_EQ(rect.right - rect.left, body.Width("deep") + 4 * 100 + 1) << closed;
        EXPECT_GT(canvas.Count(kBlack), 0) << "the innermost text is drawn";
    }
}

TEST_F(MalformedRender, RandomMarkupEndsAndStaysInsideTheGrid) {
    // Words on both sides make the table start and end in the middle of a text. The seed is fixed,
    // so a failing text comes up again.
    MarkupGenerator generator(7031);
    for (int i = 0; i < 400; ++i) {
        const std::string text = "lead " + generator.RandomTable() + " tail";
        MeasureAndDraw(text, 3, 3);
        ExpectSoundRecords(renderer.TableRecords(), text);
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace tables_test
