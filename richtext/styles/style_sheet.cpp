/*
 * Keeps style rules as text and applies them to a TextStyle on request. Loading splits a sheet
 * into selectors and the raw text between their braces, and that text is parsed again whenever
 * ApplyStyleRule uses the rule. Percentages and colours therefore follow the style and context of
 * the moment, not those at load time. Selectors are lowered both when stored and when looked up,
 * so their case does not matter.
 */
#include "richtext/styles/style_sheet.h"

#include "richtext/markup/scanner.h"
#include "richtext/markup/text_case.h"

namespace richtext {

namespace {

// Written in the same syntax as a caller's sheet and read by the same parser, so a mistake here
// shows up only when the rules are loaded or applied.
constexpr const char* kDefaultRules[] = {
    "body {font-size: 10pt; color:black; font-family:Verdana}",
    "p {font-size: 10pt; color:black; font-family:Verdana; font-weight:bold}",
    "h1 {font-size: 14pt; color:black; font-family:Verdana; font-weight:bold}",
    "h2 {font-size: 13pt; color:#ff9900; font-family:Verdana; font-weight:bold}",
    "h3 {font-size: 12pt; color:#ff9900; font-family:Arial; font-weight:bold}",
    "h4 {font-size: 10pt; color:black; font-family:Verdana; font-weight:bold}",
    "h5 {font-size: 9pt; color:#ff9900; font-family:Verdana; font-weight:bold}",
    "h6 {font-size: 65%; color:#626262; font-family:Verdana; font-weight:normal}",
    "pre {font-size: 9pt; font-family:\"Courier\"; background-color:#fbedbb}",
    "code {color:#990000; font-family:Arial}",
    "a:link {text-decoration:none; color:blue}",
    "a:hover {text-decoration:underline; color:blue}",
    "sub {font-size:65%; vertical-align:bottom}",
    "sup {font-size:65%; vertical-align:top}",
    "big {font-size:125%}",
    "small {font-size:75%}",
    ".cpp-comment {color:green; font-style:italic}",
};

// A colour declaration's value, or the disabled colour while the renderer is
// disabled (the value is then not read at all).
COLORREF DeclaredColour(const ColourLook& look, std::string_view value, COLORREF current) {
    // ParseColour would still return the real colour for a value such as "#ff9900", so the
    // disabled case has to be caught before it.
    if (!look.enabled) return LookupColour(look, "", 0);
    return ParseColour(look, value, current);
}

// Sets the fields that belong to one declaration. The current value is passed to most parsers as
// the starting point, and a name that is not listed changes nothing.
void ApplyDeclaration(std::string_view name, std::string_view value, TextStyle& style,
                      const StyleContext& context) {
    const ColourLook& colours = context.colours;
    const LengthContext& lengths = context.lengths;
    if (name == "font-size") {
        style.fontSize = ParseLength(value, style.fontSize, true, lengths);
    } else if (name == "font-family") {
        // An empty value keeps the face already in force.
        if (!value.empty()) style.fontFace = std::string(value);
    } else if (name == "font-style") {
        style.italic = ParseFontStyle(value, style.italic);
    } else if (name == "font-weight") {
        style.fontWeight = ParseFontWeight(value);
    } else if (name == "text-align") {
        style.align = ParseAlign(value, style.align);
    } else if (name == "text-transform") {
        style.textTransform = ParseTextTransform(value, style.textTransform);
    } else if (name == "color") {
        style.textColor = DeclaredColour(colours, value, style.textColor);
    } else if (name == "background-color") {
        if (value == "transparent" || !colours.enabled) {
            style.backMode = TRANSPARENT;
        } else {
            // An empty value keeps the colour and still asks for an opaque
            // background, as the font tag's bkgnd attribute does.
            style.backMode = OPAQUE;
            style.backColor = ParseColour(colours, value, style.backColor);
        }
    } else if (name == "text-decoration") {
        ParseTextDecoration(value, style);
    } else if (name == "vertical-align") {
        style.verticalAlign = ParseVerticalAlign(value, style.verticalAlign);
    } else if (name == "border-color") {
        style.borderLightColor = DeclaredColour(colours, value, style.borderLightColor);
        // One declared colour serves both sides, so a border set by a rule has no light and dark
        // edge.
        style.borderDarkColor = style.borderLightColor;
    } else if (name == "border-width" || name == "size") {
        style.borderWidth = ParseBorderWidth(value, style.borderWidth, lengths);
        // Width and style are kept in step: a width of 0 also removes the style, and any other
        // width gives a border without a style the style 1. Since declarations run in order, a
        // width of 0 after a border-style takes the border away again.
        if (style.borderWidth == 0) {
            style.borderStyle = 0;
        } else if (style.borderStyle == 0) {
            style.borderStyle = 1;
        }
    } else if (name == "border-style") {
        style.borderStyle = ParseBorderStyle(value, style.borderStyle);
        // The same link from the other side: a style given while the width is 0 would show
        // nothing, so the width becomes 1.
        if (style.borderStyle != 0 && style.borderWidth == 0) style.borderWidth = 1;
    } else if (name == "margin") {
        style.cellPadding = ParseLength(value, style.cellPadding, false, lengths);
    } else if (name == "padding") {
        style.cellSpacing = ParseLength(value, style.cellSpacing, false, lengths);
    }
}

}  // namespace

std::string DefaultStyleSheetText() {
    std::string text;
    for (const char* rule : kDefaultRules) {
        text += rule;
        text += "\r\n";
    }
    return text;
}

// Replaces the whole sheet, with no rule of the old one kept. Null loads the default rules, which
// come back through this method as real text, so the recursion ends after one step. An empty text
// is not null and leaves a sheet without rules.
void StyleSheet::LoadStyleSheet(const char* text) {
    rules_.clear();
    if (!text) {
        LoadDefaultStyleSheet();
        return;
    }
    const std::string_view sheet(text);
    std::size_t pos = 0;
    while (pos < sheet.size()) {
        if (!SkipToToken(sheet, pos)) break;
        const std::size_t start = pos;
        const char end = ScanTo(sheet, pos, " {");
        // An unfinished rule at the end of the text stops the loading here or at the breaks below,
        // and the rules read before it stay.
        if (end == '\0') break;
        const std::string_view selector = sheet.substr(start, pos - start);
        // For "h1{...}" the selector ended at the brace itself. Stepping back lets the next search
        // find that same brace instead of running on to a later one.
        if (end == '{') --pos;
        if (ScanTo(sheet, pos, "{") == '\0') break;
        const std::size_t open = pos + 1;
        if (ScanTo(sheet, pos, "}") == '\0') break;
        // Empty braces store nothing, so "p {}" does not wipe out an earlier rule for p.
        if (pos > open) SetStyleRule(selector, sheet.substr(open, pos - open));
    }
}

void StyleSheet::LoadDefaultStyleSheet() {
    const std::string text = DefaultStyleSheetText();
    LoadStyleSheet(text.c_str());
}

void StyleSheet::SetStyleRule(std::string_view selector, std::string_view declarations) {
    // A second rule for the same selector replaces the first one entirely; their declarations are
    // not merged.
    rules_.insert_or_assign(LowerCased(selector), std::string(declarations));
}

// Returns a copy, which stays valid when the sheet is reloaded. No value means that the selector
// is unknown.
std::optional<std::string> StyleSheet::GetStyleRule(std::string_view selector) const {
    auto found = rules_.find(LowerCased(selector));
    if (found == rules_.end()) return std::nullopt;
    return found->second;
}

void StyleSheet::ApplyStyleRule(std::string_view selector, TextStyle& style,
                                const StyleContext& context) const {
    auto found = rules_.find(LowerCased(selector));
    // A selector without a rule leaves the style as it is.
    if (found != rules_.end()) ParseDeclarations(found->second, style, context);
}

void ParseDeclarations(std::string_view declarations, TextStyle& style,
                       const StyleContext& context) {
    // Lowers values as well as names, so "Color: Red" finds the table's "red". Face names are
    // lowered too, which is harmless as GDI matches them without regard to case.
    const std::string text = LowerCased(declarations);
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (!SkipToToken(text, pos)) break;
        const std::size_t start = pos;
        // The name ends at a blank or a colon, so "font-size: 10pt" gives "font-size" and leaves
        // the rest to ReadValue. Text with neither after it ends the parsing, and the declarations
        // already applied remain.
        if (ScanTo(text, pos, " :") == '\0') break;
        const std::string name = text.substr(start, pos - start);
        const std::string value = ReadValue(text, pos, ':', ";");
        ApplyDeclaration(name, value, style, context);
    }
}

}  // namespace richtext
