/*
 * Builds random markup by drawing names, words and values from fixed tables, with deliberate
 * faults mixed in. TagSoup() joins tags and words, and Mutated() damages a finished text. The
 * member functions draw from the one engine in random_, so adding, removing or reordering a draw
 * changes the texts that follow for the same seed. NestedTables() and Printable() use no
 * randomness.
 */
#include "tests/support/markup_generator.h"

#include <cstdio>
#include <iterator>

namespace testing_support {

namespace {

// The upper-case, unknown, slashed and empty names at the end are there beside the real tags to
// exercise odd input. Changing the order or length of these tables changes what a given seed
// produces.
const char* const kTagNames[] = {
    "b",      "i",    "em",     "u",     "s",       "strike",   "font",  "hr",      "br",
    "t",      "left", "center", "right", "justify", "baseline", "top",   "vcenter", "middle",
    "bottom", "bmp",  "icon",   "ilst",  "string",  "body",     "h1",    "h2",      "h3",
    "h4",     "h5",   "h6",     "code",  "pre",     "big",      "small", "sub",     "sup",
    "span",   "a",    "table",  "tr",    "td",      "B",        "blink", "br/",     "",
};

const char* const kAttributeNames[] = {"face",  "size", "color", "style", "weight", "bkgnd",
                                       "class", "href", "msg",   "width", "x",      "SIZE"};

const char* const kWords[] = {
    "word",  "Hoxa", "제거",       "구성 요소", "a",       "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
    "-",     ",",    "well-known", "(x)",       "?!;:",    "}]",
    "&amp;", "&lt;", "&amp;lt;",   "&nbsp;",    "&bogus;", "&",
    "<<",    "<",    ">",          "<>",        "\r\n",    "\t",
    " ",     "   ",  "\xB0",       "\xFF",      "x\x01y",  "\"'",
};

// Mixes colours, lengths, style words and face names with malformed or oversized values, and does
// not match them to the attribute they end up in.
const char* const kValues[] = {
    "red",
    "#ff0000",
    "#f00",
    "0x00ff00",
    "Red",
    "transparent",
    "",
    "buttonface",
    "1",
    "7",
    "12",
    "10pt",
    "2em",
    "3ex",
    "65%",
    "-4",
    "0x7fffffff",
    "99999",
    "bold",
    "bi-u+o",
    "-b-i-s",
    "cpp-comment",
    "nothing",
    "Verdana",
    "굴림",
    "DejaVu Sans",
    "a-face-name-much-longer-than-thirty-one-bytes-xx",
};

}  // namespace

std::string MarkupGenerator::Word() { return kWords[Pick(static_cast<int>(std::size(kWords)))]; }

std::string MarkupGenerator::Number() {
    switch (Pick(4)) {
        case 0:
            return std::to_string(Pick(10));
        case 1:
            // Gives -50 to 149, so about a quarter of these numbers are negative.
            return std::to_string(Pick(200) - 50);
        case 2:
            return "999999999";
        default:
            return std::to_string(Pick(40)) + (Pick(2) ? "px" : "pt");
    }
}

std::string MarkupGenerator::AttributeValue() {
    if (Pick(4) == 0) return Number();
    return kValues[Pick(static_cast<int>(std::size(kValues)))];
}

std::string MarkupGenerator::Tag() {
    std::string tag = "<";
    if (Pick(3) == 0) tag += "/";
    tag += kTagNames[Pick(static_cast<int>(std::size(kTagNames)))];
    // A third of the tags carry a value directly after the name, closing tags included.
    if (Pick(3) == 0) tag += "=" + Number();
    // Adds none to three attributes; each is bare, unquoted, single-quoted or double-quoted with
    // equal chance.
    for (int n = Pick(4); n > 0; --n) {
        tag += " ";
        tag += kAttributeNames[Pick(static_cast<int>(std::size(kAttributeNames)))];
        switch (Pick(4)) {
            case 0:
                break;
            case 1:
                tag += "=" + AttributeValue();
                break;
            case 2:
                tag += "='" + AttributeValue() + "'";
                break;
            default:
                // One time in five the closing quote is left out, so the value runs on into
                // whatever follows.
                tag += "=\"" + AttributeValue() + (Pick(5) ? "\"" : "");
        }
    }
    // One tag in twenty stays unclosed.
    if (Pick(20)) tag += ">";
    return tag;
}

std::string MarkupGenerator::TagSoup(int tokens) {
    std::string text;
    for (int i = 0; i < tokens; ++i) {
        // Picks a tag for two tokens in five and a word for the rest; half of the words get a
        // blank after them, so others touch the next token.
        if (Pick(5) < 2) {
            text += Tag();
        } else {
            text += Word();
            if (Pick(2)) text += " ";
        }
    }
    return text;
}

// Applies one to six edits, each to the result of the one before. An empty text is allowed: the
// position is then 0 and only the two insertions change anything.
std::string MarkupGenerator::Mutated(std::string text) {
    for (int n = 1 + Pick(6); n > 0; --n) {
        const int size = static_cast<int>(text.size());
        // The position may equal the size: insertions then append, while deletion and duplication
        // are skipped and the cut leaves the text as it is.
        const int at = size ? Pick(size + 1) : 0;
        switch (Pick(5)) {
            case 0:
                // Draws 1 to 255, so no zero byte is inserted.
                text.insert(text.begin() + at, static_cast<char>(1 + Pick(255)));
                break;
            case 1:
                text.insert(at, std::string(1, "<>=\"' /&;"[Pick(9)]));
                break;
            case 2:
                if (at < size) text.erase(at, 1 + Pick(4));
                break;
            case 3:
                // Puts a copy of up to 12 bytes before the original: "abcd" at position 1 with
                // length 2 becomes "abcbcd".
                if (at < size) text.insert(at, text.substr(at, 1 + Pick(12)));
                break;
            default:
                text.resize(at);
        }
    }
    return text;
}

std::string MarkupGenerator::RandomTable() {
    static const char* pieces[] = {
        "<table>",
        "<table border=1>",
        "<table cellspacing=2 cellpadding=1>",
        "</table>",
        "<tr>",
        "<tr border=2>",
        "</tr>",
        "<td>",
        "<td colspan=2>",
        "<td rowspan=3>",
        "<td colspan=0>",
        "<td rowspan=0>",
        "<td colspan=40 rowspan=40>",
        "<td width=7>",
        "<td valign=bottom height=9>",
        "</td>",
        "3x4",
        "12x1",
        "text",
        "<b>",
        "<",
        ">",
        "<<table>",
        "<tr",
        "<td",
        "<table",
        "<table bgcolor=#ffcc00 bgeffect=metal>",
        "<td bgeffect=hardbump bgcolor=red>",
        "<td bgeffect=softbump>",
        "<tr bgcolor=blue bgeffect=vshade>",
        "<table borderstyle=double>",
        "<td borderstyle=dotted>",
    };
    std::uniform_int_distribution<int> length(1, 40);
    std::uniform_int_distribution<int> piece(0, static_cast<int>(std::size(pieces)) - 1);
    // Starts with an opening table tag so that the 1 to 40 pieces after it are read in a table;
    // nothing closes it on purpose.
    std::string table = "<table>";
    for (int n = length(random_); n > 0; --n) table += pieces[piece(random_)];
    return table;
}

// Depth 0 returns the text alone.
std::string NestedTables(int depth, const std::string& text, bool closed) {
    std::string table;
    for (int i = 0; i < depth; ++i) table += "<table><tr><td>";
    table += text;
    if (closed) {
        for (int i = 0; i < depth; ++i) table += "</td></tr></table>";
    }
    return table;
}

std::string Printable(std::string_view text, std::size_t most) {
    std::string shown;
    // The unsigned type matters: as signed char, bytes from 0x80 up would be negative and print
    // with extra hex digits.
    for (unsigned char c : text.substr(0, most)) {
        if (c < 0x20 || c > 0x7E || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        } else {
            shown += static_cast<char>(c);
        }
    }
    // Reports the full length, not the number of bytes left out.
    if (text.size() > most) shown += "... (" + std::to_string(text.size()) + " bytes)";
    return shown;
}

}  // namespace testing_support
