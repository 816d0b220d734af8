/*
 * Puts a style back to its defaults but keeps width and height.
 */
#include "richtext/text_style.h"

namespace richtext {

void ResetStyle(TextStyle& style) {
    const int width = style.width;
    const int height = style.height;
    style = TextStyle{};
    style.width = width;
    style.height = height;
}

}  // namespace richtext
