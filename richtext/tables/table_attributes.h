#pragma once

#include <string_view>

#include "richtext/styles/style_sheet.h"
#include "richtext/styles/style_values.h"
#include "richtext/styles/text_style.h"

namespace richtext {

// The spans a cell tag asks for; 1 x 1 when it names none.
struct TableSpans {
    int colSpan = 1;
    int rowSpan = 1;
};

// Applies the attributes of a "table", "tr" or "td" tag to style. Padding,
// spacing and the background image belong to the table tag alone (isTable).
// An empty attribute text changes nothing at all; any other text ends with the
// border rule: no style or no width clears both, a style other than solid is one
// pixel wide, and a row or cell border is never wider than one pixel.
TableSpans ParseTableAttributes(std::string_view attributes, TextStyle& style, bool isTable,
                                const StyleContext& context);

// A fill effect by keyword ("transparent" -1, "solid" 0, ... "metal" 15) or by
// number; an empty text keeps current.
int ParseFillEffect(std::string_view text, int current, const LengthContext& context);

}  // namespace richtext
