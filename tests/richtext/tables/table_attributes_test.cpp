/*
 * Checks how the attribute text of a table or cell tag turns into style fields and spans, and how
 * a fill effect is read from a keyword or a number. The main test is driven by a list of cases: it
 * parses into one style, edits a copy of the inherited style by hand, and compares the two field
 * by field. The others vary the context handed to the parser, once its dpi and once its enabled
 * flag, because that context decides how lengths and colours come out. FakeTableHost serves here
 * just to supply that context; no table is laid out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fake_table_host.h"
#include "richtext/tables/table_attributes.h"

namespace {

using richtext::ParseFillEffect;
using richtext::ParseTableAttributes;
using richtext::TextStyle;

// One parse and its expected outcome. The function in before prepares the style that goes into the
// parser; after is applied to a copy of that same style, so it has to name every checked field the
// text changes. The spans stand apart because the parser returns them instead of storing them in
// the style; 1 means that none was given.
struct AttributeCase {
    const char* name;
    const char* attributes;
    // Chooses between the rules for a table tag and those for a cell: border=3 stays 3 on a table
    // but becomes 1 on a cell, and padding, spacing and a background image are taken from a table
    // alone.
    bool isTable;
    std::function<void(TextStyle&)> before;  // the style inherited from outside
    std::function<void(TextStyle&)> after;   // what the attributes must change
    int colSpan;
    int rowSpan;
};

// Stands for "default style" when used as before and for "no field may change" when used as after.
void Nothing(TextStyle&) {}

TEST(TableAttributes, EachAttributeChangesItsFieldsAndNoOther) {
    // Several cases fix results that are easy to break. Empty text leaves an inherited border
    // alone, yet any attribute, even class=x, narrows a cell's inherited 3 to 1. Keywords match in
    // lower case, so DASHED and Right change nothing. A colspan of -4 counts as 4, and a height of
    // 0x20 is read as hexadecimal 32. With an unknown bordercolor the light colour keeps its value
    // and the dark one takes that same value, 0x123456 in the case here.
    const AttributeCase cases[] = {
        {"empty text keeps even an inherited wide dashed border", "", false,
         [](TextStyle& s) { s.borderStyle = 2, s.borderWidth = 3; }, Nothing, 1, 1},
        {"border 1", "border=1", true, Nothing,
         [](TextStyle& s) { s.borderStyle = 1, s.borderWidth = 1; }, 1, 1},
        {"border 3 on a table", "border=3", true, Nothing,
         [](TextStyle& s) { s.borderStyle = 1, s.borderWidth = 3; }, 1, 1},
        {"border 3 on a cell", "border=3", false, Nothing,
         [](TextStyle& s) { s.borderStyle = 1, s.borderWidth = 1; }, 1, 1},
        {"border 0 clears the style", "border=0", true,
         [](TextStyle& s) { s.borderStyle = 2, s.borderWidth = 1; },
         [](TextStyle& s) { s.borderStyle = 0, s.borderWidth = 0; }, 1, 1},
        {"dashed is one pixel wide", "border=3 borderstyle=dashed", true, Nothing,
         [](TextStyle& s) { s.borderStyle = 2, s.borderWidth = 1; }, 1, 1},
        {"dotted alone", "borderstyle=dotted", true, Nothing,
         [](TextStyle& s) { s.borderStyle = 3, s.borderWidth = 1; }, 1, 1},
        {"double", "borderstyle=double border=5", true, Nothing,
         [](TextStyle& s) { s.borderStyle = 6, s.borderWidth = 1; }, 1, 1},
        {"keyword in capitals", "borderstyle=DASHED", true, Nothing, Nothing, 1, 1},
        {"any attribute narrows an inherited cell border", "class=x", false,
         [](TextStyle& s) { s.borderStyle = 1, s.borderWidth = 3; },
         [](TextStyle& s) { s.borderWidth = 1; }, 1, 1},
        {"spans", "colspan=2 rowspan='3'", false, Nothing, Nothing, 2, 3},
        {"signed span", "colspan=-4", false, Nothing, Nothing, 4, 1},
        {"padding and spacing of a table", "cellpadding=5 cellspacing=\"4\"", true, Nothing,
         [](TextStyle& s) { s.cellPadding = 5, s.cellSpacing = 4; }, 1, 1},
        {"padding and spacing belong to the table", "cellpadding=5 cellspacing=4", false, Nothing,
         Nothing, 1, 1},
        {"background image", "background=paper.bmp", true, Nothing,
         [](TextStyle& s) { s.backImage = "paper.bmp"; }, 1, 1},
        {"a cell has no background image", "background=paper.bmp", false, Nothing, Nothing, 1, 1},
        {"bgcolor fills solid", "bgcolor=#ff8000", false, Nothing,
         [](TextStyle& s) { s.backColor = 0x0080FF, s.backEffect = 0; }, 1, 1},
        {"bgcolor keeps a chosen effect", "bgcolor=red", false,
         [](TextStyle& s) { s.backEffect = 3; }, [](TextStyle& s) { s.backColor = 0x0000FF; }, 1,
         1},
        {"fill colours and effect", "bgmidcolor=#010203 bgendcolor=#040506 bgeffect=metal", true,
         Nothing,
         [](TextStyle& s) {
             // A COLORREF holds red in its lowest byte, so the text #010203 becomes 0x030201. The
             // effect 15 is the number of the keyword metal.
             s.backMidColor = 0x030201, s.backEndColor = 0x060504, s.backEffect = 15;
         },
         1, 1},
        {"effect by number", "bgeffect=9", false, Nothing, [](TextStyle& s) { s.backEffect = 9; },
         1, 1},
        {"bordercolor sets both", "bordercolor=#00ff00", true, Nothing,
         [](TextStyle& s) { s.borderLightColor = s.borderDarkColor = 0x00FF00; }, 1, 1},
        {"light and dark", "bordercolorlight=blue bordercolordark=#ff0000", true, Nothing,
         [](TextStyle& s) { s.borderLightColor = 0xFF0000, s.borderDarkColor = 0x0000FF; }, 1, 1},
        {"unknown colour keeps the old one", "bordercolor=nocolour", true,
         [](TextStyle& s) { s.borderLightColor = 0x123456, s.borderDarkColor = 0x654321; },
         [](TextStyle& s) { s.borderDarkColor = 0x123456; }, 1, 1},
        {"alignment", "align=center valign=bottom", true, Nothing,
         [](TextStyle& s) { s.align = 1, s.verticalAlign = 2; }, 1, 1},
        {"alignment in capitals", "align=Right", true, Nothing, Nothing, 1, 1},
        {"percentages of no size", "width=50% height=30%", false, Nothing, Nothing, 1, 1},
        {"sizes", "width=40 height=0x20", false, Nothing,
         [](TextStyle& s) { s.width = 40, s.height = 32; }, 1, 1},
        {"later attribute wins", "colspan=2 colspan=5", false, Nothing, Nothing, 5, 1},
    };
    tables_test::FakeTableHost host;
    for (const AttributeCase& c : cases) {
        // A fresh style for every case keeps one case's changes out of the next; the host can be
        // shared because parsing takes no more from it than the context.
        TextStyle style;
        c.before(style);
        // The copy is taken after before has run and ahead of the parse. A field that the parser
        // changes without after naming it therefore shows up as a difference below.
        TextStyle expected = style;
        c.after(expected);
        const richtext::TableSpans spans =
            ParseTableAttributes(c.attributes, style, c.isTable, host.AttributeContext());
        // Each check carries the case's name, since one loop runs them all and the line number
        // alone would not tell which text failed.
        EXPECT_EQ(spans.colSpan, c.colSpan) << c.name;
        EXPECT_EQ(spans.rowSpan, c.rowSpan) << c.name;
        EXPECT_EQ(style.borderStyle, expected.borderStyle) << c.name;
        EXPECT_EQ(style.borderWidth, expected.borderWidth) << c.name;
        EXPECT_EQ(style.borderLightColor, expected.borderLightColor) << c.name;
        EXPECT_EQ(style.borderDarkColor, expected.borderDarkColor) << c.name;
        EXPECT_EQ(style.backColor, expected.backColor) << c.name;
        EXPECT_EQ(style.backMidColor, expected.backMidColor) << c.name;
        EXPECT_EQ(style.backEndColor, expected.backEndColor) << c.name;
        EXPECT_EQ(style.backEffect, expected.backEffect) << c.name;
        EXPECT_EQ(style.backImage, expected.backImage) << c.name;
        EXPECT_EQ(style.cellPadding, expected.cellPadding) << c.name;
        EXPECT_EQ(style.cellSpacing, expected.cellSpacing) << c.name;
        EXPECT_EQ(style.align, expected.align) << c.name;
        EXPECT_EQ(style.verticalAlign, expected.verticalAlign) << c.name;
        EXPECT_EQ(style.width, expected.width) << c.name;
        EXPECT_EQ(style.height, expected.height) << c.name;
    }
}

// At a window's scale the pixel sizes grow with it; spans and a fill effect's
// number stay what they count.
TEST(TableAttributes, PixelSizesFollowTheWindowsScaleAndCountsStay) {
    tables_test::FakeTableHost host;
    for (int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        richtext::StyleContext context = host.AttributeContext();
        // The context is a copy returned by value, so raising its dpi affects this round and
        // leaves the host as it was.
        context.lengths.dpi = dpi;
        TextStyle style;
        const richtext::TableSpans spans = ParseTableAttributes(
            "width=100 height=20 border=3 cellpadding=5 cellspacing=4 colspan=2 rowspan=3 "
            "bgeffect=9",
            style, true, context);
        // Whole-number division gives 1 at 96 and 2 at 192, so border=3 is expected as 3 and then
        // as 6 pixels.
        const int scale = dpi / 96;
        EXPECT_EQ(style.width, 100 * scale);
        EXPECT_EQ(style.height, 20 * scale);
        EXPECT_EQ(style.borderWidth, 3 * scale);
        EXPECT_EQ(style.cellPadding, 5 * scale);
        EXPECT_EQ(style.cellSpacing, 4 * scale);
        EXPECT_EQ(spans.colSpan, 2);
        EXPECT_EQ(spans.rowSpan, 3);
        EXPECT_EQ(style.backEffect, 9);
    }
}

TEST(TableAttributes, DisabledRendererShowsTheDisabledBorderAndNoFill) {
    tables_test::FakeTableHost host;
    host.enabled = 0;
    TextStyle style;
    // Both border sides are given different colours on purpose: neither may get through, and both
    // have to end as the one disabled colour.
    ParseTableAttributes("bordercolorlight=red bordercolordark=#00ff00 bgcolor=blue bgeffect=2",
                         style, true, host.AttributeContext());
    EXPECT_EQ(style.borderLightColor, host.disabledColor);
    EXPECT_EQ(style.borderDarkColor, host.disabledColor);
    // The background is compared with a newly made style, which shows that bgcolor left no trace;
    // the effect likewise stays at -1, the number of transparent.
    EXPECT_EQ(style.backColor, TextStyle{}.backColor);
    EXPECT_EQ(style.backEffect, -1);
    // The shorthand for both sides takes another path than the two separate attributes, so it is
    // tried as well, on the style already parsed.
    ParseTableAttributes("bordercolor=red", style, true, host.AttributeContext());
    EXPECT_EQ(style.borderDarkColor, host.disabledColor);
}

TEST(TableAttributes, FillEffectsByKeywordOrNumber) {
    // The order matters: a keyword's effect number is its place in this list less one, so
    // transparent is -1, solid is 0 and metal, at place 16, is 15.
    const char* keywords[] = {"transparent", "solid",      "hgradient",  "vgradient", "hcgradient",
                              "vcgradient",  "3hgradient", "3vgradient", "noise",     "diagshade",
                              "hshade",      "vshade",     "hbump",      "vbump",     "softbump",
                              "hardbump",    "metal"};
    tables_test::FakeTableHost host;
    const richtext::LengthContext lengths = host.AttributeContext().lengths;
    for (int i = 0; i < static_cast<int>(std::size(keywords)); ++i) {
        // The fallback 99 lies outside the expected range of -1 to 15, so a keyword answered with
        // the fallback cannot pass by chance.
        EXPECT_EQ(ParseFillEffect(keywords[i], 99, lengths), i - 1) << keywords[i];
    }
    // Empty text is what brings out the fallback. Other text that is no keyword is read as a
    // number, decimal or hexadecimal, and a word without digits gives 0 instead of the fallback 7.
    EXPECT_EQ(ParseFillEffect("", 7, lengths), 7);
    EXPECT_EQ(ParseFillEffect("12", 7, lengths), 12);
    EXPECT_EQ(ParseFillEffect("0x0b", 7, lengths), 11);
    EXPECT_EQ(ParseFillEffect("Metal", 7, lengths), 0) << "an unknown word reads as a number";
}

}  // namespace
