/*
 * Holds the sample texts and fragments for randomised runs, and the function that combines and
 * damages them. FromPieces() starts from a whole sample or a run of random pieces, applies up to
 * five byte-level edits and then caps the length. Its choices come from the generator's engine,
 * mostly by remainder, so the order and length of the lists handed to it decide what a seed
 * yields.
 */
#include "tests/support/markup_generator.h"

#include "richtext/styles/style_sheet.h"

namespace testing_support {

using richtext::DefaultStyleSheetText;

// The header's extern declarations give these const vectors external linkage; without that include
// they would be private to this file. Bytes above ASCII are written as escapes, so they stay the
// same whatever encoding the source is saved in.
const std::vector<std::string> kMarkupPieces = {
    "<b>",
    "</b>",
    "<i>",
    "</i>",
    "<font face='Arial' size=3 color=\"#ff0000\">",
    "</font>",
    "<font face=\"\xB1\xBC\xB8\xB2\" size=\"10pt\">",
    "<br=2>",
    "<br />",
    "<br/>",
    "<t=3>",
    "<<",
    "<",
    ">",
    "<>",
    "&amp;",
    "text ",
    "\xC1\xA6\xB0\xC5 ",
    "<table>",
    "</table>",
    "<tr>",
    "<td width=50%>",
    "</td>",
    "=",
    "'",
    "\"",
    " ",
    "  ",
    "\t",
    "\r\n",
    "<a href=x>",
    "</a>",
    "<span class=cpp-comment>",
    "<hr width=50% size=2 color=red>",
    "<bmp src=a.bmp>",
    "x=",
    "==",
    "<B>",
    "<<table>",
    "<font",
    "face=",
    "size=7",
    "\xB0",
    "\xFF",
    ".5",
    "<ilst idres=3>",
};

// Selectors, properties, units and values are separate entries, so a random run joins them into
// rules that are mostly malformed. Some numbers are too large for 32 bits.
const std::vector<std::string> kStylePieces = {
    "body",
    "h1",
    ".cpp-comment",
    "a:hover",
    " ",
    "  ",
    "{",
    "}",
    "font-size",
    "font-weight",
    "color",
    "background-color",
    "border-width",
    "border-style",
    "text-decoration",
    "font-family",
    "vertical-align",
    "margin",
    "padding",
    "size",
    ":",
    ";",
    "10pt",
    "9px",
    "1.5em",
    "3ex",
    "2in",
    "1cm",
    "10mm",
    "3pc",
    "65%",
    "%",
    "-",
    "+",
    "0x10",
    "010",
    "7",
    "99999999999",
    "bold",
    "bolder",
    "red",
    "#ff9900",
    "#f00",
    "#12g456",
    "transparent",
    "dotted",
    "thick",
    "thin",
    "underline",
    "none",
    ",",
    "\"Courier\"",
    "\"",
    "'",
    "\r\n",
    "\t",
    "\xB1\xBC\xB8\xB2",
    "\xFF",
    "BOLD",
    "RED",
    "Font-Size",
    "0xFFFFFFFFFF",
};

const std::vector<std::string> kMarkupSamples = {
    "<font face=\"\xB1\xBC\xB8\xB2\" color=\"#000000\" size=\"10pt\"><b>\xC1\xA6\xB0\xC5</b>"
    "</font>",
    "<body><h1>Title</h1>Some <i>text</i> &amp; more<br=2><t>tab<a href=\"http://x\">link</a>"
    "</body>",
    "<table border=1><tr><td width=50%>a</td><td>b</td></tr></table><<not a tag>",
    "<span class=cpp-comment>// x</span><hr width=80% size=3 color=blue><bmp src='a b.bmp'>",
};

std::string MarkupGenerator::FromPieces(const std::vector<std::string>& pieces,
                                        const std::vector<std::string>& samples,
                                        std::size_t maxSize) {
    std::string text;
    std::uniform_int_distribution<int> kind(0, 9);
    // Half of the texts start from a sample, and three in ten of those get the default style sheet
    // appended. The lists must not be empty, because the remainder below divides by their size.
    if (kind(random_) < 5) {
        text = samples[random_() % samples.size()];
        if (kind(random_) < 3) text += DefaultStyleSheetText();
    } else {
        // Gives 0 to 39 pieces, so the text can be empty; the edits are then skipped.
        const int count = static_cast<int>(random_() % 40);
        for (int i = 0; i < count; ++i) text += pieces[random_() % pieces.size()];
    }
    // Mutations: flip, insert, delete, duplicate, truncate.
    const int mutations = static_cast<int>(random_() % 6);
    // The check for an empty text comes before each edit, because the position is a remainder by
    // the current size.
    for (int i = 0; i < mutations && !text.empty(); ++i) {
        const std::size_t at = random_() % text.size();
        switch (random_() % 5) {
            case 0:
                text[at] = static_cast<char>(random_() & 0xFF);
                break;
            case 1:
                text.insert(at, 1, static_cast<char>(random_() & 0xFF));
                break;
            case 2:
                // May remove nothing; a length past the end is clipped to the end.
                text.erase(at, random_() % 8);
                break;
            case 3:
                text.insert(at, text.substr(at, random_() % 16));
                break;
            default:
                // Position 0 empties the text and so ends the loop.
                text.resize(at);
                break;
        }
    }
    // Applied last, since insertions can lengthen the text; the cut may fall inside a tag or a
    // multi-byte character.
    if (text.size() > maxSize) text.resize(maxSize);
    return text;
}

}  // namespace testing_support
