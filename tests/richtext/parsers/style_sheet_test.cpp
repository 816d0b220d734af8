// Style rules: reading a sheet, the built-in rules, declarations onto a style on
// a real device context, and the disabled look.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "richtext/markup/text_case.h"
#include "richtext/styles/style_sheet.h"
#include "tests/richtext/parsers/memory_dc.h"

using namespace richtext;
using richtext_test::MemoryDc;

namespace {

using Rules = std::map<std::string, std::string>;

// Copying into an ordered map lets one EXPECT_EQ compare selectors and bodies together, so a
// missing, changed or extra rule fails the test.
Rules RulesOf(const StyleSheet& sheet) { return Rules(sheet.Rules().begin(), sheet.Rules().end()); }

// Makes a case readable in a failure message even when it holds line breaks or double-byte text. A
// byte outside 0x20 to 0x7E becomes a hex escape, so byte 0xB0 is shown as the four characters
// \xB0. Backslashes and quotes inside the text pass through unescaped.
std::string Show(const std::string& text) {
    std::string shown;
    // The byte has to be unsigned: in a signed char, 0xB0 would widen to a negative int and %02X
    // would give FFFFFFB0 instead of B0.
    for (unsigned char c : text) {
        if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c < 0x20 || c > 0x7E) {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return "\"" + shown + "\"";
}

class StyleSheetTest : public testing::Test {
protected:
    MemoryDc dc_{20};
    ColorTable colours_;

    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to measure
    // lengths on a device context that is not ready.
    void SetUp() override { ASSERT_TRUE(dc_.Ready()); }

    // The default arguments give the enabled look, in which declared colours are used as written.
    // With enabled at 0, the second argument takes the place of the declared colours.
    StyleContext Context(int enabled = 1, COLORREF disabled = 0x00777777) const {
        return {{colours_, enabled, disabled}, dc_.Lengths()};
    }
    // Multiplies before dividing because this is integer arithmetic: at 96 dpi, 10 points are 960
    // / 72 = 13, while 96 / 72 taken first would be cut to 1 and give 10.
    int Points(int points) const { return points * dc_.Dpi() / 72; }
};

}  // namespace

TEST(StyleSheetText, DefaultSheetIsSeventeenLinesEndingInCrLf) {
    const std::string text = DefaultStyleSheetText();
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each step moves start past the two bytes of the line break just found. Only a text that ends
    // in CR LF therefore leaves start equal to the text size; an unfinished last line is not
    // collected but leaves start short of it.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "text after the last line break";
    // This must be fatal, because front(), back() and index 8 below are undefined on a vector that
    // is too short.
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines.front(), "body {font-size: 10pt; color:black; font-family:Verdana}");
    EXPECT_EQ(lines[8], "pre {font-size: 9pt; font-family:\"Courier\"; background-color:#fbedbb}");
    EXPECT_EQ(lines.back(), ".cpp-comment {color:green; font-style:italic}");
}

TEST(StyleSheetText, LoadDefaultStyleSheetStoresTheSeventeenRules) {
    StyleSheet sheet;
    // This selector is absent from the expected rules, so the comparison also shows that loading
    // the default sheet discards the rules set earlier.
    sheet.SetStyleRule("leftover", "color:red");
    sheet.LoadDefaultStyleSheet();
    // Bodies are stored as the exact text between the braces: the blank after "font-size:" and the
    // quotes around Courier are kept here and dealt with only when the rule is applied.
    const Rules expected = {
        {"body", "font-size: 10pt; color:black; font-family:Verdana"},
        {"p", "font-size: 10pt; color:black; font-family:Verdana; font-weight:bold"},
        {"h1", "font-size: 14pt; color:black; font-family:Verdana; font-weight:bold"},
        {"h2", "font-size: 13pt; color:#ff9900; font-family:Verdana; font-weight:bold"},
        {"h3", "font-size: 12pt; color:#ff9900; font-family:Arial; font-weight:bold"},
        {"h4", "font-size: 10pt; color:black; font-family:Verdana; font-weight:bold"},
        {"h5", "font-size: 9pt; color:#ff9900; font-family:Verdana; font-weight:bold"},
        {"h6", "font-size: 65%; color:#626262; font-family:Verdana; font-weight:normal"},
        {"pre", "font-size: 9pt; font-family:\"Courier\"; background-color:#fbedbb"},
        {"code", "color:#990000; font-family:Arial"},
        {"a:link", "text-decoration:none; color:blue"},
        {"a:hover", "text-decoration:underline; color:blue"},
        {"sub", "font-size:65%; vertical-align:bottom"},
        {"sup", "font-size:65%; vertical-align:top"},
        {"big", "font-size:125%"},
        {"small", "font-size:75%"},
        {".cpp-comment", "color:green; font-style:italic"},
    };
    EXPECT_EQ(RulesOf(sheet), expected);

    StyleSheet fromNull;
    // A null pointer selects the built-in rules. An empty string does not: it leaves the sheet
    // without rules, as a case in the next test shows.
    fromNull.LoadStyleSheet(nullptr);
    EXPECT_EQ(RulesOf(fromNull), expected);
}

TEST(StyleSheetText, LoadStyleSheetCutsSelectorsAndBraces) {
    // A selector ends at a blank or "{", and the body runs from the next "{" to the first "}". So
    // "a x:1} b {y:2}" gives selector a, skips ahead to the brace after b and stores y:2 under a.
    // Quotes do not protect a brace: the last case is cut inside them and stores x:" as the body.
    // When a selector occurs twice, the later rule wins. The literal with bytes B0 A1 is split in
    // two because the letter a is a hex digit and would otherwise be taken into the escape.
    const std::vector<std::pair<std::string, Rules>> cases = {
        {"a {x:1} b{y:2}", {{"a", "x:1"}, {"b", "y:2"}}},
        {"H1 {color:red}", {{"h1", "color:red"}}},
        {"a:hover{c:d}", {{"a:hover", "c:d"}}},
        {"}}} \r\n .x {a:b}", {{".x", "a:b"}}},
        {"a {x:1}\r\na {y:2}", {{"a", "y:2"}}},
        // Grouped selectors are not supported: the first name keeps its comma.
        {"h1, h2 {color:red}", {{"h1,", "color:red"}}},
        // An empty rule body stores nothing; the reading goes on.
        {"a{} b{y:2}", {{"b", "y:2"}}},
        {"a {  } b{y:2}", {{"a", "  "}, {"b", "y:2"}}},
        // A rule without "}" is dropped with the rest of the text.
        {"a {x:1} b {y:2", {{"a", "x:1"}}},
        {"a {x:1", {}},
        // A rule without "{" ends the reading.
        {"a x:1", {}},
        {"a", {}},
        {"a x:1} b {y:2}", {{"a", "y:2"}}},
        {"", {}},
        {"\r\n\t ;;", {}},
        {"\xB0\xA1"
         "a {x:1}",
         {{"a", "x:1"}}},
        {"a {font-family:\xB1\xBC\xB8\xB2}", {{"a", "font-family:\xB1\xBC\xB8\xB2"}}},
        {"a {x:\"}\"}", {{"a", "x:\""}}},
    };
    for (const auto& [text, expected] : cases) {
        StyleSheet sheet;
        // Set before each load, so the cases that expect no rules also show that the sheet is
        // emptied when the text yields nothing.
        sheet.SetStyleRule("stale", "x:1");
        sheet.LoadStyleSheet(text.c_str());
        EXPECT_EQ(RulesOf(sheet), expected) << Show(text);
    }
}

TEST(StyleSheetText, SelectorsAreLowerCased) {
    StyleSheet sheet;
    sheet.LoadDefaultStyleSheet();
    // Lowered to "body", this replaces the built-in rule rather than adding an eighteenth, which
    // is why the size below is still 17.
    sheet.SetStyleRule("BODY", "color:red");
    EXPECT_EQ(sheet.GetStyleRule("body"), "color:red");
    EXPECT_EQ(sheet.GetStyleRule("Body"), "color:red");
    // Looks in the map itself, since GetStyleRule would find the rule under either spelling and
    // could not tell how the key is stored.
    EXPECT_EQ(sheet.Rules().count("BODY"), 0u);
    EXPECT_EQ(sheet.Rules().size(), 17u);
    // A selector without a rule gives nullopt, which a caller can tell apart from a rule whose
    // body is only blanks.
    EXPECT_EQ(sheet.GetStyleRule("hr"), std::nullopt);
    // The declarations are kept as given; only applying them lowers them.
    sheet.SetStyleRule("A:Link", "COLOR:Red");
    EXPECT_EQ(sheet.GetStyleRule("a:link"), "COLOR:Red");
}

TEST(TextCase, TrailBytesOfDoubleByteCharactersAreNotLetters) {
    // The byte pairs below are double-byte characters only in code page 949, the Korean one. Under
    // another active code page the expectations would not apply, so the test stops here with a
    // failure.
    ASSERT_EQ(GetACP(), 949u);
    // 0x81 0x41 and 0x81 0x61 are Hangul syllables whose trail bytes look like A and a.
    EXPECT_EQ(LowerCased("AB\x81\x41Z"), "ab\x81\x41z");
    EXPECT_EQ(UpperCased("ab\x81\x61z"), "AB\x81\x61Z");
    EXPECT_EQ(LowerCased("\xB1\xBC\xB8\xB2 Font"), "\xB1\xBC\xB8\xB2 font");
    // A lead byte at the very end has no trail byte to pair with. It comes back unchanged, and the
    // result does not grow or shrink.
    EXPECT_EQ(LowerCased("\x81"), "\x81");
}

TEST_F(StyleSheetTest, DeclarationsChangeTheNamedFields) {
    // The function before prepares the starting style, and expect edits a copy of it into the
    // wanted result. A case therefore names only the fields that change; the other compared fields
    // must keep their starting values.
    struct Case {
        std::string declarations;
        std::function<void(TextStyle&)> before;
        std::function<void(TextStyle&)> expect;
    };
    auto none = [](TextStyle&) {};
    // An em is the full text height of the selected font, so the case "2em" expects twice this
    // value.
    const int em = dc_.Metrics().tmHeight;
    // Names and values are lowered before the value readers see them, so FONT-WEIGHT:BOLD works
    // although the readers know lower-case keywords only. What an empty value does depends on the
    // property: it resets font-weight to 400 and font-style to 0, but leaves text colour, font
    // size and font face alone. Font sizes go through the HTML size table, so a bare 3 becomes 12,
    // while 0x10 is past the table and stays 16. When a property is repeated, as in 12px followed
    // by 20px, the last one counts.
    const std::vector<Case> cases = {
        {"", none, none},
        {":", none, none},
        {"font-weight:bold", none, [](TextStyle& s) { s.fontWeight = 700; }},
        {"FONT-WEIGHT:BOLD", none, [](TextStyle& s) { s.fontWeight = 700; }},
        {"  ;;; font-weight : bold", none, [](TextStyle& s) { s.fontWeight = 700; }},
        // A blank before the semicolon belongs to the value, which is then no keyword.
        {"font-weight:bold ;", none, [](TextStyle& s) { s.fontWeight = 0; }},
        // A declaration without a colon, or a colon at the very end: an empty value.
        // A name that runs to the end is no declaration at all.
        {"font-weight", [](TextStyle& s) { s.fontWeight = 700; }, none},
        {"font-weight bold", [](TextStyle& s) { s.fontWeight = 700; },
         [](TextStyle& s) { s.fontWeight = 400; }},
        {"font-weight:", [](TextStyle& s) { s.fontWeight = 700; },
         [](TextStyle& s) { s.fontWeight = 400; }},
        {"color:", [](TextStyle& s) { s.textColor = 0x123456; },
         [](TextStyle& s) { s.textColor = 0x123456; }},
        {"font-size:", [](TextStyle& s) { s.fontSize = 21; },
         [](TextStyle& s) { s.fontSize = 21; }},
        // An empty declaration takes the next one's text as its value.
        {"color:;font-weight:bold", none, none},
        {"font-family:Courier New", none, [](TextStyle& s) { s.fontFace = "courier new"; }},
        {"font-family:\"Times New Roman\"; color:red", none,
         [](TextStyle& s) {
             // The quotes are dropped and the face is lowered. The closing quote ends the value,
             // so the colour after it is still read; in the next case the quote is never closed,
             // and neither the face nor the colour changes.
             s.fontFace = "times new roman";
             // Colours are COLORREF values with red in the lowest byte, so red is 0x0000FF.
             // "#FF0000" is written red first and has its bytes swapped, while "0x0000FF" is
             // already in COLORREF order and is taken as it stands.
             s.textColor = 0x0000FF;
         }},
        {"font-family:\"Courier; color:red", none, none},
        {"font-family:", none, none},
        {"font-family:\xB1\xBC\xB8\xB2", none,
         [](TextStyle& s) { s.fontFace = "\xB1\xBC\xB8\xB2"; }},
        {"font-style:italic", none, [](TextStyle& s) { s.italic = 1; }},
        {"font-style:oblique", none, [](TextStyle& s) { s.italic = 1; }},
        {"font-style:", [](TextStyle& s) { s.italic = 1; }, [](TextStyle& s) { s.italic = 0; }},
        {"text-align:center", none, [](TextStyle& s) { s.align = 1; }},
        {"text-align:justify", [](TextStyle& s) { s.align = 2; },
         [](TextStyle& s) { s.align = 2; }},
        {"text-transform:Capitalize", none, [](TextStyle& s) { s.textTransform = 3; }},
        {"vertical-align:middle", none, [](TextStyle& s) { s.verticalAlign = 1; }},
        {"vertical-align:sideways", none, none},
        {"color:red", none, [](TextStyle& s) { s.textColor = 0x0000FF; }},
        {"color:RED", none, [](TextStyle& s) { s.textColor = 0x0000FF; }},
        {"color:#FF0000", none, [](TextStyle& s) { s.textColor = 0x0000FF; }},
        {"color:0x0000FF", none, [](TextStyle& s) { s.textColor = 0x0000FF; }},
        {"color:nonsense", [](TextStyle& s) { s.textColor = 0x123456; },
         [](TextStyle& s) { s.textColor = 0x123456; }},
        {"color:#f00", [](TextStyle& s) { s.textColor = 0x123456; },
         [](TextStyle& s) { s.textColor = 0x123456; }},
        {"background-color:transparent", [](TextStyle& s) { s.backMode = OPAQUE; },
         [](TextStyle& s) { s.backMode = TRANSPARENT; }},
        {"background-color:red", none,
         [](TextStyle& s) {
             // A background colour sets two fields. A value that is no colour, or an empty one,
             // still switches the mode to OPAQUE and leaves backColor as it was; "transparent"
             // changes the mode alone.
             s.backMode = OPAQUE;
             s.backColor = 0x0000FF;
         }},
        {"background-color:nonsense", none, [](TextStyle& s) { s.backMode = OPAQUE; }},
        {"background-color:", none, [](TextStyle& s) { s.backMode = OPAQUE; }},
        {"text-decoration:underline overline", none,
         [](TextStyle& s) {
             s.underline = 1;
             s.overline = 1;
         }},
        {"text-decoration:",
         [](TextStyle& s) {
             // All three flags start set, to show that an empty value acts like "none" and clears
             // each of them.
             s.underline = 1;
             s.strikeOut = 1;
             s.overline = 1;
         },
         [](TextStyle& s) {
             s.underline = 0;
             s.strikeOut = 0;
             s.overline = 0;
         }},
        {"border-color:red", none,
         [](TextStyle& s) {
             // One declared colour goes to both the light and the dark side of the border.
             s.borderLightColor = 0x0000FF;
             s.borderDarkColor = 0x0000FF;
         }},
        {"border-color:nonsense",
         [](TextStyle& s) {
             // The two sides start different to show which one serves as the fallback: an unknown
             // colour keeps the light value, and that value is then written to both sides, so dark
             // goes from 0x222222 to 0x111111.
             s.borderLightColor = 0x111111;
             s.borderDarkColor = 0x222222;
         },
         [](TextStyle& s) {
             s.borderLightColor = 0x111111;
             s.borderDarkColor = 0x111111;
         }},
        {"border-width:thick", [](TextStyle& s) { s.borderStyle = 1; },
         [](TextStyle& s) { s.borderStyle = 0; }},
        {"border-width:3", none,
         [](TextStyle& s) {
             // A width above zero turns a missing border style into solid, 1, and a width of zero
             // sets the style to 0. That is also why "thick" above ends without a border: it
             // enlarges the current width, and zero enlarged is still zero.
             s.borderWidth = 3;
             s.borderStyle = 1;
         }},
        {"size:3", [](TextStyle& s) { s.borderStyle = 3; },
         [](TextStyle& s) {
             // "size" sets the border width too. The dotted style, 3, was already chosen, so it is
             // kept instead of being replaced by solid.
             s.borderWidth = 3;
             s.borderStyle = 3;
         }},
        {"border-width:0", [](TextStyle& s) { s.borderWidth = 2, s.borderStyle = 2; },
         [](TextStyle& s) { s.borderWidth = 0, s.borderStyle = 0; }},
        {"border-style:dotted", none,
         [](TextStyle& s) {
             // Choosing a style while the width is zero also raises the width to 1; the next case
             // shows that a width of 4 is left alone.
             s.borderStyle = 3;
             s.borderWidth = 1;
         }},
        {"border-style:double", [](TextStyle& s) { s.borderWidth = 4; },
         [](TextStyle& s) {
             s.borderStyle = 6;
             s.borderWidth = 4;
         }},
        {"border-style:none", [](TextStyle& s) { s.borderWidth = 4, s.borderStyle = 1; },
         [](TextStyle& s) { s.borderStyle = 0; }},
        {"margin:5", none, [](TextStyle& s) { s.cellPadding = 5; }},
        {"padding:7", none, [](TextStyle& s) { s.cellSpacing = 7; }},
        {"font-size:3", none, [](TextStyle& s) { s.fontSize = 12; }},
        {"font-size:0x10", none, [](TextStyle& s) { s.fontSize = 16; }},
        {"font-size:-3", none, [](TextStyle& s) { s.fontSize = 12; }},
        {"font-size:65%", none, [](TextStyle& s) { s.fontSize = 10; }},
        {"font-size:10pt", none, [&](TextStyle& s) { s.fontSize = Points(10); }},
        {"font-size:2em", none, [&](TextStyle& s) { s.fontSize = 2 * em; }},
        {"font-size:12px;font-size:20px", none, [](TextStyle& s) { s.fontSize = 20; }},
        {"unknown:5; font-weight:bold", none, [](TextStyle& s) { s.fontWeight = 700; }},
        {"\xB1\xBC:5; font-weight:bold", none, [](TextStyle& s) { s.fontWeight = 700; }},
        {"width:50; height:60", none, none},
    };
    for (const auto& c : cases) {
        TextStyle style;
        c.before(style);
        // The copy has to be taken after before has run and before parsing, or it would miss the
        // prepared values or already contain the parsed ones.
        TextStyle expected = style;
        c.expect(expected);
        ParseDeclarations(c.declarations, style, Context());
        const std::string name = Show(c.declarations);
        // Fields are compared one at a time so that a failure names both the field and the
        // declaration. A field without a line here, such as backImage or linkTarget, could change
        // unnoticed.
        EXPECT_EQ(style.fontSize, expected.fontSize) << name;
        EXPECT_EQ(style.fontWeight, expected.fontWeight) << name;
        EXPECT_EQ(style.italic, expected.italic) << name;
        EXPECT_EQ(style.underline, expected.underline) << name;
        EXPECT_EQ(style.strikeOut, expected.strikeOut) << name;
        EXPECT_EQ(style.overline, expected.overline) << name;
        EXPECT_EQ(style.fontFace, expected.fontFace) << name;
        EXPECT_EQ(style.textColor, expected.textColor) << name;
        EXPECT_EQ(style.backColor, expected.backColor) << name;
        EXPECT_EQ(style.borderLightColor, expected.borderLightColor) << name;
        EXPECT_EQ(style.borderDarkColor, expected.borderDarkColor) << name;
        EXPECT_EQ(style.backMode, expected.backMode) << name;
        EXPECT_EQ(style.align, expected.align) << name;
        EXPECT_EQ(style.verticalAlign, expected.verticalAlign) << name;
        EXPECT_EQ(style.borderStyle, expected.borderStyle) << name;
        EXPECT_EQ(style.borderWidth, expected.borderWidth) << name;
        // The case "width:50; height:60" relies on this line and the next: style declarations
        // leave both sizes untouched.
        EXPECT_EQ(style.width, expected.width) << name;
        EXPECT_EQ(style.height, expected.height) << name;
        EXPECT_EQ(style.textTransform, expected.textTransform) << name;
        EXPECT_EQ(style.cellPadding, expected.cellPadding) << name;
        EXPECT_EQ(style.cellSpacing, expected.cellSpacing) << name;
    }
}

TEST_F(StyleSheetTest, PreRuleGivesLowerCaseCourierOnAnOpaqueBackground) {
    StyleSheet sheet;
    sheet.LoadDefaultStyleSheet();
    TextStyle style;
    // Red differs from the black that other built-in rules set, so the last check shows that the
    // rule leaves the enclosing text colour alone.
    style.textColor = 0x0000FF;
    sheet.ApplyStyleRule("pre", style, Context());
    EXPECT_EQ(style.fontFace, "courier");
    EXPECT_EQ(style.fontSize, Points(9));
    EXPECT_EQ(style.backMode, OPAQUE);
    // The rule says #fbedbb; with the bytes swapped into COLORREF order that is BB ED FB.
    EXPECT_EQ(style.backColor, 0x00BBEDFBu);
    EXPECT_EQ(style.textColor, 0x0000FFu) << "the rule names no colour";
}

TEST_F(StyleSheetTest, DefaultRulesApplyOntoTheEnclosingStyle) {
    StyleSheet sheet;
    sheet.LoadDefaultStyleSheet();

    TextStyle body;
    sheet.ApplyStyleRule("body", body, Context());
    EXPECT_EQ(body.fontSize, Points(10));
    EXPECT_EQ(body.fontFace, "verdana");
    EXPECT_EQ(body.textColor, 0u);

    TextStyle big;
    big.fontSize = 10;
    // The selector is lowered on lookup as well, so "BIG" finds the rule for big. Its 125% of 10
    // is 12.5, which rounds up to 13.
    sheet.ApplyStyleRule("BIG", big, Context());
    EXPECT_EQ(big.fontSize, 13);

    TextStyle sub;
    sheet.ApplyStyleRule("sub", sub, Context());
    EXPECT_EQ(sub.fontSize, 10);
    EXPECT_EQ(sub.verticalAlign, 2);

    TextStyle hover;
    // Set beforehand to show that "underline" adds its flag without clearing the others.
    hover.overline = 1;
    sheet.ApplyStyleRule("a:hover", hover, Context());
    EXPECT_EQ(hover.underline, 1);
    EXPECT_EQ(hover.overline, 1);
    EXPECT_EQ(hover.textColor, 0x00FF0000u);

    TextStyle link;
    // The opposite of the hover case: "none" in the a:link rule has to remove an underline that is
    // already set.
    link.underline = 1;
    sheet.ApplyStyleRule("a:link", link, Context());
    EXPECT_EQ(link.underline, 0);

    TextStyle comment;
    sheet.ApplyStyleRule(".cpp-comment", comment, Context());
    EXPECT_EQ(comment.textColor, 0x00008000u);
    EXPECT_EQ(comment.italic, 1);

    TextStyle h2;
    sheet.ApplyStyleRule("h2", h2, Context());
    // #ff9900 with red moved to the lowest byte is 0x0099FF.
    EXPECT_EQ(h2.textColor, 0x000099FFu);
    EXPECT_EQ(h2.fontWeight, 700);

    TextStyle untouched;
    untouched.fontSize = 33;
    // Neither hr nor the empty selector has a rule, and applying a missing rule does nothing, so
    // the font size of 33 remains.
    sheet.ApplyStyleRule("hr", untouched, Context());
    sheet.ApplyStyleRule("", untouched, Context());
    EXPECT_EQ(untouched.fontSize, 33);
}

TEST_F(StyleSheetTest, ReplacedRuleIsParsedAnewWhenApplied) {
    StyleSheet sheet;
    sheet.LoadDefaultStyleSheet();
    // Each of the three values differs from the built-in body rule, so anything left over from
    // 10pt, black or Verdana would show up below.
    sheet.SetStyleRule("BODY", "font-size:22px; color:maroon; font-family:Tahoma");
    TextStyle body;
    sheet.ApplyStyleRule("body", body, Context());
    EXPECT_EQ(body.fontSize, 22);
    EXPECT_EQ(body.textColor, 0x00000080u);
    EXPECT_EQ(body.fontFace, "tahoma");
}

TEST_F(StyleSheetTest, DisabledLookReplacesEveryColourAndMakesBackgroundsTransparent) {
    const StyleContext disabled = Context(0, 0x00777777);
    // Names, both hex forms, a decimal number, an unknown word and an empty value must all end in
    // the same disabled colour, because in this look the result does not depend on the declared
    // text.
    for (const char* value : {"red", "#00ff00", "255", "0x0000ff", "nonsense", ""}) {
        TextStyle style;
        // Starts opaque with a colour of its own, so the checks can tell that the background is
        // made transparent while backColor is neither replaced by the disabled colour nor by the
        // declared one.
        style.backMode = OPAQUE;
        style.backColor = 0x00445566;
        const std::string colour = value;
        // One call each: an empty value would take the next declaration as its value.
        ParseDeclarations("color:" + colour, style, disabled);
        ParseDeclarations("border-color:" + colour, style, disabled);
        ParseDeclarations("background-color:" + colour, style, disabled);
        EXPECT_EQ(style.textColor, 0x00777777u) << value;
        EXPECT_EQ(style.borderLightColor, 0x00777777u) << value;
        EXPECT_EQ(style.borderDarkColor, 0x00777777u) << value;
        EXPECT_EQ(style.backMode, TRANSPARENT) << value;
        EXPECT_EQ(style.backColor, 0x00445566u) << value;
    }

    StyleSheet sheet;
    sheet.LoadDefaultStyleSheet();
    TextStyle pre;
    sheet.ApplyStyleRule("pre", pre, disabled);
    EXPECT_EQ(pre.backMode, TRANSPARENT);
    // Still the white of a new style: the #fbedbb of the pre rule is not stored in the disabled
    // look.
    EXPECT_EQ(pre.backColor, 0xFFFFFFu);
    TextStyle h3;
    sheet.ApplyStyleRule("h3", h3, disabled);
    EXPECT_EQ(h3.textColor, 0x00777777u);
    // Only colours and backgrounds are affected; the font face of the rule is applied as usual.
    EXPECT_EQ(h3.fontFace, "arial");
}
