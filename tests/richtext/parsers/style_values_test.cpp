// The value readers of style declarations and markup attributes: keywords,
// numbers, lengths against a real device context, and text decoration.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "richtext/styles/style_values.h"
#include "tests/richtext/parsers/memory_dc.h"

using namespace richtext;
using richtext_test::MemoryDc;

namespace {

// One row of a keyword table: the text to read, the value in force before it, and the value the
// parser must answer. A row proves that a keyword is recognised only when current and expected
// differ; when they are equal it shows that the text leaves the value alone.
struct KeywordCase {
    std::string text;
    int current;
    int expected;
};

// Runs a table through a parser taking (text, current). It is a template so that plain functions
// and capturing lambdas both fit. EXPECT rather than ASSERT lets the remaining rows run after a
// mismatch, and the parser name only labels the message.
template <typename Parse>
void ExpectKeywords(const char* parser, Parse parse, const std::vector<KeywordCase>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(parse(c.text, c.current), c.expected)
            << parser << "(\"" << c.text << "\", " << c.current << ")";
    }
}

}  // namespace

TEST(StyleValues, FontStyleKeywords) {
    // An empty text counts as normal and answers 0, while an unknown word keeps the current value:
    // "bold" with 1 stays 1. Matching is exact, so capitals or a leading blank make the word
    // unknown.
    ExpectKeywords("ParseFontStyle", ParseFontStyle,
                   {{"normal", 1, 0},
                    {"", 1, 0},
                    {"italic", 0, 1},
                    {"oblique", 0, 1},
                    {"bold", 1, 1},
                    {"Italic", 0, 0},
                    {"ITALIC", 0, 0},
                    {" italic", 0, 0}});
}

// The weight parser gets no current value, so a text it can't read answers 0 instead of keeping
// the old weight.
TEST(StyleValues, FontWeightKeywordsAndNumbers) {
    struct Case {
        std::string text;
        int expected;
    };
    // Texts that are no exact keyword are read as a leading integer: "12abc" gives 12, "1.5" gives
    // 1, and "bold " with its trailing blank gives 0. Leading blanks are skipped but a tab is not,
    // the sign is kept, and numbers past the int range stop at INT_MAX or INT_MIN.
    const std::vector<Case> cases = {
        {"normal", 400},
        {"", 400},
        {"bold", 700},
        {"bolder", 900},
        {"lighter", 100},
        {"600", 600},
        {" 600", 600},
        {"+300", 300},
        {"-5", -5},
        {"1.5", 1},
        {"12abc", 12},
        {"abc", 0},
        {"bold ", 0},
        {"Bold", 0},
        {"BOLD", 0},
        {"\xB1\xBD", 0},
        {"\t600", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseFontWeight(c.text), c.expected) << "\"" << c.text << "\"";
    }
}

TEST(StyleValues, AlignKeywords) {
    // "middle" belongs to vertical alignment only, so here it is an unknown word and the current 2
    // stays.
    ExpectKeywords("ParseAlign", ParseAlign,
                   {{"left", 2, 0},
                    {"", 2, 0},
                    {"center", 0, 1},
                    {"right", 0, 2},
                    {"justify", 1, 1},
                    {"CENTER", 2, 2},
                    {"Right", 0, 0},
                    {"middle", 2, 2}});
}

TEST(StyleValues, VerticalAlignKeywords) {
    // Empty means baseline, which is 3 and not 0; 0 is top. "center" is no keyword here, though
    // "vcenter" and "middle" both give 1.
    ExpectKeywords("ParseVerticalAlign", ParseVerticalAlign,
                   {{"baseline", 0, 3},
                    {"", 0, 3},
                    {"middle", 0, 1},
                    {"vcenter", 0, 1},
                    {"top", 3, 0},
                    {"bottom", 3, 2},
                    {"center", 2, 2},
                    {"Top", 3, 3},
                    {"BOTTOM", 1, 1}});
}

TEST(StyleValues, TextTransformKeywords) {
    // Only whole keywords count: the prefix "upper" leaves the current 2 as it is.
    ExpectKeywords("ParseTextTransform", ParseTextTransform,
                   {{"none", 2, 0},
                    {"", 2, 0},
                    {"uppercase", 0, 1},
                    {"lowercase", 0, 2},
                    {"capitalize", 0, 3},
                    {"upper", 2, 2},
                    {"UPPERCASE", 0, 0}});
}

TEST(StyleValues, BorderStyleKeywords) {
    // The values are not consecutive: "double" is 6, right after "dotted" at 3. A style that is
    // not in the table, such as "groove", keeps the current one.
    ExpectKeywords("ParseBorderStyle", ParseBorderStyle,
                   {{"none", 1, 0},
                    {"", 1, 0},
                    {"solid", 0, 1},
                    {"dashed", 0, 2},
                    {"dotted", 0, 3},
                    {"double", 0, 6},
                    {"groove", 2, 2},
                    {"SOLID", 0, 0},
                    {"Dotted", 1, 1}});
}

// Shares one memory device context with a selected font among the length tests. Expected values
// are computed from what that context reports, so they hold on displays of differing resolution.
class LengthTest : public testing::Test {
protected:
    MemoryDc dc_{20};
    // A fatal failure here keeps the test body from running. The metrics must be above zero, or
    // products such as 3 * ex would be 0 and match a parser that measured nothing.
    void SetUp() override {
        ASSERT_TRUE(dc_.Ready());
        ASSERT_GT(dc_.Dpi(), 0);
        ASSERT_GT(dc_.HeightOfX(), 0);
        ASSERT_GT(dc_.Metrics().tmHeight, 0);
    }
};

TEST_F(LengthTest, UnitsAreMeasuredOnTheDeviceContext) {
    const LengthContext context = dc_.Lengths();
    // Held as long long so that the products below are computed in a wide type and narrowed only
    // at the end.
    const long long dpi = dc_.Dpi();
    const int ex = dc_.HeightOfX();
    const int em = dc_.Metrics().tmHeight;
    struct Case {
        std::string text;
        int current;
        int expected;
    };
    // Lengths with a unit lose their sign ("-12px" gives 12), whereas percentages of the current
    // value keep it: -50% of 16 is -8. Percentages round to nearest, so 65% of 16 is 10.4 and
    // gives 10, and 125% of 10 is 12.5 and gives 13. Inches, centimetres, millimetres, points and
    // picas truncate: at 96 dpi, 10pt is 13.33 and gives 13. Numbers are whole, so "1.5em" is one
    // em, and C prefixes apply: "0x10" is 16 and "010" is 8. Only an empty text keeps the current
    // value; an unreadable one gives 0.
    const std::vector<Case> cases = {
        {"", 17, 17},
        {"12px", 5, 12},
        {"-12px", 5, 12},
        {"+12px", 5, 12},
        {" 12px", 5, 12},
        {"3ex", 5, 3 * ex},
        {"2em", 5, 2 * em},
        {"1.5em", 5, em},
        {"1in", 5, static_cast<int>(dpi)},
        {"2cm", 5, static_cast<int>(2 * dpi * (1 / 2.54))},
        {"25mm", 5, static_cast<int>(25 * dpi * (1 / 25.4))},
        {"10pt", 5, static_cast<int>(10 * dpi / 72)},
        {"9pt", 5, static_cast<int>(9 * dpi / 72)},
        {"7pt", 5, static_cast<int>(7 * dpi / 72)},
        {"10 pt", 5, static_cast<int>(10 * dpi / 72)},
        {"-10pt", 5, static_cast<int>(10 * dpi / 72)},
        {"3pc", 5, static_cast<int>(3 * dpi / 6)},
        {"pt", 5, 0},
        // Units in capitals are no units: the number is read bare.
        {"10PT", 5, 10},
        {"10Px", 5, 10},
        {"65%", 16, 10},
        {"125%", 10, 13},
        {"-50%", 16, -8},
        {" 50%", 16, 8},
        {"%", 16, 0},
        {"abc%", 16, 0},
        {"12", 5, 12},
        {"0x10", 5, 16},
        {"010", 5, 8},
        {"abc", 5, 0},
        {"\xB0\xA1", 5, 0},
        {"x", 5, 0},
        {" 12", 5, 12},
        // Numbers past 32 bits and products past the int range stop at its edge.
        {"99999999999px", 5, INT_MAX},
        {"99999999999pt", 5, INT_MAX},
        {"99999999999", 5, INT_MAX},
        {"4294967295", 5, INT_MAX},
        {"2147483647", 5, INT_MAX},
        {"2147483646", 5, 2147483646},
        {"99999999999em", 5, INT_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseLength(c.text, c.current, false, context), c.expected)
            << "\"" << c.text << "\" at " << dpi << " dpi, ex " << ex << ", em " << em;
    }
}

TEST_F(LengthTest, PointsAtNinetySixDpi) {
    // The figures below hold at 96 dpi only: 10 * 96 / 72 is 13.33, giving 13, and 9 * 96 / 72 is
    // exactly 12. Font size mode is on, which shows that a number with a unit is not looked up as
    // an HTML size.
    if (dc_.Dpi() != 96) GTEST_SKIP() << "the display is at " << dc_.Dpi() << " dpi";
    EXPECT_EQ(ParseLength("10pt", 0, true, dc_.Lengths()), 13);
    EXPECT_EQ(ParseLength("9pt", 0, true, dc_.Lengths()), 12);
}

TEST_F(LengthTest, FontSizeModeMapsHtmlSizes) {
    const LengthContext context = dc_.Lengths();
    struct Case {
        std::string text;
        int expected;
    };
    // Bare numbers 1 to 7 are looked up as HTML sizes; 0 and numbers above 7 are taken as they
    // are. The lookup uses the number after it is read, so "0x7" and "07" both give 36, "-3" loses
    // its sign and gives 12, and "1.5" is read as 1 and gives 8. A unit bypasses the table: "3px"
    // is 3.
    const std::vector<Case> cases = {
        {"1", 8},   {"2", 10},  {"3", 12},  {"4", 14},   {"5", 18},    {"6", 24},  {"7", 36},
        {"8", 8},   {"0", 0},   {"12", 12}, {"0x7", 36}, {"0x10", 16}, {"07", 36}, {"010", 8},
        {"-3", 12}, {"+3", 12}, {"1.5", 8}, {"3px", 3},  {"3 ", 12},   {"0x", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseLength(c.text, 99, true, context), c.expected) << "\"" << c.text << "\"";
    }
    // With the mode off, the same digits are plain lengths.
    EXPECT_EQ(ParseLength("3", 99, false, context), 3);
    EXPECT_EQ(ParseLength("7", 99, false, context), 7);
}

// A pass for a window at another scale: pixel sizes, written for 96 dots per
// inch, grow with it (halves up), and inches and points are the window's, not
// the device context's; 96 and 0 leave every size as written.
TEST_F(LengthTest, PixelSizesAndPointsFollowTheWindowsScale) {
    struct Case {
        std::string text;
        bool fontSizeMode;
        int dpi;
        int expected;
    };
    // The scale is dpi / 96: 14 at 144 gives 21, and 13 at 120 is 16.25 and gives 16. HTML sizes
    // are looked up first and then scaled, so "7" at 120 is 36 * 1.25 = 45. Points use the given
    // dpi directly: 12 * 144 / 72 = 24. Percentages and em are not scaled again, since they derive
    // from a size already in force.
    const std::vector<Case> cases = {
        {"14", true, 96, 14},
        {"14", true, 0, 14},
        {"14", true, 144, 21},
        {"14px", false, 192, 28},
        {"12", false, 120, 15},
        {"13", false, 120, 16},
        {"3", true, 192, 24},
        {"3", true, 144, 18},
        {"7", true, 120, 45},
        {"12pt", true, 144, 24},
        {"1in", false, 192, 192},
        {"50%", false, 192, 50},
        {"2em", false, 192, 2 * dc_.Lengths().textHeight},
    };
    for (const auto& c : cases) {
        // A fresh copy for each row, so that no row's dpi carries over into the next.
        LengthContext context = dc_.Lengths();
        context.dpi = c.dpi;
        EXPECT_EQ(ParseLength(c.text, 100, c.fontSizeMode, context), c.expected)
            << "\"" << c.text << "\" at " << c.dpi << " dpi";
    }
}

// Counts, indices and IDs are read as lengths are, but stay as written at any
// scale, where a pixel length grows.
TEST_F(LengthTest, NumbersThatAreNoPixelsStayAtEveryScale) {
    struct Case {
        std::string text;
        int dpi;
        int number;
        int length;
    };
    // "0x65" is 101 as a number and 202 as a length at twice the scale. "-3" loses its sign in
    // both readings, and as a length at 144 it is 4.5, rounded up to 5. Empty text answers the
    // current 100 unscaled, and 50% of it is 50 either way.
    const std::vector<Case> cases = {
        {"2", 96, 2, 2},     {"2", 192, 2, 4},     {"0x65", 192, 101, 202}, {"-3", 144, 3, 5},
        {"", 192, 100, 100}, {"50%", 192, 50, 50}, {"7", 120, 7, 9},
    };
    for (const auto& c : cases) {
        LengthContext context = dc_.Lengths();
        context.dpi = c.dpi;
        EXPECT_EQ(richtext::ParseNumber(c.text, 100, context), c.number)
            << "\"" << c.text << "\" at " << c.dpi << " dpi";
        EXPECT_EQ(ParseLength(c.text, 100, false, context), c.length)
            << "\"" << c.text << "\" at " << c.dpi << " dpi";
    }
}

TEST_F(LengthTest, ExFollowsTheSelectedFontAndEmTheGivenMetrics) {
    MemoryDc large(48);
    ASSERT_TRUE(large.Ready());
    // The two fonts must differ in height, or the checks below could not tell which context was
    // measured.
    ASSERT_GT(large.HeightOfX(), dc_.HeightOfX());
    EXPECT_EQ(ParseLength("2ex", 0, false, large.Lengths()), 2 * large.HeightOfX());
    EXPECT_EQ(ParseLength("2ex", 0, false, dc_.Lengths()), 2 * dc_.HeightOfX());

    LengthContext context = dc_.Lengths();
    // Changes only the stored height and leaves the selected font alone; 3 * 31 = 93 then shows
    // that em comes from this field and not from the device context.
    context.textHeight = 31;
    EXPECT_EQ(ParseLength("3em", 0, false, context), 93);
}

TEST(StyleValues, LengthsWithoutADeviceContextMeasureNothing) {
    // Units that need a device context answer 0 here, not the current 7. Pixels and percentages
    // need none and work as usual.
    const LengthContext none{};
    EXPECT_EQ(ParseLength("1in", 7, false, none), 0);
    EXPECT_EQ(ParseLength("10pt", 7, true, none), 0);
    EXPECT_EQ(ParseLength("2ex", 7, false, none), 0);
    EXPECT_EQ(ParseLength("5px", 7, false, none), 5);
    EXPECT_EQ(ParseLength("50%", 8, false, none), 4);
}

TEST_F(LengthTest, BorderWidthKeywords) {
    const LengthContext context = dc_.Lengths();
    // The lambda binds the length context, fitting the parser to the two-argument call of
    // ExpectKeywords. "thin" and "thick" are relative to the current width: 4 becomes 3 or 5, and
    // 10 becomes 13 when thick, while 0 stays 0. Other texts are read as lengths, so "THICK" gives
    // 0 instead of keeping the current width as unknown words do in the keyword parsers.
    ExpectKeywords("ParseBorderWidth",
                   [&](const std::string& text, int current) {
                       return ParseBorderWidth(text, current, context);
                   },
                   {{"thin", 4, 3},
                    {"thin", 2, 2},
                    {"thick", 4, 5},
                    {"thick", 10, 13},
                    {"thick", 0, 0},
                    {"medium", 7, 7},
                    {"3px", 1, 3},
                    {"3", 1, 3},
                    {"", 5, 5},
                    {"50%", 6, 3},
                    {"THICK", 4, 0},
                    {"1in", 0, dc_.Dpi()}});
}

TEST(StyleValues, TextDecorationSetsTheFlagsItNames) {
    struct Flags {
        int underline, strikeOut, overline;
        // The defaulted comparison covers all three flags, so a flag changed by mistake fails the
        // row too.
        bool operator==(const Flags&) const = default;
    };
    struct Case {
        std::string text;
        Flags before, after;
    };
    // Flags are listed as underline, strikeOut, overline. Words are separated by blanks or commas
    // and applied from left to right: "none underline" ends with underline alone, while "underline
    // none" ends with nothing set. Naming one flag leaves the others as they were, and unknown
    // words change nothing. An empty text clears all three, but a text of separators only leaves
    // them alone.
    const std::vector<Case> cases = {
        {"none", {1, 1, 1}, {0, 0, 0}},
        {"", {1, 1, 1}, {0, 0, 0}},
        {"underline", {0, 0, 1}, {1, 0, 1}},
        {"underline", {0, 1, 0}, {1, 1, 0}},
        {"line-through", {0, 0, 0}, {0, 1, 0}},
        {"overline", {0, 0, 0}, {0, 0, 1}},
        {"underline line-through", {0, 0, 0}, {1, 1, 0}},
        {"overline,underline", {0, 0, 0}, {1, 0, 1}},
        {"none underline", {1, 1, 1}, {1, 0, 0}},
        {"underline none", {0, 0, 0}, {0, 0, 0}},
        {"blink", {1, 0, 1}, {1, 0, 1}},
        {"UNDERLINE", {0, 0, 0}, {0, 0, 0}},
        {"  ,, ", {1, 1, 1}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        // The parser changes the style in place, so each row starts from its own style with all
        // three flags set explicitly.
        TextStyle style;
        style.underline = c.before.underline;
        style.strikeOut = c.before.strikeOut;
        style.overline = c.before.overline;
        ParseTextDecoration(c.text, style);
        const Flags after{style.underline, style.strikeOut, style.overline};
        EXPECT_TRUE(after == c.after)
            << "\"" << c.text << "\": " << after.underline << after.strikeOut << after.overline;
    }
}

TEST(StyleValues, ResetStyleGivesStartValuesButKeepsCellSize) {
    // Fields are first given values unlike the start values checked below, so that a field the
    // reset skips would show.
    TextStyle style;
    style.tagName = "td";
    style.fontSize = 40;
    style.fontFace = "Arial";
    style.textColor = 0x123456;
    style.backMode = OPAQUE;
    style.backEffect = 3;
    style.backImage = "x.bmp";
    style.verticalAlign = 0;
    style.cellPadding = 9;
    style.linkKind = 1;
    style.linkTarget = "http://x";
    style.width = 120;
    style.height = 30;
    ResetStyle(style);

    EXPECT_EQ(style.tagName, "");
    EXPECT_EQ(style.fontSize, 16);
    EXPECT_EQ(style.fontWeight, 400);
    EXPECT_EQ(style.fontFace, "Verdana");
    EXPECT_EQ(style.textColor, 0x000000u);
    EXPECT_EQ(style.backColor, 0xFFFFFFu);
    EXPECT_EQ(style.backMidColor, 0xFFFFFFu);
    EXPECT_EQ(style.backEndColor, 0xFFFFFFu);
    // 1 is TRANSPARENT in GDI, replacing the OPAQUE set above.
    EXPECT_EQ(style.backMode, 1);
    EXPECT_EQ(style.backEffect, -1);
    EXPECT_EQ(style.backImage, "");
    EXPECT_EQ(style.verticalAlign, 3);
    EXPECT_EQ(style.cellPadding, 2);
    EXPECT_EQ(style.cellSpacing, 0);
    EXPECT_EQ(style.linkKind, 0);
    EXPECT_EQ(style.linkTarget, "");
    // The cell's size is the exception: both values set before the reset must still be there.
    EXPECT_EQ(style.width, 120);
    EXPECT_EQ(style.height, 30);
}
