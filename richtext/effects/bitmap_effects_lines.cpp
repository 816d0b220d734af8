#include <algorithm>

#include "richtext/effects/bitmap_effects.h"
#include "win/device_contexts.h"

namespace richtext {

namespace {

int PenKind(int style) {
    switch (style) {
        case kLineDashed:
            return PS_DASH;
        case kLineDotted:
            return PS_DOT;
        case kLineDashDot:
            return PS_DASHDOT;
        case kLineDashDotDot:
            return PS_DASHDOTDOT;
        default:
            return PS_SOLID;
    }
}

// Puts the device context's current position back when it goes: the lines
// move it, and the caller's text output may rely on it.
class CurrentPositionScope {
public:
    explicit CurrentPositionScope(HDC dc) : dc_(dc) { GetCurrentPositionEx(dc, &saved_); }
    ~CurrentPositionScope() { MoveToEx(dc_, saved_.x, saved_.y, nullptr); }
    CurrentPositionScope(const CurrentPositionScope&) = delete;
    CurrentPositionScope& operator=(const CurrentPositionScope&) = delete;

private:
    HDC dc_;
    POINT saved_ = {};
};

// Wine builds the outline of a wide pen in time that grows faster than its
// width: a rule or border millions of pixels thick takes minutes. Wider than
// this a line is drawn this wide, which is many screens already; a border
// keeps its outer edge.
constexpr int kMaxPenWidth = 32767;

int PenWidth(int width) { return std::min(width, kMaxPenWidth); }

void Polyline3(HDC dc, int x1, int y1, int x2, int y2, int x3, int y3) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    LineTo(dc, x3, y3);
}

}  // namespace

void BitmapEffects::DrawRectBorder(HDC dc, const RECT& rect, COLORREF light, COLORREF dark,
                                   int style, int width) {
    DrawBorderLines(dc, rect.left, rect.top, rect.right, rect.bottom, light, dark, style, width);
}

void BitmapEffects::DrawBorderLines(HDC dc, int left, int top, int right, int bottom,
                                    COLORREF light, COLORREF dark, int style, int width) {
    if (dc == nullptr || style == kLineNone || width <= 0) return;
    const int kind = PenKind(style);
    width = PenWidth(width);
    win::UniqueGdiObject lightPen(CreatePen(kind, width, light));
    if (!lightPen) return;
    const int k = width / 2;
    const int inset = 2 * width;
    const bool doubled = style == kLineDouble;
    CurrentPositionScope position(dc);
    {
        win::SelectionScope selected(dc, lightPen.Get());
        if (!selected.Selected()) return;
        Polyline3(dc, left + k, bottom - k, left + k, top + k, right - k, top + k);
        if (doubled) {
            Polyline3(dc, left + k + inset, bottom - k - inset, left + k + inset, top + k + inset,
                      right - k - inset, top + k + inset);
        }
    }
    win::UniqueGdiObject darkPen;
    if (dark != light) darkPen.Reset(CreatePen(kind, width, dark));
    win::SelectionScope selected(dc, darkPen ? darkPen.Get() : lightPen.Get());
    if (!selected.Selected()) return;
    Polyline3(dc, right - k, top + k, right - k, bottom - k, left + k, bottom - k);
    if (doubled) {
        Polyline3(dc, right - k - inset, top + k + inset, right - k - inset, bottom - k - inset,
                  left + k + inset, bottom - k - inset);
    }
}

void BitmapEffects::DrawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour, int style,
                             int width) {
    if (dc == nullptr || style == kLineNone || width <= 0) return;
    win::UniqueGdiObject pen(CreatePen(PenKind(style), PenWidth(width), colour));
    if (!pen) return;
    CurrentPositionScope position(dc);
    win::SelectionScope selected(dc, pen.Get());
    if (!selected.Selected()) return;
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    if (style != kLineDouble) return;
    const int gap = 2 * width;
    if (x1 == x2) {
        MoveToEx(dc, x1 + gap, y1, nullptr);
        LineTo(dc, x2 + gap, y2);
    } else {
        const int dx = y1 == y2 ? 0 : gap;
        MoveToEx(dc, x1 + dx, y1 + gap, nullptr);
        LineTo(dc, x2 + dx, y2 + gap);
    }
}

}  // namespace richtext
