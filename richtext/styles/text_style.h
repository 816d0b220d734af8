#pragma once

#include <windows.h>

#include <string>

namespace richtext {

// Everything a run of text, a table or an image is laid out with. A plain value:
// the style stack holds copies.
struct TextStyle {
    std::string tagName;   // scope class of the tag this style belongs to
    int fontSize = 16;     // pixels, passed as lfHeight
    int fontWeight = 400;  // lfWeight
    int italic = 0;        // lfItalic
    int underline = 0;     // lfUnderline
    int strikeOut = 0;     // lfStrikeOut
    int overline = 0;      // drawn by the layout
    std::string fontFace = "Verdana";
    COLORREF textColor = 0x000000;
    COLORREF backColor = 0xFFFFFF;  // text background; first colour of a fill
    COLORREF borderLightColor = 0x000000;
    COLORREF borderDarkColor = 0x000000;
    COLORREF backMidColor = 0xFFFFFF;
    COLORREF backEndColor = 0xFFFFFF;
    int backMode = TRANSPARENT;  // SetBkMode value: TRANSPARENT (1) or OPAQUE (2)
    int backEffect = -1;         // -1 none, 0 solid, 1 to 15 fills
    std::string backImage;
    int align = 0;          // 0 left, 1 center, 2 right, 3 justify
    int verticalAlign = 3;  // 0 top, 1 middle, 2 bottom, 3 baseline
    int borderStyle = 0;    // 0 none, 1 solid, 2 dashed, 3 dotted, 6 double
    int borderWidth = 0;    // pixels
    int width = 0;          // requested cell width, 0: none
    int height = 0;         // requested cell height, 0: none
    int textTransform = 0;  // 0 none, 1 uppercase, 2 lowercase, 3 capitalize
    int cellPadding = 2;
    int cellSpacing = 0;
    int linkKind = 0;  // 0 none, 1 "href", 2 "msg"
    std::string linkTarget;
};

// Gives every field its start value, except width and height, which the table
// layout clears for each cell itself.
inline void ResetStyle(TextStyle& style) {
    const int width = style.width;
    const int height = style.height;
    style = TextStyle{};
    style.width = width;
    style.height = height;
}

}  // namespace richtext
