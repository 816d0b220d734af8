/*
 * Turns a tag into its effect on the current style or on the flow of the line. InterpretTag looks
 * the tag up, gets a member function from EffectOf and runs it, within a style scope if the tag
 * has one. The Apply functions write to pass_.style, while the Place functions put something at
 * the pen and move the flow. After a scoped tag the font is selected again, since the effects
 * shown here change style fields and not the device context.
 */
#include <string>

#include "richtext/markup/scanner.h"
#include "richtext/renderer/markup_renderer.h"
#include "richtext/styles/style_values.h"

namespace richtext {

// The effects share one signature, so a single pointer type serves them all and those that need no
// attributes or flow leave the parameters unnamed. A new tag needs a case here, or it falls to the
// null result and has no effect.
MarkupRenderer::TagEffect MarkupRenderer::EffectOf(TagId id) {
    switch (id) {
        case TagId::Bold:
            return &MarkupRenderer::ApplyBold;
        case TagId::Italic:
            return &MarkupRenderer::ApplyItalic;
        case TagId::Underline:
            return &MarkupRenderer::ApplyUnderline;
        case TagId::StrikeOut:
            return &MarkupRenderer::ApplyStrikeOut;
        case TagId::Font:
            return &MarkupRenderer::ApplyFontAttributes;
        case TagId::LineBreak:
            return &MarkupRenderer::PlaceLineBreak;
        case TagId::Tab:
            return &MarkupRenderer::PlaceTab;
        case TagId::AlignLeft:
            return &MarkupRenderer::ApplyAlignLeft;
        case TagId::AlignCenter:
            return &MarkupRenderer::ApplyAlignCenter;
        case TagId::AlignRight:
            return &MarkupRenderer::ApplyAlignRight;
        case TagId::AlignJustify:
            return &MarkupRenderer::ApplyAlignJustify;
        case TagId::VAlignBaseline:
            return &MarkupRenderer::ApplyVAlignBaseline;
        case TagId::VAlignTop:
            return &MarkupRenderer::ApplyVAlignTop;
        case TagId::VAlignMiddle:
            return &MarkupRenderer::ApplyVAlignMiddle;
        case TagId::VAlignBottom:
            return &MarkupRenderer::ApplyVAlignBottom;
        case TagId::StyleRuleTag:
            return &MarkupRenderer::ApplyTagStyleRule;
        case TagId::Span:
            return &MarkupRenderer::ApplySpanClasses;
        case TagId::Anchor:
            return &MarkupRenderer::ApplyAnchor;
        case TagId::HorizontalRule:
            return &MarkupRenderer::PlaceHorizontalRule;
        case TagId::Bitmap:
            return &MarkupRenderer::PlaceBitmap;
        case TagId::Icon:
            return &MarkupRenderer::PlaceIcon;
        case TagId::ImageListImage:
            return &MarkupRenderer::PlaceImageListImage;
        case TagId::ResourceString:
            return &MarkupRenderer::PlaceResourceString;
        default:
            // A tag with no effect here is ignored like an unknown tag.
            return nullptr;
    }
}

void MarkupRenderer::InterpretTag(const std::string& name, const std::string& attributes,
                                  FlowState& flow) {
    bool closing = false;
    const TagId id = LookupTag(name, closing);
    if (id == TagId::None) return;
    const TagEffect effect = EffectOf(id);
    if (effect == nullptr) {
        // No scope is opened for such a tag, so its name must not stay behind in the style.
        pass_.style.tagName.clear();
        return;
    }
    // A single tag acts where it stands, its closing form too.
    if (pass_.style.tagName.empty()) {
        (this->*effect)(attributes, flow);
        return;
    }
    // The scope is handled before the effect, so that the changes of an opening tag belong to the
    // new scope. When the call answers false, neither the effect nor the font selection takes
    // place.
    if (!OpenCloseScope(closing)) return;
    // A closing tag must not run the effect: a closing i would otherwise toggle the italics once
    // more.
    if (!closing) (this->*effect)(attributes, flow);
    SelectStyleFont();
}

void MarkupRenderer::ApplyBold(const std::string&, FlowState&) {
    // Bold doubles the weight and stops at 900: 400 becomes 800, and a bold inside that gives 900
    // rather than 1600. The product is made in long long so that a large weight cannot overflow.
    const long long doubled = 2LL * pass_.style.fontWeight;
    pass_.style.fontWeight = static_cast<int>(doubled > 900 ? 900 : doubled);
}

// The toggles cancel when nested: an i inside an i is upright again.
void MarkupRenderer::ApplyItalic(const std::string&, FlowState&) {
    pass_.style.italic = pass_.style.italic ? 0 : 1;
}

void MarkupRenderer::ApplyUnderline(const std::string&, FlowState&) {
    pass_.style.underline = pass_.style.underline ? 0 : 1;
}

void MarkupRenderer::ApplyStrikeOut(const std::string&, FlowState&) {
    pass_.style.strikeOut = pass_.style.strikeOut ? 0 : 1;
}

namespace {

// The letters of the font tag's style attribute: b, i, o, s, u switch their
// attribute on, or off after a "-"; each letter is followed by "on" again.
void ApplyStyleLetters(std::string_view letters, TextStyle& style) {
    // In "b-iu" the weight becomes 700, italic goes off and underline goes on, as the minus holds
    // for one known letter. The continue statements skip the reset at the end of the loop, so an
    // unknown letter does not use up the sign: "-xb" still sets the weight to 400.
    bool on = true;
    for (char letter : letters) {
        switch (letter) {
            case '-':
                on = false;
                continue;
            case '+':
                on = true;
                continue;
            case 'b':
                // Sets fixed weights, unlike the bold tag, which doubles whatever weight is in
                // force.
                style.fontWeight = on ? 700 : 400;
                break;
            case 'i':
                style.italic = on;
                break;
            case 'o':
                style.overline = on;
                break;
            case 's':
                style.strikeOut = on;
                break;
            case 'u':
                style.underline = on;
                break;
            default:
                continue;
        }
        on = true;
    }
}

}  // namespace

// Attributes take effect in the order written, each on the style left by those before it. The
// current size and colour are handed to the parsers, so a second size attribute starts from the
// result of the first. Names not listed are skipped.
void MarkupRenderer::ApplyFontAttributes(const std::string& attributes, FlowState&) {
    TextStyle& style = pass_.style;
    std::size_t pos = 0;
    while (pos < attributes.size()) {
        const std::size_t before = pos;
        const Attribute attribute = NextAttribute(attributes, pos);
        const std::string& name = attribute.name;
        const std::string& value = attribute.value;
        if (name.empty()) break;
        if (name == "face") {
            style.fontFace = value;
        } else if (name == "size") {
            style.fontSize =
                ParseLength(value, style.fontSize, true, CurrentStyleContext().lengths);
        } else if (name == "color") {
            style.textColor = AttributeColour(value, style.textColor);
        } else if (name == "style") {
            ApplyStyleLetters(value, style);
        } else if (name == "weight") {
            style.fontWeight = ParseFontWeight(value);
        } else if (name == "bkgnd") {
            // A disabled renderer gets no background at all, whatever colour is named. The stored
            // backColor stays as it was, since it has no use while the mode is transparent.
            if (value == "transparent" || !settings_.enabled) {
                style.backMode = TRANSPARENT;
            } else {
                style.backMode = OPAQUE;
                style.backColor = AttributeColour(value, style.backColor);
            }
        }
        // Ends the loop when the scanner did not advance.
        if (pos <= before) break;
    }
}

// The codes are 0 left, 1 centre, 2 right and 3 justified. The text-align declaration writes the
// same field through ParseAlign, so the two must agree on the numbers.
void MarkupRenderer::ApplyAlignLeft(const std::string&, FlowState&) { pass_.style.align = 0; }
void MarkupRenderer::ApplyAlignCenter(const std::string&, FlowState&) { pass_.style.align = 1; }
void MarkupRenderer::ApplyAlignRight(const std::string&, FlowState&) { pass_.style.align = 2; }
void MarkupRenderer::ApplyAlignJustify(const std::string&, FlowState&) { pass_.style.align = 3; }

// The codes are 0 top, 1 middle, 2 bottom and 3 baseline, shared with the vertical-align
// declaration, which writes this field through ParseVerticalAlign.
void MarkupRenderer::ApplyVAlignBaseline(const std::string&, FlowState&) {
    pass_.style.verticalAlign = 3;
}
void MarkupRenderer::ApplyVAlignTop(const std::string&, FlowState&) {
    pass_.style.verticalAlign = 0;
}
void MarkupRenderer::ApplyVAlignMiddle(const std::string&, FlowState&) {
    pass_.style.verticalAlign = 1;
}
void MarkupRenderer::ApplyVAlignBottom(const std::string&, FlowState&) {
    pass_.style.verticalAlign = 2;
}

// Tags such as h1 or sub take the rule of their own name, which is also their
// scope class.
void MarkupRenderer::ApplyTagStyleRule(const std::string&, FlowState&) {
    // The name is copied because it lives in the very style that the rule is about to change.
    const std::string selector = pass_.style.tagName;
    ApplyStyleRule(selector, pass_.style);
}

void MarkupRenderer::ApplySpanClasses(const std::string& attributes, FlowState&) {
    std::size_t pos = 0;
    while (pos < attributes.size()) {
        const std::size_t before = pos;
        const Attribute attribute = NextAttribute(attributes, pos);
        if (attribute.name.empty()) break;
        // The dot makes the selector of a class rule: class "cpp-comment" takes the rule
        // ".cpp-comment". Several class attributes apply in turn, so a later one overrides what an
        // earlier one set.
        if (attribute.name == "class") ApplyStyleRule("." + attribute.value, pass_.style);
        if (pos <= before) break;
    }
}

void MarkupRenderer::PlaceLineBreak(const std::string& attributes, FlowState& flow) {
    const int count = ParseCount(attributes);
    // Cleared before NewLine runs, because this line ends at a tag and not through wrapping.
    pass_.line.wrapped = 0;
    NewLine(flow, count);
}

void MarkupRenderer::PlaceTab(const std::string& attributes, FlowState& flow) {
    AdvanceTab(flow, ParseCount(attributes));
}

}  // namespace richtext
