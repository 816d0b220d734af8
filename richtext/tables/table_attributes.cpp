/*
 * Turns the attribute text of a table, row or cell tag into changes to the caller's TextStyle and
 * returns the spans it names. ParseTableAttributes takes one attribute at a time from the scanner
 * and hands each parser the value in force, so attributes apply in the order written and a later
 * one works on what an earlier one left. ApplyBorderRule then settles border style and width
 * together, once both are known.
 */
#include "richtext/tables/table_attributes.h"

#include <array>

#include "richtext/markup/scanner.h"
#include "richtext/styles/color_table.h"

namespace richtext {

namespace {

// The position carries the meaning: ParseFillEffect returns the index minus one, so "hgradient" at
// index 2 gives effect 1. Inserting or moving a name renumbers the effects after it.
constexpr std::array<std::string_view, 17> kFillEffects = {
    "transparent", "solid",      "hgradient", "vgradient", "hcgradient", "vcgradient",
    "3hgradient",  "3vgradient", "noise",     "diagshade", "hshade",     "vshade",
    "hbump",       "vbump",      "softbump",  "hardbump",  "metal"};

// A border or fill colour named by an attribute: while the renderer is disabled
// every border takes the disabled colour, whatever the markup says.
COLORREF BorderColour(const ColourLook& look, std::string_view value, COLORREF current) {
    if (!look.enabled) return look.disabledColor;
    return ParseColour(look, value, current);
}

// A dashed border of width 4 comes out 1 pixel wide; a solid one keeps its 4 on a table and drops
// to 1 on a row or cell. A double border also ends with width 1 here, and the table layout
// reserves its three pixels by style instead.
void ApplyBorderRule(TextStyle& style, bool isTable) {
    if (style.borderStyle == 0 || style.borderWidth == 0) {
        style.borderStyle = 0;
        style.borderWidth = 0;
    } else if (style.borderStyle != 1) {
        style.borderWidth = 1;
    }
    if (!isTable && style.borderWidth != 0) style.borderWidth = 1;
}

}  // namespace

// Keywords must match exactly; other text goes to ParseNumber, and the number it gives is not
// checked against the table's range here.
int ParseFillEffect(std::string_view text, int current, const LengthContext& context) {
    if (text.empty()) return current;
    for (std::size_t i = 0; i < kFillEffects.size(); ++i) {
        if (text == kFillEffects[i]) return static_cast<int>(i) - 1;
    }
    return ParseNumber(text, current, context);
}

TableSpans ParseTableAttributes(std::string_view attributes, TextStyle& style, bool isTable,
                                const StyleContext& context) {
    TableSpans spans;
    if (attributes.empty()) return spans;

    const ColourLook& look = context.colours;
    const LengthContext& lengths = context.lengths;
    std::size_t pos = 0;
    while (pos < attributes.size()) {
        const std::size_t before = pos;
        const Attribute attribute = NextAttribute(attributes, pos);
        if (attribute.name.empty()) break;
        const std::string_view name = attribute.name;
        const std::string_view value = attribute.value;

        if (isTable && name == "cellpadding") {
            style.cellPadding = ParseLength(value, style.cellPadding, false, lengths);
        } else if (isTable && name == "cellspacing") {
            style.cellSpacing = ParseLength(value, style.cellSpacing, false, lengths);
        } else if (isTable && name == "background") {
            style.backImage = value;
        } else if (name == "rowspan") {
            // Spans are read for any tag, but the table and row layout drop them. A negative value
            // passes through here and is raised to 0 by LayoutTableCell.
            spans.rowSpan = ParseNumber(value, spans.rowSpan, lengths);
        } else if (name == "colspan") {
            spans.colSpan = ParseNumber(value, spans.colSpan, lengths);
        } else if (name == "border") {
            // Order matters between this and borderstyle: border 0 followed by a dashed style
            // gives a dashed border of width 1, while the reverse order gives none.
            style.borderWidth = ParseLength(value, style.borderWidth, false, lengths);
            if (style.borderWidth == 0) {
                style.borderStyle = 0;
            } else if (style.borderStyle == 0) {
                style.borderStyle = 1;
            }
        } else if (name == "borderstyle") {
            style.borderStyle = ParseBorderStyle(value, style.borderStyle);
            if (style.borderStyle != 0 && style.borderWidth == 0) style.borderWidth = 1;
        } else if (name == "bordercolor") {
            // Sets both sides, so a bordercolorlight or bordercolordark has to come after it to
            // show.
            style.borderLightColor = BorderColour(look, value, style.borderLightColor);
            style.borderDarkColor = style.borderLightColor;
        } else if (name == "bordercolorlight") {
            style.borderLightColor = BorderColour(look, value, style.borderLightColor);
        } else if (name == "bordercolordark") {
            style.borderDarkColor = BorderColour(look, value, style.borderDarkColor);
        } else if (name == "bgcolor") {
            if (look.enabled) {
                style.backColor = ParseColour(look, value, style.backColor);
                // A colour alone would stay unseen under effect -1, so it turns on the solid fill;
                // an effect already chosen stays.
                if (style.backEffect < 0) style.backEffect = 0;
            }
        } else if (name == "bgmidcolor") {
            if (look.enabled) style.backMidColor = ParseColour(look, value, style.backMidColor);
        } else if (name == "bgendcolor") {
            if (look.enabled) style.backEndColor = ParseColour(look, value, style.backEndColor);
        } else if (name == "bgeffect") {
            if (look.enabled) style.backEffect = ParseFillEffect(value, style.backEffect, lengths);
        } else if (name == "align") {
            style.align = ParseAlign(value, style.align);
        } else if (name == "valign") {
            style.verticalAlign = ParseVerticalAlign(value, style.verticalAlign);
        } else if (name == "width") {
            style.width = ParseLength(value, style.width, false, lengths);
        } else if (name == "height") {
            style.height = ParseLength(value, style.height, false, lengths);
        }
        // Stops the loop if the scanner made no progress, which would otherwise repeat forever.
        if (pos <= before) break;
    }
    ApplyBorderRule(style, isTable);
    return spans;
}

}  // namespace richtext
