#include "richtext/styles/style_values.h"

#include <climits>
#include <cstdint>

#include "richtext/markup/number_text.h"
#include "richtext/markup/scanner.h"

namespace richtext {

namespace {

int ClampToInt(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// The bounds lie one past the int range, so a value such as 2147483647.5 still truncates to
// INT_MAX. The negated test also sends NaN to INT_MAX instead of into an undefined cast.
int ClampToInt(double value) {
    if (!(value < 2147483648.0)) return INT_MAX;
    if (!(value > -2147483649.0)) return INT_MIN;
    return static_cast<int>(value);  // truncates toward zero
}

// Without a device context the resolution is 0, and in, cm, mm, pt and pc lengths all come out as
// 0.
int DotsPerInch(HDC dc) { return dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0; }

int HeightOfX(HDC dc) {
    SIZE extent{};
    if (!dc || !GetTextExtentPoint32A(dc, "x", 1, &extent)) return 0;
    return extent.cy;
}

// HTML font sizes 1 to 7 in pixels.
constexpr int kHtmlFontSizes[7] = {8, 10, 12, 14, 18, 24, 36};

}  // namespace

int ParseFontStyle(std::string_view text, int current) {
    if (text.empty() || text == "normal") return 0;
    if (text == "italic" || text == "oblique") return 1;
    return current;
}

int ParseFontWeight(std::string_view text) {
    if (text.empty() || text == "normal") return 400;
    if (text == "bold") return 700;
    if (text == "bolder") return 900;
    if (text == "lighter") return 100;
    return ReadDecimal(text);
}

int ParseAlign(std::string_view text, int current) {
    if (text.empty() || text == "left") return 0;
    if (text == "center") return 1;
    if (text == "right") return 2;
    return current;
}

int ParseVerticalAlign(std::string_view text, int current) {
    if (text.empty() || text == "baseline") return 3;
    if (text == "middle" || text == "vcenter") return 1;
    if (text == "top") return 0;
    if (text == "bottom") return 2;
    return current;
}

int ParseTextTransform(std::string_view text, int current) {
    if (text.empty() || text == "none") return 0;
    if (text == "uppercase") return 1;
    if (text == "lowercase") return 2;
    if (text == "capitalize") return 3;
    return current;
}

int ParseBorderStyle(std::string_view text, int current) {
    if (text.empty() || text == "none") return 0;
    if (text == "solid") return 1;
    if (text == "dashed") return 2;
    if (text == "dotted") return 3;
    if (text == "double") return 6;
    return current;
}

// MulDiv rounds to the nearest integer: with current 4, "thin" gives 3 and "thick" 5, while with
// current 1 both stay 1.
int ParseBorderWidth(std::string_view text, int current, const LengthContext& context) {
    if (text == "thin") return MulDiv(75, current, 100);
    if (text == "thick") return MulDiv(125, current, 100);
    if (text == "medium") return current;
    return ParseLength(text, current, false, context);
}

int ParseLength(std::string_view text, int current, bool fontSizeMode,
                const LengthContext& context) {
    if (text.empty()) return current;
    if (text.back() == '%') {
        return MulDiv(current, ReadDecimal(text.substr(0, text.size() - 1)), 100);
    }
    if (text.front() == '+' || text.front() == '-') text.remove_prefix(1);

    const long long n = ReadDecimal(text);
    const std::string_view unit = text.size() >= 2 ? text.substr(text.size() - 2) : "";
    auto pixels = [&context](long long written) {
        return context.dpi > 0 ? ClampToInt((written * context.dpi + 48) / 96)
                               : ClampToInt(written);
    };
    if (unit == "px") return pixels(n);
    if (unit == "ex") return ClampToInt(n * HeightOfX(context.dc));
    if (unit == "em") return ClampToInt(n * context.textHeight);
    const long long dpi = context.dpi > 0 ? context.dpi : DotsPerInch(context.dc);
    if (unit == "in") return ClampToInt(n * dpi);
    if (unit == "cm") return ClampToInt(static_cast<double>(n * dpi) * 0.39370078740157477);
    if (unit == "mm") return ClampToInt(static_cast<double>(n * dpi) * 0.03937007874015748);
    if (unit == "pt") return ClampToInt(n * dpi / 72);
    if (unit == "pc") return ClampToInt(n * dpi / 6);

    const std::uint32_t v = ReadUnsigned(text);
    if (fontSizeMode && v >= 1 && v <= 7) return pixels(kHtmlFontSizes[v - 1]);
    return pixels(static_cast<long long>(v));
}

int ParseNumber(std::string_view text, int current, const LengthContext& context) {
    LengthContext asWritten = context;
    asWritten.dpi = 0;
    return ParseLength(text, current, false, asWritten);
}

// Tokens act in the order written and flags add up: "underline overline" sets both and leaves
// strikeOut as it was, while a later "none" clears all three.
void ParseTextDecoration(std::string_view text, TextStyle& style) {
    if (text.empty()) text = "none";
    std::size_t pos = 0;
    while (SkipToToken(text, pos)) {
        const std::size_t start = pos;
        ScanTo(text, pos, " ,");
        const std::string_view token = text.substr(start, pos - start);
        if (token == "none") {
            style.underline = 0;
            style.strikeOut = 0;
            style.overline = 0;
        } else if (token == "underline") {
            style.underline = 1;
        } else if (token == "line-through") {
            style.strikeOut = 1;
        } else if (token == "overline") {
            style.overline = 1;
        }
    }
}

}  // namespace richtext
