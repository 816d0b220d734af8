// The markup language as the renderer reads it: settings, entities, the escaped
// less-than sign, tag names and scopes. Expected widths come from fonts made on
// the same device context.
#include <string>
#include <vector>

#include "richtext/markup/entity_table.h"
#include "tests/support/layout_fixture.h"

namespace layout_testing {
namespace {

// Reads a renderer on which nothing has been set, so these are the values callers get if they
// configure nothing. The shadow grey 0x808080 is the one that belongs to darkness 50, as the next
// test shows, and a "body" rule exists before any style is added.
TEST(RendererSettings, StartAsDocumented) {
    richtext::MarkupRenderer renderer;
    const richtext::RendererSettings& s = renderer.Settings();
    EXPECT_EQ(s.enabled, 1);
    EXPECT_EQ(s.disabledColor, GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(s.maxWidth, 0);
    EXPECT_EQ(s.multiLine, 1);
    EXPECT_EQ(s.tabWidth, 32);
    EXPECT_EQ(s.shadowOffsetX, 4);
    EXPECT_EQ(s.shadowOffsetY, 4);
    EXPECT_EQ(s.shadowDarkness, 50);
    EXPECT_EQ(s.shadowSoft, 1);
    EXPECT_EQ(s.shadowBlurWidth, 7);
    EXPECT_EQ(s.shadowBlurHeight, 7);
    EXPECT_EQ(s.shadowColor, 0x808080u);
    EXPECT_EQ(renderer.HoverLinkIndex(), -2);
    EXPECT_NE(renderer.HandCursor(), nullptr);
    EXPECT_TRUE(renderer.StoredText().empty());
    ASSERT_TRUE(renderer.Styles().GetStyleRule("body").has_value());
}

TEST(RendererSettings, ShadowDarknessIsClampedAndGivesTheGrey) {
    struct Case {
        unsigned darkness;
        unsigned char stored;
        COLORREF colour;
    };
    // The greys agree with 255 * (100 - darkness) / 100 rounded to the nearest whole number, in
    // all three channels: 50 gives 127.5 and so 0x80, 25 gives 191.25 and so 0xBF. A darkness of
    // 250 is stored as 100 and gives black.
    const Case cases[] = {{0, 0, 0xFFFFFF},
                          {50, 50, 0x808080},
                          {100, 100, 0x000000},
                          {250, 100, 0x000000},
                          {25, 25, 0xBFBFBF}};
    for (const Case& c : cases) {
        // A new renderer for each case, so that a value left from the case before cannot pass for
        // the one just set.
        richtext::MarkupRenderer renderer;
        renderer.SetShadow(1, 2, c.darkness, 0, 3, 5);
        const richtext::RendererSettings& s = renderer.Settings();
        EXPECT_EQ(s.shadowDarkness, c.stored) << "darkness " << c.darkness;
        EXPECT_EQ(s.shadowColor, c.colour) << "darkness " << c.darkness;
        EXPECT_EQ(s.shadowOffsetX, 1);
        EXPECT_EQ(s.shadowOffsetY, 2);
        EXPECT_EQ(s.shadowSoft, 0);
        EXPECT_EQ(s.shadowBlurWidth, 3);
        EXPECT_EQ(s.shadowBlurHeight, 5);
    }
}

TEST(RendererSettings, HoverNotifyWithoutAWindowKeepsNothing) {
    richtext::MarkupRenderer renderer;
    // Without a window there is nobody to notify, so the message and its parameter are dropped and
    // stay 0 instead of being stored half set.
    renderer.SetHoverNotify(nullptr, 0x8064, 9);
    EXPECT_EQ(renderer.Settings().hoverNotify.message, 0u);
    EXPECT_EQ(renderer.Settings().hoverNotify.lParam, 0);
    // The desktop window is a real handle that exists without the test having to create or destroy
    // a window.
    HWND window = GetDesktopWindow();
    renderer.SetHoverNotify(window, 0x8064, 9);
    EXPECT_EQ(renderer.Settings().hoverNotify.window, window);
    EXPECT_EQ(renderer.Settings().hoverNotify.message, 0x8064u);
    EXPECT_EQ(renderer.Settings().hoverNotify.lParam, 9);
}

TEST(Preprocess, ReplacesEntitiesAndLineBreaks) {
    struct Case {
        const char* in;
        int multiLine;
        const char* out;
    };
    // A doubled less-than sign is the markup's escape for a literal one, so "&lt;b&gt;" becomes
    // "<<b>" and cannot open a tag. Entities need their semicolon and exact case. With multi-line
    // on, a line feed becomes "<br>", a tab becomes "<t>" and a carriage return vanishes; with it
    // off, these characters are all removed without leaving a blank.
    const Case cases[] = {
        {"&amp;lt;", 1, "<<"},  // the "&" of "&amp;" meets "lt;" and the later entry sees it
        {"&amp;amp;", 1, "&amp;"},
        {"&lt;b&gt;", 1, "<<b>"},
        {"&bull;&copy;&euro;&iquest;&para;&pound;&reg;&trade;", 1,
         "\x95\xA9\x88\xBF\xB6\xA3\xAE\x99"},
        {"a&nbsp;b&quot;", 1, "a b\""},
        {"&unknown; &amp &AMP;", 1, "&unknown; &amp &AMP;"},
        {"<font face=&quot;x&quot;>", 1, "<font face=\"x\">"},
        {"one\r\ntwo\tthree\rfour", 1, "one<br>two<t>threefour"},
        {"one\r\ntwo\tthree", 0, "onetwothree"},
    };
    richtext::EntityTable entities;
    for (const Case& c : cases) {
        std::string text = c.in;
        // The text is rewritten in place, so each case works on its own copy of the input.
        richtext::Preprocess(text, entities, c.multiLine);
        EXPECT_EQ(text, c.out) << "input \"" << c.in << "\" multiLine " << c.multiLine;
    }
}

using MarkupLanguage = LayoutTest;

// Every case is one line of body text whose shown characters are known.
TEST_F(MarkupLanguage, EscapesAndBrokenTagsShowTheirText) {
    struct Case {
        const char* markup;
        const char* shown;
    };
    // An escaped "<<" shows one sign, and a lone "<" at the very end shows itself. In "a<b" the
    // unclosed sign disappears and the text after it stays. "<B>" and "<FONT>" are not known in
    // capitals: they show nothing and change nothing, so the plain body font still gives the
    // expected width.
    const Case cases[] = {
        {"&amp;lt;", "<"},
        {"&amp;amp;", "&amp;"},
        {"a<<b", "a<b"},
        {"ab<", "ab<"},
        {"a<b", "ab"},
        {"a<>b", "a>b"},
        {"&lt;b&gt;bold?", "<b>bold?"},
        {"x&nbsp;y", "x y"},
        {"&copy; &reg;", "\xA9 \xAE"},
        {"&bogus; &amp", "&bogus; &amp"},
        {"&quot;q&quot;", "\"q\""},
        {"<B>upper</B>", "upper"},
        {"<FONT size=40>upper</FONT>", "upper"},
        {"<blink>unknown</blink>", "unknown"},
        {"<br/>tag", "tag"},
        {"<b>", ""},
    };
    FontProbe body(canvas.Dc(), kFace, kBodySize);
    for (const Case& c : cases) {
        SIZE size = Measure(c.markup);
        std::string shown = c.shown;
        // Markup without any shown character has no line height to add, so its size is just the
        // extra pixel each way and cannot be compared with a text line.
        if (shown.empty()) {
            EXPECT_EQ(size.cx, 1) << c.markup;
            EXPECT_EQ(size.cy, 1) << c.markup;
            continue;
        }
        EXPECT_EQ(size.cx, body.Width(shown) + 1) << c.markup;
        EXPECT_EQ(size.cy, body.LineHeight(shown) + 1) << c.markup;
    }
}

TEST_F(MarkupLanguage, UnmatchedClosingTagsAreIgnored) {
    HDC dc = canvas.Dc();
    FontProbe bold(dc, kFace, kBodySize, 800);
    const int boldX = bold.Width("xxxx"), boldY = bold.Width("yyyy"), boldC = bold.Width("cccc");
    FontProbe boldItalic(dc, kFace, kBodySize, 800, true);
    const int boldItalicA = boldItalic.Width("aaaa"), boldItalicB = boldItalic.Width("bbbb");
    FontProbe body(dc, kFace, kBodySize);
    const int plainZ = body.Width("zzzz"), plainY = body.Width("yyyy");
    // The widths are the only evidence of which font was used. If bold and plain were equally
    // wide, a wrongly closed bold scope would go unnoticed.
    ASSERT_NE(boldY, plainY) << "bold and plain text must differ in width for this test";

    // The stray closing tag for italic must not end the bold scope, so "yyyy" is still bold, and
    // only the real closing tag makes "zzzz" plain.
    EXPECT_EQ(Measure("<b>xxxx</i>yyyy</b>zzzz").cx, boldX + boldY + plainZ + 1);
    // The closing b does not match the innermost scope (italic): bold stays on.
    EXPECT_EQ(Measure("<b><i>aaaa</b>bbbb</i>cccc").cx, boldItalicA + boldItalicB + boldC + 1);
    // With no scope open at all, a closing tag has nothing to end and the text stays in the body
    // font.
    EXPECT_EQ(Measure("</b>yyyy").cx, plainY + 1);
}

// Two markups that must lay out and draw the same, and one that must not.
struct Equivalence {
    const char* markup;
    const char* same;
    const char* different;
};

TEST_F(MarkupLanguage, ScopesCloseByTheirClass) {
    // Tags of one class close each other: "i" with "em", "s" with "strike", "vcenter" with
    // "middle". Italic and underline toggle, so opening either twice gives plain text again. A
    // closing tag of another class is ignored, which is why "<b><i>aaa</b>bbb</i>ccc" draws like
    // text whose bold never ended.
    const Equivalence cases[] = {
        {"<i>aaa</em>bbb", "<i>aaa</i>bbb", "<i>aaa</b>bbb"},
        {"<em>aaa</i>bbb", "<em>aaa</em>bbb", "<em>aaabbb</em>"},
        {"<s>aaa</strike>bbb", "<s>aaa</s>bbb", "<s>aaabbb</s>"},
        {"<font bkgnd=red><vcenter><font size=8>a</font>b</middle>c<font size=40>D</font></font>",
         "<font bkgnd=red><middle><font size=8>a</font>b</vcenter>c<font size=40>D</font></font>",
         "<font bkgnd=red><middle><font size=8>a</font>bc</vcenter><font size=40>D</font></font>"},
        {"<b><i>aaa</b>bbb</i>ccc", "<b><i>aaabbb</i>ccc</b>", "<b><i>aaa</i>bbbccc</b>"},
        {"<i><i>upright</i></i>", "upright", "<i>upright</i>"},
        {"<u><u>plain</u></u>", "plain", "<u>plain</u>"},
        {"<B>upper</B> <I>case</I>", "upper case", "<b>upper</b> <i>case</i>"},
        {"<FONT color=red>x</FONT>", "x", "<font color=red>x</font>"},
        {"<span class=nothing>plain</span>", "plain", "<span class=cpp-comment>plain</span>"},
    };
    auto picture = [this](const char* markup) {
        // The canvas is wiped before each drawing and the position is fixed, so two snapshots
        // differ only through the markup.
        canvas.Fill(kWhite);
        MeasureAndDraw(markup, 3, 3);
        return canvas.Snapshot();
    };
    for (const Equivalence& c : cases) {
        const std::string drawn = picture(c.markup);
        EXPECT_EQ(drawn, picture(c.same)) << c.markup << " against " << c.same;
        // The third markup proves that the comparison can fail: if drawing did nothing, the first
        // two pictures would match as well.
        EXPECT_NE(drawn, picture(c.different)) << c.markup << " against " << c.different;
    }
}

TEST_F(MarkupLanguage, FontTagAttributesMakeTheFont) {
    struct Case {
        const char* markup;
        int height;  // 0: the body size
        int weight;
    };
    // A size in points depends on the resolution of the device context, so its pixel height is
    // worked out at run time and not written as a number.
    const int tenPoints = PointsToPixels(canvas.Dc(), 10);
    // Sizes 3 and 7 map to 12 and 36 pixels, while 11 and above here are pixels as written. An
    // empty size keeps the 30 of the enclosing tag. "style=b" and "weight=bold" give 700, but
    // nested "b" tags add up to 900. The last case shows that a font scope without text does not
    // raise the line.
    const Case cases[] = {
        {"<font size=12>Sample</font>", 12, 400},
        {"<font size=3>Sample</font>", 12, 400},  // the HTML sizes 1 to 7
        {"<font size=7>Sample</font>", 36, 400},
        {"<font size=10pt>Sample</font>", tenPoints, 400},
        {"<font size='31'>Sample</font>", 31, 400},
        {"<font weight=bold>Sample</font>", 0, 700},
        {"<font style=b>Sample</font>", 0, 700},
        {"<b><font style=-b>Sample</font></b>", 0, 400},
        {"<font style=b size=30>Sample</font>", 30, 700},
        {"<font size=30 size=11>Sample</font>", 11, 400},  // the later attribute wins
        {"<font size=30><font size=>Sample</font></font>", 30, 400},
        {"<b><b><b>Sample</b></b></b>", 0, 900},
        {"<font size=30></font>Sample", 0, 400},
    };
    for (const Case& c : cases) {
        FontProbe expected(canvas.Dc(), kFace, c.height ? c.height : kBodySize, c.weight);
        const int width = expected.Width("Sample");
        const int height = expected.LineHeight("Sample");
        SIZE size = Measure(c.markup);
        EXPECT_EQ(size.cx, width + 1) << c.markup;
        EXPECT_EQ(size.cy, height + 1) << c.markup;
    }
}

TEST_F(MarkupLanguage, StyleRuleTagsAndSpansApplyTheirRules) {
    renderer.SetStyleRule(".huge", "font-size: 33px; font-weight: bold");
    // Sets the rule under a capital name and lets "<big>" find it below.
    renderer.SetStyleRule("BIG", "font-size: 27px");  // selectors are lower-cased
    struct Case {
        const char* markup;
        int height;
        int weight;
    };
    // A class without a rule does no harm: of the two class attributes, "huge" still takes effect.
    // The height -1 is a marker for the case whose rule also names its own face; the loop then
    // takes 10 points as the height.
    const Case cases[] = {
        {"<span class=huge>Sample</span>", 33, 700},
        {"<span class='nothing' class=huge>Sample</span>", 33, 700},
        {"<big>Sample</big>", 27, 400},
        {"<small>Sample</small>", kBodySize * 75 / 100, 400},
        {"<h4>Sample</h4>", -1, 700},  // 10pt Verdana, which the face of the rule asks for
    };
    for (const Case& c : cases) {
        const bool ruleFace = c.height < 0;
        const int height = ruleFace ? PointsToPixels(canvas.Dc(), 10) : c.height;
        FontProbe expected(canvas.Dc(), ruleFace ? "verdana" : kFace, height, c.weight);
        SIZE size = Measure(c.markup);
        EXPECT_EQ(size.cx, expected.Width("Sample") + 1) << c.markup;
        EXPECT_EQ(size.cy, expected.LineHeight("Sample") + 1) << c.markup;
    }
}

TEST_F(MarkupLanguage, MultiLineTurnsLineFeedsAndTabsIntoBreaksAndStops) {
    FontProbe body(canvas.Dc(), kFace, kBodySize);
    const int lineHeight = body.LineHeight("one");
    // The tab after "a" lands on 32 only if the letter is narrower than that; a wider one would
    // move on to 64 and break the sum below.
    ASSERT_LT(body.Width("a"), 32);

    SIZE on = Measure("one\r\ntwo");
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0].lineWidth, body.Width("one"));
    EXPECT_EQ(Lines()[1].lineWidth, body.Width("two"));
    EXPECT_EQ(on.cy, 2 * lineHeight + 1);
    EXPECT_EQ(Measure("a\tb").cx, 32 + body.Width("b") + 1);

    renderer.SetMultiLine(0);
    // The same text is measured again under the new setting. The line feed leaves no blank behind,
    // so the words join as "onetwo" on a single line.
    SIZE off = Measure("one\r\ntwo");
    EXPECT_EQ(off.cx, body.Width("onetwo") + 1);
    EXPECT_EQ(off.cy, lineHeight + 1);
    EXPECT_EQ(Measure("a\tb").cx, body.Width("ab") + 1);
}

TEST_F(MarkupLanguage, TextWithoutSizeMeasuresOneByOneAndDrawsNothing) {
    struct Case {
        const char* markup;
        LONG size;  // width and height
    };
    // Text that is empty, or becomes empty once the carriage return is removed, measures 0 by 0.
    // Markup made only of tags measures 1 by 1, even with an unknown tag such as "<B>".
    const Case cases[] = {
        {"", 0}, {"<b></b>", 1}, {"<B>", 1}, {"<font color=red></font>", 1}, {"\r", 0}};
    for (const Case& c : cases) {
        canvas.Fill(kWhite);
        const std::string before = canvas.Snapshot();
        RECT rect = MeasureAndDraw(c.markup, 10, 10);
        EXPECT_EQ(rect.right - rect.left, c.size) << c.markup;
        EXPECT_EQ(rect.bottom - rect.top, c.size) << c.markup;
        EXPECT_TRUE(renderer.StoredText().empty()) << c.markup;
        // Draws once more into a rectangle with plenty of room, so the unchanged canvas cannot be
        // put down to a target too small to show anything.
        renderer.Draw(canvas.Dc(), RECT{0, 0, 300, 100});
        EXPECT_EQ(canvas.Snapshot(), before) << c.markup;
    }
    // Starts from -1 so that a Measure which returned early on a null text without writing the
    // size would be noticed.
    SIZE size{-1, -1};
    renderer.Measure(canvas.Dc(), nullptr, size);
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
}

}  // namespace
}  // namespace layout_testing
