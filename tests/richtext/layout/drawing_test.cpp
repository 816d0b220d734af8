// What the drawing pass puts on the pixels of a 32-bit DIB section: where text
// lands, its colours, justification and alignment from the stored lines, and
// the device context left as it was found.
#include <string>
#include <vector>

#include "tests/support/layout_fixture.h"

namespace layout_testing {
namespace {

using Drawing = LayoutTest;

constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Edges may coincide: right and bottom are exclusive in both rectangles, so ink that fills outer
// exactly is still inside.
bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Top of each stored line, relative to the top of the text.
std::vector<int> LineTops(const std::vector<richtext::LineRecord>& lines, int count) {
    // Each top is the sum of the heights before it: lines of 20, 24 and 20 pixels give 0, 20 and
    // 44.
    std::vector<int> tops;
    int y = 0;
    for (int i = 0; i < count; ++i) {
        tops.push_back(y);
        y += lines[i].lineHeight;
    }
    return tops;
}

TEST_F(Drawing, InkStaysInsideTheMeasuredRectangle) {
    struct Case {
        const char* markup;
        int maxWidth;
    };
    // The cases gather what could push ink over an edge: large and mixed fonts, raised and lowered
    // text, an overline, tabs, alignment, and a single word wider than its limit of 50 pixels.
    const Case cases[] = {
        {"Hello, world", 0},
        {"<font face='굴림' color='#2040a0' size=5><b>설치할 구성 요소를 고르십시오</b></font>", 0},
        {"<font face=Verdana color=navy size=4><b>Removal</b></font><br>Pick the parts to remove.",
         0},
        {"A paragraph long enough to wrap over several lines, with commas, hyphen-ated words "
         "and a few more words at its end.",
         160},
        {"<center>short</center><br>a much longer line here", 0},
        {"<right>r</right><br>a wider line", 0},
        {"<justify>words that are spread over the width of the box, line by line, "
         "<b>bold ones too</b> and plain ones.</justify>",
         180},
        {"<font bkgnd=#00ff00>boxed</font> text", 0},
        {"a<t>b<t=2>c", 0},
        {"<font style=o>over</font>line", 0},
        {"x<sup>2</sup>+H<sub>2</sub>O", 0},
        {"<font size=40>Big</font><middle>m</middle><top>t</top><bottom>b</bottom>", 0},
        {"mmmmmmmmmmmmmmmmmmmmmmmm", 50},
    };
    for (const Case& c : cases) {
        // One renderer and one canvas serve all cases, so the limit is set and the canvas cleared
        // each time; otherwise the 160 of one case would wrap the next one, and old ink would
        // count as new.
        renderer.SetMaxWidth(c.maxWidth);
        canvas.Fill(kWhite);
        // The odd offset from the corner exposes a piece that is placed without adding the
        // rectangle's origin.
        RECT rect = MeasureAndDraw(c.markup, 41, 27);
        RECT ink = canvas.BoundsOfAllBut(kWhite);
        EXPECT_FALSE(IsEmpty(ink)) << c.markup;
        // The rectangle comes from the measured size, so this ties the two passes together: Draw
        // may not use more room than Measure announced.
        EXPECT_TRUE(Inside(ink, rect))
            << c.markup << ": ink " << Describe(ink) << " rect " << Describe(rect);
    }
}

TEST_F(Drawing, ColoursOfFontTagsAndStyleRulesAppear) {
    renderer.SetStyleRule(".teal", "color: teal; font-size: 30px");
    const std::string markup =
        "<font color=red size=30><b>RR</b></font><font color='#0000ff' size=30><b>BB</b></font>"
        "<font color=0x00ff00 size=30><b>GG</b></font><span class=teal><b>TT</b></span>";
    struct Piece {
        const char* text;
        COLORREF colour;
    };
    const Piece pieces[] = {{"RR", kRed}, {"BB", kBlue}, {"GG", kGreen}, {"TT", RGB(0, 128, 128)}};
    // The b tag doubles the normal weight of 400, hence 800; with another weight the widths below
    // would not match.
    FontProbe bold(canvas.Dc(), kFace, 30, 800);
    RECT rect = MeasureAndDraw(markup, 10, 10);
    int x = rect.left;
    for (const Piece& piece : pieces) {
        const int width = bold.Width(piece.text);
        RECT where = canvas.BoundsOf(piece.colour);
        // Asks for some pixels of the exact colour only, because font smoothing can mix the edges
        // of the letters with the background.
        EXPECT_GT(canvas.Count(piece.colour), 20) << piece.text;
        EXPECT_GE(where.left, x) << piece.text;
        // The pieces stand side by side with no gap, so each colour has to stay between the summed
        // widths before it and its own right end.
        EXPECT_LE(where.right, x + width) << piece.text;
        x += width;
    }
}

// The pages' headers: a font tag with face, colour and size around a bold title.
TEST(PageHeader, TitleInTheFontTagsFaceSizeAndColour) {
    // Uses its own canvas and renderer instead of the fixture's, so nothing a fixture sets up
    // takes part.
    Canvas canvas(500, 100);
    richtext::MarkupRenderer renderer;
    const std::string title = "제거할 구성 요소 선택";
    SIZE size{};
    renderer.Measure(
        canvas.Dc(),
        ("<font face=\"굴림\" color=\"#000080\" size=\"4\"><b>" + title + "</b></font>").c_str(),
        size);
    FontProbe expected(canvas.Dc(), "굴림", 14, 800);  // HTML size 4; b doubles the weight
    // Measure answers one pixel more than the text needs, in both directions.
    EXPECT_EQ(size.cx, expected.Width(title) + 1);
    EXPECT_EQ(size.cy, expected.LineHeight(title) + 1);
    const RECT rect{8, 8, 8 + size.cx, 8 + size.cy};
    renderer.Draw(canvas.Dc(), rect);
    EXPECT_GT(canvas.Count(RGB(0, 0, 0x80)), 30);
    EXPECT_TRUE(Inside(canvas.BoundsOfAllBut(kWhite), rect));
}

TEST_F(Drawing, DisabledRendererDrawsEveryColourInTheDisabledOne) {
    const COLORREF disabled = RGB(200, 0, 200);
    renderer.SetEnabled(0);
    renderer.SetDisabledColor(disabled);
    renderer.SetStyleRule(".teal", "color: teal");
    MeasureAndDraw(
        "<font color=red size=30><b>RR</b></font><span class=teal><b>TT</b></span>"
        "<font bkgnd=yellow size=30>box</font>",
        10, 10);
    // Checks for the colours that the markup and the rule name: none may reach a pixel, even where
    // a tag sets it directly.
    EXPECT_EQ(canvas.Count(kRed), 0);
    EXPECT_EQ(canvas.Count(RGB(0, 128, 128)), 0);
    EXPECT_EQ(canvas.Count(RGB(255, 255, 0)), 0) << "the background goes transparent";
    EXPECT_GT(canvas.Count(disabled), 20);
}

TEST_F(Drawing, JustifiedLinesSpanTheFullWidthAcrossFonts) {
    std::string words;
    for (int i = 0; i < 4; ++i) {
        words += "alpha <b>beta gamma</b> delta <font size=26>epsilon zeta</font> eta theta ";
    }
    // The background colour makes the box of each piece visible, blanks included, so a line's
    // extent can be read from one row of pixels. The break in the middle gives a second paragraph,
    // and with it a second line that must stay unstretched.
    const std::string markup = "<justify><font bkgnd=#00ff00>" + words + "<br>ended by a break " +
                               words + "</font></justify>";
    renderer.SetMaxWidth(330);
    RECT rect = MeasureAndDraw(markup, 0, 0);
    const int available = rect.right - rect.left;

    const int lineCount = static_cast<int>(Lines().size());
    // Enough lines for the counts after the loop: at least four wrapped ones and the two paragraph
    // ends.
    ASSERT_GE(lineCount, 6);
    FontProbe body(canvas.Dc(), kFace, kBodySize);
    const std::vector<int> tops = LineTops(Lines(), lineCount);
    int stretched = 0, unstretched = 0;
    for (int i = 0; i < lineCount; ++i) {
        const richtext::LineRecord& line = Lines()[i];
        ASSERT_EQ(line.lineAlign, 3) << "line " << i;
        // A line's record holds its full height and the part below the baseline, so the baseline
        // is the line's lower edge less the descent.
        const int baseline = rect.top + tops[i] + line.lineHeight - line.lineDescent;
        int first = 0, end = 0;
        // Boxes of different fonts share the baseline, not the top or bottom, so the row just
        // above it crosses all of them.
        canvas.RowInk(baseline - 1, kWhite, first, end);
        EXPECT_EQ(first, rect.left) << "line " << i;
        // The pieces' boxes, drawn with the justification in effect, leave no gap.
        EXPECT_EQ(canvas.CountOtherInRow(baseline - 1, first, end, kWhite), end - first)
            << "line " << i;
        if (line.wrapped) {
            ++stretched;
            // A line that ended by wrapping is stretched to the full width. The two lines that end
            // a paragraph keep their natural width.
            EXPECT_EQ(end - first, available) << "wrapped line " << i;
        } else {
            ++unstretched;
            // Both end in "theta ": the recorded width counts the blank, the drawing leaves it.
            EXPECT_EQ(end - first, line.lineWidth - body.Width(" "))
                << "last line of a paragraph " << i;
            // A line that nearly filled the width would pass whether stretched or not, so the text
            // has to leave at least 9 pixels free.
            EXPECT_LT(line.lineWidth, available - 8) << "line " << i << " must show the difference";
        }
    }
    EXPECT_GE(stretched, 4);
    EXPECT_EQ(unstretched, 2) << "the line before the break and the last one";
}

TEST_F(Drawing, AlignedLinesKeepTheirTrailingBlankInTheirWidth) {
    FontProbe body(canvas.Dc(), kFace, kBodySize);
    struct Case {
        const char* markup;
        const char* piece;     // what is drawn of the aligned line
        const char* recorded;  // what its recorded width counts
        int align;
    };
    const Case cases[] = {
        {"<center><font bkgnd=#00ff00>abc </font></center><br>abcdefghijklmn", "abc", "abc ", 1},
        {"<center><font bkgnd=#00ff00>abc</font></center><br>abcdefghijklmn", "abc", "abc", 1},
        {"<right><font bkgnd=#00ff00>abc </font></right><br>abcdefghijklmn", "abc", "abc ", 2},
    };
    for (const Case& c : cases) {
        canvas.Fill(kWhite);
        RECT rect = MeasureAndDraw(c.markup, 20, 20);
        const int available = rect.right - rect.left;
        ASSERT_EQ(Lines()[0].lineWidth, body.Width(c.recorded)) << c.markup;
        // The recorded width decides the position. With 100 pixels available and 30 recorded, 70
        // are spare: a centred line starts at 35 and a right-aligned one at 70. A trailing blank
        // of 4 pixels is part of those 30, so the visible text ends 4 pixels short of the right
        // edge.
        const int spare = available - body.Width(c.recorded);
        const int left = rect.left + (c.align == 1 ? spare / 2 : spare);
        RECT box = canvas.BoundsOf(kGreen);
        EXPECT_EQ(box.left, left) << c.markup;
        EXPECT_EQ(box.right, left + body.Width(c.piece)) << c.markup;
    }
}

// With the default style sheet: body text at 10 points, sub and sup at 65 per
// cent of it. Boxes with opaque backgrounds show where each piece was put.
TEST(VerticalPlacement, SubAndSupSitOnTheLineEdges) {
    // The expected positions are worked out from the font metrics alone and then compared with the
    // coloured boxes. Each piece has a background of its own, so red is the body text, green the
    // sub and blue the sup.
    Canvas canvas(400, 200);
    richtext::MarkupRenderer renderer;
    HDC dc = canvas.Dc();
    // Converted with the canvas's own resolution, since the number of pixels in 10 points depends
    // on the device.
    const int bodySize = PointsToPixels(dc, 10);
    FontProbe body(dc, "verdana", bodySize);
    FontProbe small(dc, "verdana", MulDiv(bodySize, 65, 100));
    SIZE size{};
    renderer.Measure(dc,
                     "<font bkgnd=#ff0000>Xg</font><font bkgnd=#00ff00><sub>i</sub></font>"
                     "<font bkgnd=#0000ff><sup>j</sup></font>",
                     size);
    const RECT rect{10, 10, 10 + size.cx, 10 + size.cy};
    renderer.Draw(dc, rect);

    const int bodyDescent = body.Extent("Xg").cy - body.Ascent();
    const int smallDescent = small.Extent("i").cy - small.Ascent();
    const int lineDescent = std::max(bodyDescent, smallDescent);
    // The line takes the largest ascent, 4 pixels for the raised text and the largest descent.
    // With ascents of 14 and 9 and descents of 3 and 2 that is 21; the body text then starts at 4,
    // the sub at 12 and the sup at 0.
    const int lineHeight = std::max(body.Ascent(), small.Ascent()) + 4 + lineDescent;
    // The positions below all build on lineHeight, so a wrong height ends the test before they
    // give misleading failures.
    ASSERT_EQ(size.cy, lineHeight + 1);

    const RECT text = canvas.BoundsOf(kRed);
    const RECT sub = canvas.BoundsOf(kGreen);
    const RECT sup = canvas.BoundsOf(kBlue);
    EXPECT_EQ(text.top, rect.top + lineHeight - body.Ascent() - lineDescent);
    EXPECT_EQ(text.bottom - text.top, body.Height());
    // Sub: its baseline on the line's bottom edge, lineDescent below the body text's.
    EXPECT_EQ(sub.top + small.Ascent(), rect.top + lineHeight);
    EXPECT_EQ(sub.top + small.Ascent(), text.top + body.Ascent() + lineDescent);
    EXPECT_EQ(sub.left, text.right);
    // Sup: its top on the line's top edge, 4 pixels above the body text's.
    EXPECT_EQ(sup.top, rect.top);
    EXPECT_EQ(sup.top, text.top - 4);
    EXPECT_EQ(sup.bottom - sup.top, small.Height());
    EXPECT_EQ(sup.left, sub.right);
}

TEST_F(Drawing, VerticalAlignmentTagsPlaceSmallTextInATallLine) {
    HDC dc = canvas.Dc();
    FontProbe tall(dc, kFace, 40);
    FontProbe small(dc, kFace, 12);
    const int lineDescent =
        std::max(tall.Extent("X").cy - tall.Ascent(), small.Extent("s").cy - small.Ascent());
    // The same sum as for sub and sup, 4 pixels included, although this text has neither. With a
    // tall ascent of 32, a descent of 8 and a small cell of 12 with an ascent of 10, the height is
    // 44 and the offsets are 0 for top, 16 for centred, 34 for bottom and 26 for baseline.
    const int lineHeight = tall.Ascent() + 4 + lineDescent;
    struct Case {
        const char* tag;
        int offset;  // of the small text's top from the line's top
    };
    const Case cases[] = {
        {"top", 0},
        {"vcenter", (lineHeight - small.Height()) / 2},
        {"middle", (lineHeight - small.Height()) / 2},
        {"bottom", lineHeight - small.Ascent()},
        {"baseline", lineHeight - small.Ascent() - lineDescent},
    };
    for (const Case& c : cases) {
        canvas.Fill(kWhite);
        // Only the small text has a background, so the green box is exactly its character cell;
        // the large X just sets the height of the line.
        const std::string markup =
            std::string("<font size=40>X</font><font size=12 bkgnd=#00ff00><") + c.tag + ">s</" +
            c.tag + "></font>";
        RECT rect = MeasureAndDraw(markup, 5, 5);
        ASSERT_EQ(rect.bottom - rect.top, lineHeight + 1) << c.tag;
        RECT box = canvas.BoundsOf(kGreen);
        EXPECT_EQ(box.top - rect.top, c.offset) << c.tag;
        EXPECT_EQ(box.bottom - box.top, small.Height()) << c.tag;
    }
}

TEST_F(Drawing, OverlineIsDrawnOverThePiece) {
    FontProbe body(canvas.Dc(), kFace, kBodySize);
    // The style letter b sets 700, unlike the b tag, which would double the weight to 800.
    FontProbe bold(canvas.Dc(), kFace, kBodySize, 700);
    struct Case {
        const char* markup;
        const FontProbe* font;
        int rows;
    };
    // The bold line is two pixels thick, the normal one a single pixel, and "o-o" switches the
    // line off again.
    const Case cases[] = {{"<font color=red style=o>over</font>", &body, 1},
                          {"<font color=red style=bo>over</font>", &bold, 2},
                          {"<font color=red style=o-o>over</font>", &body, 0}};
    for (const Case& c : cases) {
        canvas.Fill(kWhite);
        RECT rect = MeasureAndDraw(c.markup, 10, 10);
        const int width = c.font->Width("over");
        int fullRows = 0;
        // Starts two rows above the rectangle, so a line that reached over its upper edge would be
        // counted too.
        for (int y = rect.top - 2; y < rect.bottom; ++y) {
            int red = 0;
            for (int x = rect.left; x < rect.left + width; ++x) red += canvas.At(x, y) == kRed;
            // A row counts only when it is red across the whole word. Rows through the letters
            // have gaps between the strokes, so they do not count as a line.
            fullRows += red == width;
        }
        EXPECT_EQ(fullRows, c.rows) << c.markup;
    }
}

TEST_F(Drawing, DeviceContextIsLeftAsItWasFound) {
    HDC dc = canvas.Dc();
    LOGFONTA own{};
    // The font and both colours differ from a new device context's defaults, so a renderer that
    // merely reset them would fail the checks below.
    own.lfHeight = 17;
    lstrcpyA(own.lfFaceName, kFace.c_str());
    HFONT font = CreateFontIndirectA(&own);
    HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkColor(dc, RGB(4, 5, 6));
    // The text contains blanks because justification widens only those; extra space left set after
    // drawing would make the second measurement longer.
    SIZE before{};
    GetTextExtentPoint32A(dc, "a b c d", 7, &before);

    // A narrow limit makes the justified text wrap, so Draw really has to change the spacing that
    // is checked afterwards.
    renderer.SetMaxWidth(120);
    MeasureAndDraw(
        "<justify><font bkgnd=red color=blue>several words to justify <b>over</b> lines, and "
        "more</font></justify>",
        0, 0);

    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(GetBkColor(dc), RGB(4, 5, 6));
    SIZE after{};
    GetTextExtentPoint32A(dc, "a b c d", 7, &after);
    EXPECT_EQ(after.cx, before.cx) << "no justification left behind";
    // A font must not be deleted while it is selected, so the old one goes back first.
    SelectObject(dc, previous);
    DeleteObject(font);
}

// Justification is set only where it changes, so each pass sets none first:
// one the caller left would widen what the pass measures and draws.
TEST_F(Drawing, AJustificationTheCallerLeftChangesNothing) {
    const std::string markup = "<justify>words <b>to</b> spread over lines, and more</justify>";
    renderer.SetMaxWidth(120);
    const RECT plain = MeasureAndDraw(markup, 5, 5);
    const std::string drawn = canvas.Snapshot();
    for (int pass = 0; pass < 2; ++pass) {
        canvas.Fill(kWhite);
        SetTextJustification(canvas.Dc(), 40, 2);
        SIZE size{};
        renderer.Measure(canvas.Dc(), markup.c_str(), size);
        EXPECT_EQ(size.cx, plain.right - plain.left) << "pass " << pass;
        EXPECT_EQ(size.cy, plain.bottom - plain.top) << "pass " << pass;
        if (pass == 1) SetTextJustification(canvas.Dc(), 40, 2);
        renderer.Draw(canvas.Dc(), plain);
        EXPECT_TRUE(canvas.Snapshot() == drawn) << "pass " << pass;
        SIZE after{};
        GetTextExtentPoint32A(canvas.Dc(), "a b c", 5, &after);
        SetTextJustification(canvas.Dc(), 0, 0);
        SIZE unjustified{};
        GetTextExtentPoint32A(canvas.Dc(), "a b c", 5, &unjustified);
        EXPECT_EQ(after.cx, unjustified.cx) << "pass " << pass << ": none left behind";
    }
}

// The drawing pass moves its pen by what it draws, without trailing blanks,
// and a cell's box is its column's width, not the width it was measured in:
// the lines break and end where the measuring pass decided, so the line after
// the table still takes its own record and is drawn right-aligned inside.
TEST_F(Drawing, LinesEndWhereTheMeasuringPassEndedThem) {
    struct Case {
        const char* markup;
        int maxWidth;
    };
    const Case cases[] = {
        {"<table><tr><td>Wide cell text<br>&nbsp;</td></tr></table><right>End</right>", 0},
        {"A wide line of text<br> <table border=1><tr><td>cell</td></tr></table>"
         "<right>End</right>",
         0},
        {"A wide line of text\n  <table border=1><tr><td>cell</td></tr></table>"
         "<right>End</right>",
         0},
        {"<table cellpadding=0><tr><td width=60>aaa bbb ccc</td></tr><tr><td width=300>x</td>"
         "</tr></table><right>End</right>",
         400},
        {"<table border=1><tr><td>Wide cell</td></tr></table> <table border=1><tr><td>b</td>"
         "</tr></table><right>End</right>",
         0},
    };
    for (const Case& c : cases) {
        renderer.SetMaxWidth(c.maxWidth);
        canvas.Fill(kWhite);
        const RECT rect = MeasureAndDraw(c.markup, 41, 27);
        EXPECT_FALSE(renderer.LastDrawMeasuredAgain()) << c.markup;
        const RECT ink = canvas.BoundsOfAllBut(kWhite);
        EXPECT_TRUE(Inside(ink, rect))
            << c.markup << ": ink " << Describe(ink) << " rect " << Describe(rect);
        const richtext::LineRecord& last = Lines().back();
        EXPECT_EQ(last.lineAlign, 2) << c.markup;
        int first = 0, end = 0;
        canvas.RowInk(rect.bottom - 1 - last.lineHeight / 2, kWhite, first, end);
        EXPECT_LT(first, end) << c.markup << ": the last line is drawn";
        EXPECT_GE(end, rect.right - 4) << c.markup << ": against the right edge";
        EXPECT_LE(end, rect.right) << c.markup;
    }
}

// A span in ex or em is read under the font in force: a body rule set between
// Measure and Draw changes it. The drawing pass steps through each row by the
// slots the measuring pass gave its cells, so the cell after the span is laid
// out and drawn, and every measured decision is taken.
TEST_F(Drawing, CellsKeepTheirMeasuredSlotsWhenTheFontChangesBeforeDrawing) {
    struct Case {
        const char* markup;
        const char* bodyRule;  // set after Measure, before Draw
    };
    const Case cases[] = {
        {"<table><tr><td colspan=1ex>a</td><td><font color=red>b</font></td></tr></table>",
         "font-size: 40px"},
        {"<table><tr><td colspan=1em>a</td><td><font color=red>b</font></td></tr></table>",
         "font-size: 40px"},
    };
    for (const Case& c : cases) {
        renderer.SetStyleRule("body", "font-size: " + std::to_string(kBodySize) +
                                          "px; font-family: " + kFace + "; color: black");
        SIZE size{};
        renderer.Measure(canvas.Dc(), c.markup, size);
        renderer.SetStyleRule("body", c.bodyRule);
        canvas.Fill(kWhite);
        renderer.Draw(canvas.Dc(), RECT{0, 0, size.cx, size.cy});
        EXPECT_FALSE(renderer.LastDrawMeasuredAgain()) << c.markup;
        EXPECT_TRUE(renderer.LastDrawUsedEveryDecision()) << c.markup;
        EXPECT_GT(canvas.Count(kRed), 0) << c.markup << ": the last cell is drawn";
    }
}

TEST_F(Drawing, AnotherWidthLaysTheTextOutAgainAndDrawsNoLineBelowItsRectangle) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "several words, wrapped ";
    renderer.SetMaxWidth(300);
    SIZE size = Measure(text);
    const std::size_t measuredLines = Lines().size();
    ASSERT_GT(measuredLines, 3u);
    for (int width : {int(size.cx / 2), int(size.cx / 5), 1, 0}) {
        canvas.Fill(kWhite);
        const RECT rect{10, 10, 10 + width, 10 + size.cy};
        renderer.Draw(canvas.Dc(), rect);
        EXPECT_TRUE(renderer.LastDrawMeasuredAgain()) << "width " << width;
        EXPECT_TRUE(renderer.LastDrawUsedEveryDecision()) << "width " << width;
        RECT ink = canvas.BoundsOfAllBut(kWhite);
        EXPECT_FALSE(IsEmpty(ink)) << "width " << width;
        EXPECT_LE(ink.bottom, rect.bottom) << "width " << width;
        // Wrapped at its own width: the words stay inside it.
        if (width > 50) {
            EXPECT_LE(ink.right, rect.right) << "width " << width;
        }
    }
    // Wider than measured: fewer lines than measured, all of them drawn.
    canvas.Fill(kWhite);
    renderer.Draw(canvas.Dc(), RECT{10, 10, 10 + 2 * size.cx, 10 + size.cy});
    EXPECT_TRUE(renderer.LastDrawMeasuredAgain());
    EXPECT_LT(Lines().size(), measuredLines);
    EXPECT_FALSE(IsEmpty(canvas.BoundsOfAllBut(kWhite)));
}

// The records belong to the width they were laid out at: after Draws into
// other widths, one into the measured rectangle draws what the first one drew.
// Without wrapping, a wider rectangle still stretches a flexible table (a label
// of a kind that does not wrap draws into its whole inner width), but the
// stretched widths are that Draw's alone.
TEST_F(Drawing, TheMeasuredRectangleDrawsTheSameAfterDrawsIntoOtherWidths) {
    struct Case {
        const char* markup;
        int maxWidth;
        bool widerReachesFurther;  // ink past the measured right edge in the wider Draw
    };
    const Case cases[] = {
        {"several words, wrapped, <right>and more of them at the right</right> then some", 160,
         true},
        {"<table border=1><tr><td>flexible</td><td bgcolor=red>cells</td></tr></table>"
         "<center>end</center>",
         0, true},
        {"<table border=1><tr><td>flexible columns, wrapped</td><td bgcolor=red>cells</td></tr>"
         "</table>text after",
         120, true},
    };
    for (const Case& c : cases) {
        renderer.SetMaxWidth(c.maxWidth);
        canvas.Fill(kWhite);
        const RECT measured = MeasureAndDraw(c.markup, 20, 20);
        ASSERT_FALSE(renderer.LastDrawMeasuredAgain()) << c.markup;
        const std::string first = canvas.Snapshot();
        const std::size_t lines = Lines().size();
        const int width = measured.right - measured.left;

        canvas.Fill(kWhite);
        renderer.Draw(canvas.Dc(), RECT{20, 20, 20 + 2 * width + 30, measured.bottom});
        EXPECT_TRUE(renderer.LastDrawUsedEveryDecision()) << c.markup;
        EXPECT_EQ(canvas.BoundsOfAllBut(kWhite).right > measured.right, c.widerReachesFurther)
            << c.markup;
        renderer.Draw(canvas.Dc(), RECT{20, 20, 20 + width / 2, measured.bottom});
        EXPECT_TRUE(renderer.LastDrawUsedEveryDecision()) << c.markup;

        canvas.Fill(kWhite);
        renderer.Draw(canvas.Dc(), measured);
        EXPECT_TRUE(renderer.LastDrawUsedEveryDecision()) << c.markup;
        EXPECT_EQ(Lines().size(), lines) << c.markup;
        EXPECT_TRUE(canvas.Snapshot() == first) << c.markup << ": drawn otherwise than at first";
    }
}

TEST(DrawingOrder, DrawBeforeAnyMeasureDrawsNothing) {
    Canvas canvas(100, 50);
    // The whole picture is compared, so a single changed pixel is enough to fail.
    const std::string before = canvas.Snapshot();
    richtext::MarkupRenderer renderer;
    // There are no stored lines yet, and the call has to cope with that and leave the canvas as it
    // is.
    renderer.Draw(canvas.Dc(), RECT{0, 0, 100, 50});
    EXPECT_EQ(canvas.Snapshot(), before);
}

}  // namespace
}  // namespace layout_testing
