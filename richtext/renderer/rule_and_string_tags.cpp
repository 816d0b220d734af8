#include <algorithm>
#include <string>

#include "richtext/markup/scanner.h"
#include "richtext/renderer/markup_renderer.h"
#include "richtext/styles/pen_limits.h"
#include "richtext/styles/style_values.h"

namespace richtext {

namespace {

bool EndsWithPercent(std::string_view value) { return !value.empty() && value.back() == '%'; }

// A string of the program's own string table in the process code page; empty
// when there is none.
std::string OwnResourceString(int id) {
    // The resource text is not promised to end in a null, so its length is passed on to both
    // conversions. The id is cut to 16 bits: 65537 asks for string 1.
    const wchar_t* text = nullptr;
    // With no buffer LoadStringW hands out the resource text itself, of any length.
    const int length = LoadStringW(GetModuleHandleA(nullptr), static_cast<UINT>(id & 0xFFFF),
                                   reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || text == nullptr) return std::string();
    // The first call only counts bytes. As an explicit length is given, the count includes no
    // terminator and is exactly the size of the result.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return std::string();
    std::string narrow(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, length, narrow.data(), bytes, nullptr, nullptr);
    return narrow;
}

}  // namespace

void MarkupRenderer::PlaceHorizontalRule(const std::string& attributes, FlowState& flow) {
    TextStyle rule = pass_.style;
    rule.borderWidth = 1;
    ApplyStyleRule("hr", rule);
    const LengthContext lengths = CurrentStyleContext().lengths;
    int width = 100;
    bool percent = true;
    std::size_t pos = 0;
    while (pos < attributes.size()) {
        const std::size_t before = pos;
        const Attribute attribute = NextAttribute(attributes, pos);
        if (attribute.name.empty()) break;
        if (attribute.name == "width") {
            width = ParseLength(attribute.value, 100, false, lengths);
            percent = EndsWithPercent(attribute.value);
        } else if (attribute.name == "size") {
            rule.borderWidth = ParseLength(attribute.value, rule.borderWidth, false, lengths);
        } else if (attribute.name == "color") {
            rule.textColor = AttributeColour(attribute.value, rule.textColor);
        }
        if (pos <= before) break;
    }
    // A rule of a negative width would move the pen back over what is drawn,
    // and one shorter than it is thick would show its thickness as its length.
    if (width < 0) width = 0;
    const int thickness = std::max(rule.borderWidth, 1);

    LineRecord& line = pass_.line;
    int drawnWidth = width;
    if (percent) {
        if (pass_.measuring) {
            line.percentWidth = ClampedPixels(1LL * line.percentWidth + width);
            line.percentRulePixels = ClampedPixels(1LL * line.percentRulePixels + thickness);
            drawnWidth = thickness;
        } else if (pass_.percentRuleRoom >= 0 && line.percentWidth > 0) {
            drawnWidth = MulDiv(pass_.percentRuleRoom, width, line.percentWidth);
        } else {
            const RECT& rect = pass_.layoutRect;
            drawnWidth = MulDiv(rect.right - rect.left, width, 100);
        }
    } else {
        drawnWidth = std::max(width, thickness);
    }
    if (pass_.measuring) {
        line.lineHeight = std::max(line.lineHeight, ClampedPixels(1LL * rule.borderWidth + 8));
        line.lineAlign = rule.align;
    } else if (Drawing() && rule.borderWidth > 0 && drawnWidth > 0) {
        const int y = ClampedPixels(1LL * flow.pen.y + line.lineHeight / 2);
        // A thick pen rounds the line's ends half its thickness beyond them:
        // the ends are drawn that far in, so the rule keeps to its width.
        const int startInset = std::min(thickness / 2, drawnWidth / 2);
        const int endInset =
            thickness > 1 ? std::min(thickness - thickness / 2, drawnWidth - startInset) : 0;
        effects_.DrawLine(pass_.dc, ClampedPixels(1LL * flow.pen.x + startInset), y,
                          ClampedPixels(1LL * flow.pen.x + drawnWidth - endInset), y,
                          rule.textColor, kLineSolid, rule.borderWidth);
    }
    flow.widthLeft = ClampedPixels(1LL * flow.widthLeft - drawnWidth);
    flow.pen.x = ClampedPixels(1LL * flow.pen.x + drawnWidth);
}

void MarkupRenderer::PlaceResourceString(const std::string& attributes, FlowState& flow) {
    const LengthContext lengths = CurrentStyleContext().lengths;
    int id = 0;
    std::size_t pos = 0;
    while (pos < attributes.size()) {
        const std::size_t before = pos;
        const Attribute attribute = NextAttribute(attributes, pos);
        if (attribute.name.empty()) break;
        // "srcdll" is read and not used: the string always comes from the
        // program's own resources, whatever module the tag names.
        if (attribute.name == "idres") {
            id = ParseNumber(attribute.value, id, lengths);
        } else if (attribute.name == "iddll") {
            id = ParseNumber(attribute.value, 0, lengths);
        }
        if (pos <= before) break;
    }
    if (id == 0) return;
    const std::string text = OwnResourceString(id);
    if (text.empty()) return;
    // The string is neither justified nor wrapped.
    SetJustification(0, 0);
    UseStyleFont();
    const SIZE extent = TextExtent(text);
    if (pass_.measuring) pass_.line.lineAlign = pass_.style.align;
    const int y = PlaceText(flow.pen.y, extent.cy);
    if (Drawing()) {
        const int x = flow.pen.x;
        AddHotArea(x, y, ClampedPixels(1LL * x + extent.cx), ClampedPixels(1LL * y + extent.cy));
        TextOutA(pass_.dc, x, y, text.data(), static_cast<int>(text.size()));
    }
    flow.widthLeft = ClampedPixels(1LL * flow.widthLeft - extent.cx);
    flow.pen.x = ClampedPixels(1LL * flow.pen.x + extent.cx);
}

}  // namespace richtext
