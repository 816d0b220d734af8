// Lines as the measuring pass records them: heights from the fonts' ascents and
// descents, wrapping at break characters, cut words, tab stops and line breaks.
#include <string>
#include <vector>

#include "tests/support/layout_fixture.h"

namespace layout_testing {
namespace {

using LineLayout = LayoutTest;

// Returns a reference to the renderer's own records. The tests below store the result with auto,
// which copies the vector, so a test that measures again must call this again to see the new
// lines.
const std::vector<richtext::LineRecord>& LaidOutLines(const richtext::MarkupRenderer& renderer) {
    return renderer.LineRecords();
}

// The line records hold the bare text extents, while the size from Measure is one pixel larger in
// each direction. The descent is taken as the text's extent height minus the ascent, so the
// expected height is ascent + 4 + descent for the record and one more for the size.
TEST_F(LineLayout, TextLineIsAscentPlusFourPlusDescentHigh) {
    FontProbe body(canvas.Dc(), kFace, kBodySize);
    const int descent = body.Extent("Hello").cy - body.Ascent();
    SIZE size = Measure("Hello");
    EXPECT_EQ(size.cx, body.Width("Hello") + 1);
    EXPECT_EQ(size.cy, body.Ascent() + 4 + descent + 1);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].lineWidth, body.Width("Hello"));
    EXPECT_EQ(Lines()[0].lineHeight, body.Ascent() + 4 + descent);
    EXPECT_EQ(Lines()[0].lineDescent, descent);
    EXPECT_EQ(Lines()[0].blankCount, 0);
    EXPECT_EQ(Lines()[0].wrapped, 0);
}

// Ascent and descent are maximised separately, since the tallest of each may come from different
// fonts. The 4 pixels are added once per line, not once per piece.
TEST_F(LineLayout, MixedFontsTakeTheTallestAscentAndDescent) {
    HDC dc = canvas.Dc();
    FontProbe small(dc, kFace, kBodySize);
    FontProbe large(dc, kFace, 40);
    const int smallDescent = small.Extent("ab").cy - small.Ascent();
    const int largeDescent = large.Extent("CD").cy - large.Ascent();
    Measure("ab <font size=40>CD</font> ef");
    ASSERT_GE(Lines().size(), 1u);
    const richtext::LineRecord& line = Lines()[0];
    EXPECT_EQ(line.lineDescent, std::max(smallDescent, largeDescent));
    EXPECT_EQ(line.lineHeight,
              std::max(small.Ascent(), large.Ascent()) + 4 + std::max(smallDescent, largeDescent));
    // Each piece is measured in its own font, with its blank in the small one. The two blanks
    // counted below are the one after "ab" and the one before "ef".
    EXPECT_EQ(line.lineWidth, small.Width("ab ") + large.Width("CD") + small.Width(" ef"));
    EXPECT_EQ(line.blankCount, 2);
}

TEST_F(LineLayout, LineBreaksAndTheirCounts) {
    FontProbe body(canvas.Dc(), kFace, kBodySize);
    const int h = body.LineHeight("A");
    const int empty = body.Height();  // an empty line takes the font's height: 4 pixels less
    // The sums in the table mix h and empty, so they hold only if a line with text is exactly 4
    // pixels taller than an empty one.
    ASSERT_EQ(h, empty + 4);
    struct Case {
        const char* markup;
        int height;
        int lines;
    };
    // A break's count multiplies the height of the line it ends and adds no records: "A<br=3>B" is
    // 3h for the first record plus h for the second, 4h in two lines. A count of 0 acts as 1, and
    // 0x2 is read as hexadecimal. "<br/>" without a blank breaks nothing, so A and B share one
    // line, whereas "<br />" and "</br>" do break.
    const Case cases[] = {
        {"A<br=3>B", 3 * h + h, 2},
        {"A<br 3>B", 2 * h, 2},
        {"A<br />B", 2 * h, 2},
        {"A</br>B", 2 * h, 2},
        {"A<br/>B", h, 1},
        {"A<br=0>B", 2 * h, 2},
        {"A<br=-4>B", 4 * h + h, 2},  // a sign is ignored     {"A<br=2>", 2 * h, 1}, {"A<br><br>B",
                                      // h + empty + h, 3},
        {"<br>", empty, 1},
        {"<br=3>", 3 * empty, 1},
        {"A<br=3><br>B", 3 * h + empty + h, 3},
        {"A<br=0x2>B", 2 * h + h, 2},
    };
    for (const Case& c : cases) {
        SIZE size = Measure(c.markup);
        EXPECT_EQ(size.cy, c.height + 1) << c.markup;
        EXPECT_EQ(Lines().size(), static_cast<std::size_t>(c.lines)) << c.markup;
    }
}

TEST_F(LineLayout, WithoutMaxWidthNothingWraps) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "word, and more ";
    FontProbe body(canvas.Dc(), kFace, kBodySize);
    SIZE size = Measure(text);
    // The text ends in a blank, and the expected width includes it: a trailing blank is dropped at
    // a wrap, not at the end of the text.
    EXPECT_EQ(size.cx, body.Width(text) + 1);
    EXPECT_EQ(size.cy, body.LineHeight(text) + 1);
}

TEST_F(LineLayout, WrapsAfterTheLastBreakCharacterThatFits) {
    FontProbe body(canvas.Dc(), kFace, kBodySize);
    struct Case {
        std::string markup;
        int maxWidth;
        std::vector<std::string> lines;  // the text of each line as laid out
    };
    // Each maximum is the width of some text plus one or two pixels, so that text just fits. With
    // "one,two" + 1 the second comma no longer fits, so the line goes back to the first comma, and
    // "two," then gets a line of its own.
    const std::vector<Case> cases = {
        {"word word word word word",
         body.Width("word word") + 2,
         {"word word", "word word", "word"}},
        // A comma or hyphen stays at the end of its line, a blank goes.
        {"one,two,three", body.Width("one,two,") + 1, {"one,two,", "three"}},
        {"well-known-fact", body.Width("well-known-") + 1, {"well-known-", "fact"}},
        {"(a) (b)?next", body.Width("(a) (b)?") + 1, {"(a) (b)?", "next"}},
        // It stays only where it fits too: the line breaks at an earlier one.
        {"one,two,three", body.Width("one,two") + 1, {"one,", "two,", "three"}},
        // The next line starts without the blanks of the break.
        {"aaa     aaa", body.Width("aaa") + 1, {"aaa", "aaa"}},
        // The first byte of a run is never a break: a leading blank stays.
        {" lead x", body.Width(" lead") + 1, {" lead", "x"}},
    };
    for (const Case& c : cases) {
        renderer.SetMaxWidth(c.maxWidth);
        SIZE size = Measure(c.markup);
        const auto lines = LaidOutLines(renderer);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.markup;
        int widest = 0, height = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].lineWidth, body.Width(c.lines[i])) << c.markup << " line " << i;
            // The flag marks a line that ended by wrapping, so the last line of the text has 0.
            EXPECT_EQ(lines[i].wrapped, i + 1 < lines.size() ? 1 : 0) << c.markup << " line " << i;
            widest = std::max(widest, lines[i].lineWidth);
            height += lines[i].lineHeight;
        }
        // The measured width follows the widest line rather than the maximum allowed, which serves
        // only as a cap.
        EXPECT_EQ(size.cx, std::min(widest, c.maxWidth) + 1) << c.markup;
        EXPECT_EQ(size.cy, height + 1) << c.markup;
    }
}

TEST_F(LineLayout, WordWiderThanTheLineIsCutWhereItStopsFitting) {
    HDC dc = canvas.Dc();
    FontProbe body(dc, kFace, kBodySize);
    FontProbe bold(dc, kFace, kBodySize, 800);
    const int three = body.Width("mmm");
    // The fourth m must not fit, or the cuts expected below would fall elsewhere: ten m's at three
    // a line give 3 + 3 + 3 + 1.
    ASSERT_LT(three + 1, body.Width("mmmm"));
    renderer.SetMaxWidth(three + 1);

    Measure("mmmmmmmmmm");
    auto lines = LaidOutLines(renderer);
    ASSERT_EQ(lines.size(), 4u);
    const int expected[] = {three, three, three, body.Width("m")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].lineWidth, expected[i]) << "line " << i;
        EXPECT_EQ(lines[i].wrapped, i < 3 ? 1 : 0) << "line " << i;
    }

    // After other content the word first moves to a line of its own.
    Measure("<b>ab</b>mmmmmmmmmm");
    // The five lines are "ab", then the same 3 + 3 + 3 + 1 as before; no m joins the bold text
    // although the run could be cut there.
    lines = LaidOutLines(renderer);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].lineWidth, bold.Width("ab"));
    EXPECT_EQ(lines[1].lineWidth, three);
    EXPECT_EQ(lines[4].lineWidth, body.Width("m"));

    // Even a line too narrow for one character takes one.
    renderer.SetMaxWidth(1);
    // Taking at least one character per line is what lets the layout advance when nothing fits, so
    // three characters give three lines.
    Measure("xyz");
    lines = LaidOutLines(renderer);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].lineWidth, body.Width("x"));
    EXPECT_EQ(lines[2].lineWidth, body.Width("z"));
}

TEST_F(LineLayout, KoreanWordIsCutBetweenCharacters) {
    FontProbe body(canvas.Dc(), kFace, kBodySize);
    const std::string word = "가나다라마바";
    // The literal's bytes depend on the execution character set. In UTF-8 the six syllables would
    // take 18 bytes, and this stops the test before the widths mislead.
    ASSERT_EQ(word.size(), 12u) << "two bytes a syllable in code page 949";
    const int two = body.Width("가나");
    ASSERT_EQ(body.Width("다라"), two);
    ASSERT_LT(two + 1, body.Width("가나다"));
    ASSERT_LT(body.Width("\xB0"), two) << "half a character would fit: the test must see it";
    renderer.SetMaxWidth(two + 1);
    Measure(word);
    auto lines = LaidOutLines(renderer);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].lineWidth, two);
    EXPECT_EQ(lines[1].lineWidth, body.Width("다라"));
    EXPECT_EQ(lines[2].lineWidth, body.Width("마바"));
}

// A body size and a text of exactly `width` pixels in it.
bool FindTextOfWidth(HDC dc, int width, int& size, std::string& text) {
    // Tries 53 sizes, eight characters and runs of 1 to 16, and stops at the first exact match,
    // leaving size and text set to it. After a failure both hold leftovers of the search, so they
    // are usable only when the result is true.
    for (size = 8; size <= 60; ++size) {
        FontProbe font(dc, kFace, size);
        for (char c : std::string("il.|Ixm0")) {
            for (int n = 1; n <= 16; ++n) {
                text.assign(n, c);
                if (font.Width(text) == width) return true;
            }
        }
    }
    return false;
}

TEST_F(LineLayout, TabsMoveToTheNextStopFromTheLeftEdge) {
    struct Case {
        int before;  // pixels of text before the tab
        const char* tab;
        int stop;
    };
    // A tab goes to a stop strictly beyond the current position: from 31 to 32, but from 32 to 64.
    // A count of n takes the nth stop from there, so 10 pixels and "<t=3>" end at 96; a count of 0
    // acts as 1. "</t>" and a tab character move like "<t>".
    const Case cases[] = {
        {0, "<t>", 32},     {10, "<t>", 32},   {32, "<t>", 64},  {31, "<t>", 32},
        {33, "<t>", 64},    {10, "<t=3>", 96}, {0, "<t=2>", 64}, {0, "<t=0>", 32},
        {10, "<t><t>", 64}, {32, "</t>", 64},  {10, "\t", 32},
    };
    for (const Case& c : cases) {
        // With no text before the tab the search is skipped, as it tries no empty text, and the
        // usual body size stays.
        int size = kBodySize;
        std::string text;
        if (c.before != 0) {
            ASSERT_TRUE(FindTextOfWidth(canvas.Dc(), c.before, size, text)) << c.before;
        }
        // The text has the wanted width only in the size it was found at, so the body rule must be
        // set to that size before measuring.
        renderer.SetStyleRule("body",
                              "font-size: " + std::to_string(size) + "px; font-family: " + kFace);
        Measure(text + c.tab);
        ASSERT_GE(Lines().size(), 1u);
        EXPECT_EQ(Lines()[0].lineWidth, c.stop) << c.before << " pixels, then " << c.tab;
    }
}

// For a window at twice the scale the stops lie twice as far apart; a tab's
// count stays a count.
TEST_F(LineLayout, TabStopsFollowTheWindowsScale) {
    struct Case {
        int dpi;
        const char* tab;
        int stop;
    };
    // The stop distance is 32 * dpi / 96: 48 at 144 dpi and 64 at 192, where "<t=2>" reaches 128.
    // With no text in the line, its width is the stop itself.
    const Case cases[] = {
        {96, "<t>", 32}, {96, "<t=2>", 64}, {192, "<t>", 64}, {192, "<t=2>", 128}, {144, "<t>", 48},
    };
    for (const Case& c : cases) {
        renderer.SetDotsPerInch(c.dpi);
        Measure(c.tab);
        ASSERT_GE(Lines().size(), 1u);
        EXPECT_EQ(Lines()[0].lineWidth, c.stop) << c.tab << " at " << c.dpi << " dpi";
    }
}

TEST_F(LineLayout, TheLastItemPlacedSetsTheLineAlignment) {
    struct Case {
        const char* markup;
        std::vector<int> aligns;
    };
    // The codes are 0 left, 1 centre, 2 right and 3 justified. In the first case " end" follows
    // the closed center tag, so the whole line is left-aligned. A break places no item: the line
    // ended after "</right>" keeps 2.
    const std::vector<Case> cases = {
        {"left <center>middle</center> end", {0}}, {"<center>only</center>", {1}},
        {"text <right>right</right>", {2}},        {"<right>right</right><br>left", {2, 0}},
        {"<justify>a b</justify>", {3}},           {"<center><left>in</left></center>", {0}},
    };
    for (const Case& c : cases) {
        Measure(c.markup);
        const auto lines = LaidOutLines(renderer);
        ASSERT_EQ(lines.size(), c.aligns.size()) << c.markup;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].lineAlign, c.aligns[i]) << c.markup << " line " << i;
        }
    }
}

// Only widths are compared. Measuring before the transform would give the width of "hello World x"
// in all four cases.
TEST_F(LineLayout, TextTransformChangesTheRunBeforeItIsMeasured) {
    FontProbe body(canvas.Dc(), kFace, kBodySize);
    struct Case {
        const char* transform;
        const char* shown;
    };
    const Case cases[] = {{"uppercase", "HELLO WORLD X"},
                          {"lowercase", "hello world x"},
                          {"capitalize", "Hello World X"},
                          {"none", "hello World x"}};
    for (const Case& c : cases) {
        renderer.SetStyleRule(".t", std::string("text-transform: ") + c.transform);
        SIZE size = Measure("<span class=t>hello World x</span>");
        EXPECT_EQ(size.cx, body.Width(c.shown) + 1) << c.transform;
    }
}

}  // namespace
}  // namespace layout_testing
