// Every tag of the markup, read back through the sizes Measure answers, the
// line records it leaves, and what Draw asked of GDI (recorded in an enhanced
// metafile: fonts, colours, background modes, texts and lines).
#include <string>
#include <vector>

#include "drawing_log.h"
#include "tests/fixtures/images_links/test_resources.h"
#include "tests/support/layout_fixture.h"

namespace {

using layout_testing::FontProbe;
using layout_testing::kBodySize;
using layout_testing::kFace;
using pictures::DrawingLog;
using pictures::DrawnText;

// Tests call Record to get the GDI log of one markup string and TextOf to pick a piece out of it.
// Since Record measures first, the line records and hot areas can be read from the same call.
class TagEffects : public layout_testing::LayoutTest {
protected:
    // Measures on the canvas, then records what drawing into the measured
    // rectangle (or into width pixels, when given) does.
    DrawingLog Record(const std::string& markup, int width = 0) {
        // Draw works from the lines that Measure stores, so this has to come first. The height is
        // the measured one in both cases; just the width can be replaced.
        const SIZE size = Measure(markup);
        drawn = RECT{0, 0, width ? width : size.cx, size.cy};
        return pictures::RecordDrawing([&](HDC dc) { renderer.Draw(dc, drawn); });
    }

    // The drawn text that holds part; a failure when there is none.
    DrawnText TextOf(const DrawingLog& log, const std::string& part) {
        const DrawnText* found = log.Find(part);
        // ASSERT_ macros need a function that returns void, so a miss is reported with EXPECT_ and
        // an empty DrawnText lets the test run on.
        EXPECT_NE(found, nullptr) << "no text with \"" << part << "\"";
        return found ? *found : DrawnText{};
    }

    static std::string Face(const DrawnText& text) {
        // Twice LF_FACESIZE leaves room for names whose characters take two bytes each in the ANSI
        // code page.
        char face[LF_FACESIZE * 2] = {};
        WideCharToMultiByte(CP_ACP, 0, text.font.lfFaceName, -1, face, sizeof face, nullptr,
                            nullptr);
        return face;
    }

    int PointsToPixels(int points) { return layout_testing::PointsToPixels(canvas.Dc(), points); }

    // The rectangle of the latest Record call; a member, so that a test can compare positions with
    // it afterwards.
    RECT drawn{};
};

// Each b doubles the weight it inherits: 400 gives 800, the next would give 1600 and is capped at
// 900, and the third stays there. Starting from 300 it gives 600, which shows that the tag does
// not set a fixed weight.
TEST_F(TagEffects, BoldDoublesTheWeightUpTo900) {
    const DrawingLog log =
        Record("plain <b>one <b>two <b>three</b></b></b> <font weight=300><b>light</b></font>");
    EXPECT_EQ(TextOf(log, "plain").font.lfWeight, 400);
    EXPECT_EQ(TextOf(log, "one").font.lfWeight, 800);
    EXPECT_EQ(TextOf(log, "two").font.lfWeight, 900);
    EXPECT_EQ(TextOf(log, "three").font.lfWeight, 900);
    EXPECT_EQ(TextOf(log, "light").font.lfWeight, 600);
}

// These tags flip the inherited flag instead of setting it, so em inside i turns the text upright
// and a second u removes the underline. The tags of a pair are also interchangeable: the closing
// em ends the italics that i began, which leaves "after" upright.
TEST_F(TagEffects, ToggledStylesCancelWhenNested) {
    const DrawingLog log = Record(
        "<i>slanted <em>upright</em> <u>under <u>over</u></u> <s>gone <strike>back</strike></s>"
        "</i> <i>closed by em</em> after");
    const DrawnText slanted = TextOf(log, "slanted");
    EXPECT_EQ(slanted.font.lfItalic, 1);
    EXPECT_EQ(TextOf(log, "upright").font.lfItalic, 0);
    EXPECT_EQ(TextOf(log, "under").font.lfUnderline, 1);
    EXPECT_EQ(TextOf(log, "over").font.lfUnderline, 0);
    EXPECT_EQ(TextOf(log, "gone").font.lfStrikeOut, 1);
    EXPECT_EQ(TextOf(log, "back").font.lfStrikeOut, 0);
    EXPECT_EQ(TextOf(log, "closed by em").font.lfItalic, 1);
    EXPECT_EQ(TextOf(log, "after").font.lfItalic, 0);
}

TEST_F(TagEffects, FontSizesInEveryForm) {
    struct Case {
        std::string size;
        int pixels;
    };
    // Bare numbers up to 7 are looked up as HTML sizes and from 8 on are pixels, so "7" gives 36
    // while "8" gives 8. A sign does not make the size relative: "-5" is HTML size 5, 18 pixels. A
    // percentage is taken from the inherited size, and an empty value keeps that size.
    const std::vector<Case> cases = {
        {"12", 12},  // pixels
        {"3", 12},   // an HTML size
        {"1", 8},
        {"7", 36},
        {"8", 8},
        {"+2", 10},  // the sign is dropped: HTML size 2
        {"-5", 18},
        {"0x10", 16},
        {"10pt", PointsToPixels(10)},
        {"25px", 25},
        {"50%", kBodySize / 2},
        {"", kBodySize},
    };
    for (const Case& c : cases) {
        const DrawingLog log = Record("<font size=\"" + c.size + "\">sized</font>");
        // The height is positive, which GDI reads as the height of the character cell, not of the
        // characters alone.
        EXPECT_EQ(TextOf(log, "sized").font.lfHeight, c.pixels) << "size " << c.size;
    }
}

TEST_F(TagEffects, FontStyleLettersWithPlusAndMinus) {
    struct Case {
        const char* letters;
        int weight, italic, underline, strikeOut;
    };
    // A sign holds for the next letter only: "-bi" drops bold but still sets italic, and in "-+u"
    // the plus replaces the minus. Letters apply from left to right, so "b-b" ends up plain. Here
    // b sets 700 and does not double the weight as the b tag does. Unknown letters and capitals
    // are ignored.
    const Case cases[] = {
        {"b", 700, 0, 0, 0},    {"i", 400, 1, 0, 0},   {"u", 400, 0, 1, 0},   {"s", 400, 0, 0, 1},
        {"bius", 700, 1, 1, 1}, {"-b", 400, 0, 0, 0},  {"b-b", 400, 0, 0, 0}, {"-bi", 400, 1, 0, 0},
        {"+i", 400, 1, 0, 0},   {"-+u", 400, 0, 1, 0}, {"xyz", 400, 0, 0, 0}, {"B", 400, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const DrawingLog log =
            Record(std::string("<font style=\"") + c.letters + "\">letters</font>");
        const DrawnText text = TextOf(log, "letters");
        EXPECT_EQ(text.font.lfWeight, c.weight) << c.letters;
        EXPECT_EQ(text.font.lfItalic, c.italic) << c.letters;
        EXPECT_EQ(text.font.lfUnderline, c.underline) << c.letters;
        EXPECT_EQ(text.font.lfStrikeOut, c.strikeOut) << c.letters;
    }
    // A "-" switches an inherited attribute off.
    const DrawingLog off = Record("<i><u><font style=\"-i-u\">none</font></u></i>");
    EXPECT_EQ(TextOf(off, "none").font.lfItalic, 0);
    EXPECT_EQ(TextOf(off, "none").font.lfUnderline, 0);

    // "o" is a line the layout draws above the text, in the text's colour.
    const DrawingLog over = Record("<font style=o color=#00ff00>lined</font>");
    const DrawnText lined = TextOf(over, "lined");
    // Stops the test here when no line was recorded, since lines[0] is read next.
    ASSERT_FALSE(over.lines.empty());
    EXPECT_EQ(over.lines[0].from.y, lined.at.y);
    EXPECT_EQ(over.lines[0].pen.lopnColor, RGB(0, 255, 0));
}

// Attributes are checked both with usable values and with empty or unknown ones. Weight takes a
// word or a number, so bold gives 700 and 250 is passed on as it is; an unknown colour name leaves
// the inherited black in place.
TEST_F(TagEffects, FontFaceColourWeightAndBackground) {
    const DrawingLog log = Record(
        "<font face=\"DejaVu Serif\" color=red weight=bold>serif</font> "
        "<font face=\"\">noface</font> <font color=nosuch>kept</font> "
        "<font color=#00ff00 weight=250>green</font> "
        "<font bkgnd=transparent>clear</font> <font bkgnd=yellow>marked</font> "
        "<font bkgnd=\"\">empty</font>");
    const DrawnText serif = TextOf(log, "serif");
    EXPECT_EQ(Face(serif), "DejaVu Serif");
    EXPECT_EQ(serif.textColor, RGB(255, 0, 0));
    EXPECT_EQ(serif.font.lfWeight, 700);
    // An empty face replaces the inherited one with an empty name, unlike an empty size, which
    // changes nothing.
    EXPECT_EQ(Face(TextOf(log, "noface")), "");
    EXPECT_EQ(TextOf(log, "kept").textColor, RGB(0, 0, 0));
    EXPECT_EQ(TextOf(log, "green").textColor, RGB(0, 255, 0));
    EXPECT_EQ(TextOf(log, "green").font.lfWeight, 250);
    EXPECT_EQ(TextOf(log, "clear").backMode, TRANSPARENT);
    EXPECT_EQ(TextOf(log, "marked").backMode, OPAQUE);
    EXPECT_EQ(TextOf(log, "marked").backColor, RGB(255, 255, 0));
    // An empty colour keeps the background colour but makes it opaque.
    EXPECT_EQ(TextOf(log, "empty").backMode, OPAQUE);
    EXPECT_EQ(TextOf(log, "empty").backColor, RGB(255, 255, 255));
}

TEST_F(TagEffects, DisabledColoursAndBackgrounds) {
    // A colour that the markup does not name, so a match can only come from SetDisabledColor.
    const COLORREF disabled = RGB(120, 130, 140);
    renderer.SetEnabled(0);
    renderer.SetDisabledColor(disabled);
    const DrawingLog log = Record(
        "plain <font color=red>red</font> <font bkgnd=yellow>marked</font> "
        "<span class=cpp-comment>comment</span>");
    // The disabled colour wins over the default text colour, over a font tag and over a span's
    // class alike, while a background colour is dropped and the text is drawn transparently.
    EXPECT_EQ(TextOf(log, "plain").textColor, disabled);
    EXPECT_EQ(TextOf(log, "red").textColor, disabled);
    EXPECT_EQ(TextOf(log, "marked").backMode, TRANSPARENT);
    EXPECT_EQ(TextOf(log, "comment").textColor, disabled);
}

TEST_F(TagEffects, AlignmentTagsSetTheLineRecords) {
    struct Case {
        const char* markup;
        int align;
    };
    // The codes are 0 for left, 1 for centre, 2 for right and 3 for justify. Inner tags replace
    // outer ones, so left inside right gives 0. After the closing center tag, "c" is back at left
    // and turns the whole line to 0; without it "b" is last and the line is centred.
    const Case cases[] = {
        {"<right>x</right>", 2},
        {"<center>x</center>", 1},
        {"<justify>x</justify>", 3},
        {"<right><left>x</left></right>", 0},
        // The last item placed on the line decides.
        {"a<center>b</center>c", 0},
        {"a<center>b</center>", 1},
    };
    for (const Case& c : cases) {
        Measure(c.markup);
        // Lines()[0] is read next, so a markup that left no line has to end the test here.
        ASSERT_FALSE(Lines().empty()) << c.markup;
        EXPECT_EQ(Lines()[0].lineAlign, c.align) << c.markup;
    }
}

TEST_F(TagEffects, VerticalAlignmentTagsPlaceTextInATallLine) {
    FontProbe small(canvas.Dc(), kFace, 10);
    // A 60-pixel picture makes the line tall; the text's descent is added below.
    struct Case {
        const char* tag;
        int y;
    };
    // The picture stands on the baseline, so the line is 60 pixels plus the small font's descent.
    // With a cell of 10 pixels and an ascent of 8 that makes 62: centred text starts at 26 and
    // bottom text at 54. "bottom" puts the baseline on the line's lower edge, so the descent hangs
    // below it.
    const int lineHeight = 60 + small.Height() - small.Ascent();
    const Case cases[] = {
        {"top", 0},
        {"vcenter", (lineHeight - small.Height()) / 2},
        {"middle", (lineHeight - small.Height()) / 2},
        {"bottom", lineHeight - small.Ascent()},
    };
    for (const Case& c : cases) {
        const std::string markup = std::string("<") + c.tag + "><font size=10px>tiny</font></" +
                                   c.tag + "><bmp idres=101 height=60>";
        const DrawingLog log = Record(markup);
        EXPECT_EQ(TextOf(log, "tiny").at.y, c.y) << c.tag;
    }
}

TEST_F(TagEffects, StyleRuleTagsSpansAndLinks) {
    // Both rules are set before Record, which measures and draws at once. The h1, sub and big tags
    // get no rule here, so their values below come from what the renderer starts with.
    renderer.SetStyleRule(".hot", "color: #ff0000; font-weight: bold");
    renderer.SetStyleRule("a:link", "color: #0000ff; text-decoration: underline");
    const DrawingLog log = Record(
        "<h1>title</h1> <sub>low</sub> <big>large</big> <span class=hot>hot</span> "
        "<span class=nosuch>plain</span> <a href=\"C:\\x.htm\">link</a>");
    const DrawnText title = TextOf(log, "title");
    EXPECT_EQ(title.font.lfHeight, PointsToPixels(14));
    EXPECT_EQ(title.font.lfWeight, 700);
    EXPECT_EQ(Face(title), "verdana");
    // MulDiv rounds to the nearest whole number where a plain division would cut off: 65 percent
    // of 15 is 9.75 and gives 10, not 9.
    EXPECT_EQ(TextOf(log, "low").font.lfHeight, MulDiv(kBodySize, 65, 100));
    EXPECT_EQ(TextOf(log, "large").font.lfHeight, MulDiv(kBodySize, 125, 100));
    EXPECT_EQ(TextOf(log, "hot").textColor, RGB(255, 0, 0));
    EXPECT_EQ(TextOf(log, "hot").font.lfWeight, 700);
    // A class without a rule leaves the surrounding style as it is.
    EXPECT_EQ(TextOf(log, "plain").textColor, RGB(0, 0, 0));
    EXPECT_EQ(TextOf(log, "link").textColor, RGB(0, 0, 255));
    EXPECT_EQ(TextOf(log, "link").font.lfUnderline, 1);
}

TEST_F(TagEffects, AnchorKindsAndTargets) {
    Record(
        "<a href=\"C:\\one.htm\">one</a> <a msg=go>two</a> <a>three</a> "
        "<a href=first msg=second>four</a> <a href=\"\">five</a>");
    const std::vector<richtext::HotArea>& areas = renderer.HotAreas();
    // The loop below reads five areas by index, so the count has to hold first. An anchor with no
    // attributes also gets an area and takes up a link index.
    ASSERT_EQ(areas.size(), 5u);
    const struct {
        int kind;
        // Kind 1 is an href and kind 2 a msg. In the fourth anchor the msg decides both kind and
        // target although an href comes first. A bare anchor counts as a msg with no target, while
        // an empty href is still an href.
        const char* target;
    } expected[] = {{1, "C:\\one.htm"}, {2, "go"}, {2, ""}, {2, "second"}, {1, ""}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(areas[i].linkIndex, i);
        EXPECT_EQ(areas[i].linkKind, expected[i].kind) << i;
        EXPECT_EQ(areas[i].target, expected[i].target) << i;
    }
}

TEST_F(TagEffects, HorizontalRuleWidthsAndHeights) {
    FontProbe body(canvas.Dc(), kFace, kBodySize);
    // Alone, a rule of 100 percent is one pixel plus all of itself.
    SIZE size = Measure("<hr>");
    EXPECT_EQ(size.cx, 3);
    EXPECT_EQ(size.cy, 9 + 1);
    size = Measure("<hr size=3>");
    EXPECT_EQ(size.cy, 11 + 1);
    // Beside other lines: one pixel more than the widest of them.
    const int textWidth = body.Width("some words");
    size = Measure("some words<br><hr>");
    EXPECT_EQ(size.cx, textWidth + 2);
    EXPECT_EQ(Lines()[1].percentWidth, 100);
    EXPECT_EQ(Lines()[1].lineHeight, 9);

    struct Case {
        const char* markup;
        int width;  // drawn into a rectangle 300 pixels wide
        int thickness;
        COLORREF colour;
        int lineHeight;
    };
    const Case cases[] = {
        {"<hr>", 300, 1, RGB(0, 0, 0), 9},
        {"<hr width=50%>", 150, 1, RGB(0, 0, 0), 9},
        {"<hr width=120>", 120, 1, RGB(0, 0, 0), 9},
        {"<hr width=120 size=4 color=#00ff00>", 120, 4, RGB(0, 255, 0), 12},
        {"<hr width=1in>", layout_testing::PointsToPixels(canvas.Dc(), 72), 1, RGB(0, 0, 0), 9},
    };
    for (const Case& c : cases) {
        const DrawingLog log = Record(c.markup, 300);
        ASSERT_EQ(log.lines.size(), 1u) << c.markup;
        const pictures::DrawnLine& line = log.lines[0];
        // A thick pen's round ends pass the line's ends by half its thickness:
        // they are drawn that far in, so that the rule keeps to its width.
        const int startInset = c.thickness / 2;
        const int endInset = c.thickness > 1 ? c.thickness - c.thickness / 2 : 0;
        EXPECT_EQ(line.from.x, startInset) << c.markup;
        EXPECT_EQ(line.to.x, c.width - endInset) << c.markup;
        EXPECT_EQ(line.from.y, c.lineHeight / 2) << c.markup;
        EXPECT_EQ(line.to.y, line.from.y) << c.markup;
        EXPECT_EQ(line.pen.lopnWidth.x, c.thickness) << c.markup;
        EXPECT_EQ(line.pen.lopnColor, c.colour) << c.markup;
        EXPECT_EQ(Lines()[0].lineHeight, c.lineHeight) << c.markup;
    }
    // No thickness, no line; the rule's own style rule and the disabled colour.
    EXPECT_TRUE(Record("<hr size=0>", 300).lines.empty());
    renderer.SetStyleRule("hr", "color: #0000ff; size: 2");
    DrawingLog log = Record("<hr>", 300);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].pen.lopnColor, RGB(0, 0, 255));
    EXPECT_EQ(log.lines[0].pen.lopnWidth.x, 2);
    renderer.SetEnabled(0);
    renderer.SetDisabledColor(RGB(99, 99, 99));
    log = Record("<hr color=red>", 300);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].pen.lopnColor, RGB(99, 99, 99));
}

TEST_F(TagEffects, LineBreakAndTabCounts) {
    FontProbe body(canvas.Dc(), kFace, kBodySize);
    const int line = body.LineHeight("ab");
    struct Case {
        const char* markup;
        int height;
    };
    // A count is read only after an equals sign: "br=3" makes three breaks and so four lines,
    // while "br 3" is a single break. A count of 0 is raised to 1, and a closing br tag breaks the
    // line too.
    const Case breaks[] = {
        {"a<br>b", 2 * line},
        {"a<br=3>b", 4 * line},
        {"a<br 3>b", 2 * line},
        {"a<br=0>b", 2 * line},
        {"a</br>b", 2 * line},
        {"a<br />b", 2 * line},
        {"a<br/>b", body.LineHeight("ab")},  // "br/" is no tag
    };
    for (const Case& c : breaks) {
        // Measure adds one pixel to the summed line heights.
        EXPECT_EQ(Measure(c.markup).cy, c.height + 1) << c.markup;
    }
    struct TabCase {
        const char* markup;
        int x;
    };
    // A tab moves to a stop at a multiple of 32 pixels and does not add 32 to the position: "ab"
    // followed by one tab still puts x at 32, and two tabs put it at 64. As with br, a count needs
    // the equals sign and 0 counts as 1.
    const TabCase tabs[] = {
        {"<t>x", 32},   {"<t=3>x", 96}, {"<t=0>x", 32},
        {"<t 3>x", 32}, {"ab<t>x", 32}, {"ab<t=2>x", 64},
    };
    for (const TabCase& c : tabs) {
        const DrawingLog log = Record(c.markup);
        EXPECT_EQ(TextOf(log, "x").at.x, c.x) << c.markup;
    }
}

TEST_F(TagEffects, StringsFromTheProgramsOwnResources) {
    FontProbe body(canvas.Dc(), kFace, kBodySize);
    struct Case {
        const char* markup;
        const char* text;
    };
    // The identifier may be decimal or hexadecimal; 0x78 is 120, so the first two cases load the
    // same string.
    const Case cases[] = {
        {"<string idres=120>", "Hello string"},
        {"<string idres=0x78>", "Hello string"},
        {"<string idres=121>", "문자열 표시"},
        // The module named is not used: the string is the program's own.
        {"<string iddll=120 srcdll=\"C:\\some\\module.dll\">", "Hello string"},
    };
    for (const Case& c : cases) {
        const SIZE size = Measure(c.markup);
        EXPECT_EQ(size.cx, body.Width(c.text) + 1) << c.markup;
        const DrawingLog log = Record(c.markup);
        // Looks for the whole text, so the width above cannot pass with other text of equal width.
        EXPECT_NE(log.Find(c.text), nullptr) << c.markup;
    }
    // An unknown identifier, or none at all, gives no text, which leaves just the pixel that
    // Measure adds.
    EXPECT_EQ(Measure("<string idres=999>").cx, 1);
    EXPECT_EQ(Measure("<string>").cx, 1);

    Record("go <a msg=x><string idres=120></a>");
    ASSERT_EQ(renderer.HotAreas().size(), 1u);
    const RECT area = renderer.HotAreas()[0].rect;
    // The rectangle begins at 0, so the link starts where "go " ends, and its area is as wide as
    // the loaded string, not as the tag.
    EXPECT_EQ(area.left, body.Width("go "));
    EXPECT_EQ(area.right - area.left, body.Width("Hello string"));
}

}  // namespace
