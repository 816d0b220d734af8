// The character rules of the markup and style scanners, one table per routine.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "richtext/markup/scanner.h"

using namespace richtext;

namespace {

// Pins the exact results of the scanners with tables of input, start position, expected answer and
// final position. The routines take pos by reference and move it, so each test copies the start
// from its case, calls the routine and compares both the answer and where pos stopped.
// PositionCase serves the routines with a simple result, and tests that need other fields declare
// their own Case. Start positions beyond the text are included: there pos must come back to the
// text's length. Failures print the input through Show.
struct PositionCase {
    std::string text;
    std::size_t pos;
    std::string set;  // the set, or the expected character for ExpectChar
    int result;       // char code, or bool
    std::size_t endPos;
};

// Makes an input readable in a failure message: bytes outside printable ASCII become \xNN, so 0xB0
// shows as \xB0.
std::string Show(const std::string& text) {
    std::string shown;
    // The unsigned type matters: a negative char would be widened to int and printed as FFFFFFB0
    // instead of B0.
    for (unsigned char c : text) {
        if (c < 0x20 || c > 0x7E) {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return "\"" + shown + "\"";
}

}  // namespace

TEST(Scanner, SkipToTokenStopsAtAsciiLettersDigitsAndDots) {
    // A true result leaves pos on the token's first byte, false leaves it at the end. Bytes above
    // 0x7F do not start a token: "\xB0\xA1x" moves on to the x at 2. The set field is unused here.
    const std::vector<PositionCase> cases = {
        {"  ab", 0, "", true, 2},   {"a", 0, "", true, 0},         {"-- .x", 0, "", true, 3},
        {"}\r\n7", 0, "", true, 3}, {"\xB0\xA1x", 0, "", true, 2}, {"\t\r\n", 0, "", false, 3},
        {"", 0, "", false, 0},      {"ab", 10, "", false, 2},      {"a-b", 1, "", true, 2},
    };
    for (const auto& c : cases) {
        std::size_t pos = c.pos;
        EXPECT_EQ(SkipToToken(c.text, pos), static_cast<bool>(c.result)) << Show(c.text);
        EXPECT_EQ(pos, c.endPos) << Show(c.text);
    }
}

TEST(Scanner, ScanToFindsTheNextByteOfTheSetAtOrAfterPos) {
    // pos stops on the byte found, not behind it: "ab cd:e" with the set " :" answers the blank at
    // 2 and never gets to the colon. A result of 0 means none was found, with pos at the end. A
    // tab does not count as a blank.
    const std::vector<PositionCase> cases = {
        {"abc:def", 0, " :", ':', 3}, {"ab cd:e", 0, " :", ' ', 2},
        {"a b", 1, " ", ' ', 1},      {"abc", 0, ":", 0, 3},
        {"", 0, ":", 0, 0},           {"a:b", 7, ":", 0, 3},
        {"a\tb:", 0, " :", ':', 3},   {"\xB0\xA1{", 0, "{", '{', 2},
    };
    for (const auto& c : cases) {
        std::size_t pos = c.pos;
        EXPECT_EQ(ScanTo(c.text, pos, c.set), static_cast<char>(c.result)) << Show(c.text);
        EXPECT_EQ(pos, c.endPos) << Show(c.text);
    }
}

TEST(Scanner, SkipCharsReturnsTheFirstByteOutsideTheSet) {
    // The answer is the byte now at pos, which is not consumed. 0 says that the text ran out, as
    // it does for "   " at 3.
    const std::vector<PositionCase> cases = {
        {"  ;x", 0, " ;", 'x', 3},    {"x", 0, " ", 'x', 0}, {"   ", 0, " ", 0, 3},
        {"\tx", 0, " ", '\t', 0},     {"", 0, " ", 0, 0},    {"ab", 5, " ", 0, 2},
        {" \xB0", 0, " ", '\xB0', 1},
    };
    for (const auto& c : cases) {
        std::size_t pos = c.pos;
        // The table keeps the result as int, where '\xB0' may be negative; the cast brings both
        // sides back to the same char.
        EXPECT_EQ(SkipChars(c.text, pos, c.set), static_cast<char>(c.result)) << Show(c.text);
        EXPECT_EQ(pos, c.endPos) << Show(c.text);
    }
}

TEST(Scanner, ExpectCharSkipsBlanksOnly) {
    // A match moves pos behind the character. A miss still keeps the blanks skipped: "  x" fails
    // with pos at 2, on the x. A tab is no blank, so "\t:" fails without moving.
    const std::vector<PositionCase> cases = {
        {"  :x", 0, ":", true, 3}, {":", 0, ":", true, 1},    {"  x", 0, ":", false, 2},
        {"\t:", 0, ":", false, 0}, {"   ", 0, ":", false, 3}, {"", 0, ":", false, 0},
        {":", 4, ":", false, 1},
    };
    for (const auto& c : cases) {
        std::size_t pos = c.pos;
        // Takes the first byte of set, so a case added here needs a set that is not empty.
        EXPECT_EQ(ExpectChar(c.text, pos, c.set[0]), static_cast<bool>(c.result)) << Show(c.text);
        EXPECT_EQ(pos, c.endPos) << Show(c.text);
    }
}

TEST(Scanner, ReadValueOfStyleDeclarations) {
    struct Case {
        std::string text;
        std::size_t pos;
        std::string value;
        std::size_t endPos;
    };
    // pos ends on the terminator, not behind it: ": bold;" gives "bold" and 6, the index of the
    // semicolon. Leading blanks go, trailing ones stay, as in "bold ". Within double quotes a
    // semicolon is plain text and pos ends after the closing quote. Single quotes have no such
    // effect and remain in the value.
    const std::vector<Case> cases = {
        {": bold;", 0, "bold", 6},
        {":bold ;", 0, "bold ", 6},
        {":red", 0, "red", 4},
        {"  :  10pt\t;x", 0, "10pt\t", 10},
        // Without a colon the value is empty and the next word is left for the caller.
        {" bold", 0, "", 1},
        {"", 0, "", 0},
        // A colon at the very end.
        {"font-weight:", 11, "", 12},
        {":;;;", 0, "", 4},
        // An empty declaration takes the next declaration's text as its value.
        {":;color:red", 0, "color:red", 11},
        {":\"Courier\"; x", 0, "Courier", 10},
        {": \"a;b c\";", 0, "a;b c", 9},
        // An unterminated quote gives an empty value and swallows the rest.
        {":\"Cour; color:red", 0, "", 17},
        {":'x y'", 0, "'x y'", 6},
        {":\xB1\xBC\xB8\xB2;", 0, "\xB1\xBC\xB8\xB2", 5},
        {":x", 9, "", 2},
    };
    for (const auto& c : cases) {
        std::size_t pos = c.pos;
        EXPECT_EQ(ReadValue(c.text, pos, ':', ";"), c.value) << Show(c.text);
        EXPECT_EQ(pos, c.endPos) << Show(c.text);
    }
}

TEST(Scanner, NextTextRunCutsCharacterDataAndTags) {
    using Runs = std::vector<std::pair<std::string, std::string>>;
    // Each case lists the text and tag pairs that successive calls return. Text before a tag comes
    // in the same run as that tag, and one side is empty where there is nothing to report: "<b>"
    // gives no text, and a trailing "x" gives no tag.
    const std::vector<std::pair<std::string, Runs>> cases = {
        {"ab<b>cd</b>", {{"ab", "b"}, {"cd", "/b"}}},
        {"<b>", {{"", "b"}}},
        // "<<" is one literal "<" and ends the run.
        {"a<<b", {{"a<", ""}, {"b", ""}}},
        {"<<", {{"<", ""}}},
        // A "<" at the very end is itself.
        {"a<", {{"a<", ""}}},
        // A "<" with no ">" after it vanishes.
        {"a<b", {{"a", ""}, {"b", ""}}},
        // "<>" leaves the ">" as text.
        {"a<>b", {{"a", ""}, {">b", ""}}},
        // A ">" inside a quoted attribute value ends the tag.
        {"<font color=\"a>b\">x", {{"", "font color=\"a"}, {"b\">x", ""}}},
        {"x\xB0<\xA1\xB2>y", {{"x\xB0", "\xA1\xB2"}, {"y", ""}}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases) {
        Runs runs;
        std::size_t pos = 0;
        // The limit on runs ends the loop if a call stops advancing, so a broken scanner fails the
        // comparison instead of hanging the test.
        while (pos < text.size() && runs.size() <= text.size()) {
            TextRun run = NextTextRun(text, pos);
            runs.emplace_back(run.text, run.tag);
        }
        EXPECT_EQ(runs, expected) << Show(text);
        EXPECT_EQ(pos, text.size()) << Show(text);
    }
}

TEST(Scanner, NextTextRunAtOrPastTheEndIsEmpty) {
    // At the end, one past it and far past it; pos is brought back to 3 each time.
    for (std::size_t start : {3u, 4u, 100u}) {
        std::size_t pos = start;
        TextRun run = NextTextRun("abc", pos);
        EXPECT_EQ(run.text, "");
        EXPECT_EQ(run.tag, "");
        EXPECT_EQ(pos, 3u);
    }
}

TEST(Scanner, ReadTagTakesTheTextUpToTheNextGreaterThanSign) {
    // Here set holds the expected tag text and result is unused. A complete tag moves pos behind
    // its ">": "<b>x" gives 3. With no ">" to be found, or with "<>", just the "<" is passed and
    // the tag is empty.
    const std::vector<PositionCase> cases = {
        {"<b>x", 0, "b", 0, 3}, {"a<font size=3>", 1, "font size=3", 0, 14},
        {"<>x", 0, "", 0, 1},   {"<bx", 0, "", 0, 1},
        {"<", 0, "", 0, 1},     {"", 0, "", 0, 0},
        {"<b>", 9, "", 0, 3},
    };
    for (const auto& c : cases) {
        std::size_t pos = c.pos;
        EXPECT_EQ(ReadTag(c.text, pos), c.set) << Show(c.text);
        EXPECT_EQ(pos, c.endPos) << Show(c.text);
    }
}

TEST(Scanner, SplitTagNameCutsAtTheFirstBlankOrEquals) {
    struct Case {
        std::string tag, name, attributes;
    };
    // Blanks at the cut are dropped, but an "=" stays at the front of the attributes, so "br=2"
    // gives "br" and "=2". A slash does not cut: "br/" is all name, while "br /" leaves "/" as
    // attributes. The name keeps its case.
    const std::vector<Case> cases = {
        {"font color=red", "font", "color=red"},
        {"font   face=x", "font", "face=x"},
        {"br=2", "br", "=2"},
        {"br /", "br", "/"},
        {"br/", "br/", ""},
        {"b", "b", ""},
        {"/b", "/b", ""},
        {"B", "B", ""},
        {"", "", ""},
        {" x", "", "x"},
        {"a=b c", "a", "=b c"},
        {"t ", "t", ""},
    };
    for (const auto& c : cases) {
        // SplitTagName shortens its argument to the name, so each case is run on a copy.
        std::string tag = c.tag;
        EXPECT_EQ(SplitTagName(tag), c.attributes) << Show(c.tag);
        EXPECT_EQ(tag, c.name) << Show(c.tag);
    }
}

TEST(Scanner, NextAttributeReadsNamesAndBareOrQuotedValues) {
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    // Blanks around "=" are allowed and a repeated "=" is skipped, so "x==5" gives 5. A quoted
    // value runs to the next quote of the same kind, and the other kind is ordinary text inside
    // it. An attribute without "=" has an empty value, and names keep their case.
    const std::vector<std::pair<std::string, Attributes>> cases = {
        {"face='Arial Black' size=3", {{"face", "Arial Black"}, {"size", "3"}}},
        {"checked", {{"checked", ""}}},
        {"color=red face", {{"color", "red"}, {"face", ""}}},
        {"a = \"x 'y' z\" b=2", {{"a", "x 'y' z"}, {"b", "2"}}},
        {"a='say \"hi\"'", {{"a", "say \"hi\""}}},
        // A missing closing quote runs to the end of the attribute text.
        {"face=\"Arial size=3", {{"face", "Arial size=3"}}},
        {"x==5", {{"x", "5"}}},
        {"x=", {{"x", ""}}},
        {"x= ", {{"x", ""}}},
        {"src=a.bmp width=50%", {{"src", "a.bmp"}, {"width", "50%"}}},
        {".5=a", {{".5", "a"}}},
        {"a=\xB1\xBC\xB8\xB2 b=2", {{"a", "\xB1\xBC\xB8\xB2"}, {"b", "2"}}},
        {"FACE=x", {{"FACE", "x"}}},
        {"  -- ", {}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases) {
        Attributes attributes;
        std::size_t pos = 0;
        // Each attribute takes at least one byte of the text, so a correct reader stops long
        // before this limit; it only cuts off an endless loop.
        while (attributes.size() <= text.size()) {
            Attribute attribute = NextAttribute(text, pos);
            if (attribute.name.empty()) break;
            attributes.emplace_back(attribute.name, attribute.value);
        }
        EXPECT_EQ(attributes, expected) << Show(text);
        EXPECT_LE(pos, text.size()) << Show(text);
    }
}

TEST(Scanner, FindTagSkipsEscapedLessThanSigns) {
    struct Case {
        std::string text;
        std::size_t pos;
        std::string name;
        bool found;
        std::size_t endPos;
    };
    // The name is compared as a prefix and with its case: "tr" is found in "<track>", but "table"
    // is not found in "<TABLE>". In "a<<b<table" the pair at 1 and 2 is passed over and the match
    // is at 4. A hit leaves pos on the "<", so a caller must step past it to search on; a miss
    // leaves pos at the end.
    const std::vector<Case> cases = {
        {"x<table>", 0, "table", true, 1},
        {"<<table>", 0, "table", false, 8},
        {"<<table><table>", 0, "table", true, 8},
        {"a<<b<table", 0, "table", true, 4},
        {"<tr><td>", 0, "tr", true, 0},
        {"<track>", 0, "tr", true, 0},
        {"<tr><td>", 1, "td", true, 4},
        {"<TABLE>", 0, "table", false, 7},
        {"<table>", 1, "table", false, 7},
        {"<tab", 0, "table", false, 4},
        {"", 0, "table", false, 0},
        {"<table>", 30, "table", false, 7},
    };
    for (const auto& c : cases) {
        std::size_t pos = c.pos;
        EXPECT_EQ(FindTag(c.text, pos, c.name), c.found) << Show(c.text) << " " << c.name;
        EXPECT_EQ(pos, c.endPos) << Show(c.text) << " " << c.name;
    }
}

TEST(Scanner, CharAtAnswersZeroOutsideTheText) {
    EXPECT_EQ(CharAt("ab", 1), 'b');
    // Index 2 is the first position behind "ab". It must answer zero, because a string_view has no
    // terminator that may be read there.
    EXPECT_EQ(CharAt("ab", 2), '\0');
    EXPECT_EQ(CharAt("", 0), '\0');
}
