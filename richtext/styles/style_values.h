#pragma once

#include <windows.h>

#include <string_view>

#include "richtext/styles/text_style.h"

// Readers of the values that style declarations and markup attributes share.
// Keyword readers compare the whole text exactly: declarations arrive lower-cased,
// attributes do not, so a keyword in capitals from an attribute is not known.
namespace richtext {

// What lengths are measured against during a pass: the pass's device context (its
// LOGPIXELSY, and the font selected into it for "ex") and the height (tmHeight)
// of the renderer's current text metrics for "em".
//
// dpi, when above 0, is the scale of the window the pass draws for: inches and
// points are taken at it instead of the device context's, and pixel lengths
// (px, bare numbers, the HTML font sizes 1 to 7), written for 96 dots per inch,
// grow with it. 0 leaves pixels as written.
struct LengthContext {
    HDC dc = nullptr;
    int textHeight = 0;
    int dpi = 0;
};

// "normal" or empty 0; "italic", "oblique" 1; else current.
int ParseFontStyle(std::string_view text, int current);

// "normal" or empty 400, "bold" 700, "bolder" 900, "lighter" 100; else the text
// as a decimal integer (0 without digits).
int ParseFontWeight(std::string_view text);

// "left" or empty 0, "center" 1, "right" 2; else current.
int ParseAlign(std::string_view text, int current);

// "baseline" or empty 3, "middle" or "vcenter" 1, "top" 0, "bottom" 2; else current.
int ParseVerticalAlign(std::string_view text, int current);

// "none" or empty 0, "uppercase" 1, "lowercase" 2, "capitalize" 3; else current.
int ParseTextTransform(std::string_view text, int current);

// "none" or empty 0, "solid" 1, "dashed" 2, "dotted" 3, "double" 6; else current.
int ParseBorderStyle(std::string_view text, int current);

// "thin" 75 % of current, "thick" 125 %, "medium" current; else a length.
int ParseBorderWidth(std::string_view text, int current, const LengthContext& context);

// A length in pixels: empty gives current; "N%" a percentage of current; units
// px, ex, em, in, cm, mm, pt, pc; otherwise a bare number (decimal, octal, 0x
// hexadecimal) which in font-size mode maps the HTML sizes 1 to 7 to pixels.
// Results that do not fit an int are clamped to its range.
int ParseLength(std::string_view text, int current, bool fontSizeMode,
                const LengthContext& context);

// A number that counts or names something rather than measuring pixels on the
// screen (a span, a repeat count, a fill effect's index, a resource ID, a
// frame's size in its source picture): read as ParseLength reads it, but
// never grown with the window's scale.
int ParseNumber(std::string_view text, int current, const LengthContext& context);

// Sets the decoration flags the text names ("none", "underline", "line-through",
// "overline", separated by blanks or commas); an empty text counts as "none".
void ParseTextDecoration(std::string_view text, TextStyle& style);

}  // namespace richtext
