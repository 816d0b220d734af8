#pragma once

#include <windows.h>

namespace controls {

// Alignment flags of a RichLabel. Zero in either pair takes that direction
// from the window's static style.
enum LabelAlignment : int {
    kAlignFromStyle = 0,
    kAlignLeft = 1,
    kAlignRight = 2,
    kAlignCenter = 3,
    kAlignHorizontalMask = 3,
    kAlignTop = 4,
    kAlignBottom = 8,
    kAlignVCenter = 12,
    kAlignVerticalMask = 12,
};

// The static kinds with either of these bits set do not wrap words (SS_SIMPLE,
// SS_LEFTNOWORDWRAP and the rectangle and frame kinds).
inline constexpr DWORD kNoWrapStyleBits = 0xC;

// Where a label of this client rectangle, static style, alignment and margins
// puts markup of the measured size.
struct LabelGeometry {
    RECT client{};
    DWORD style = 0;
    int alignment = 0;
    int horizontalMargin = 0;
    int verticalMargin = 0;

    bool NoWrap() const { return (style & kNoWrapStyleBits) != 0; }
    // Client width less both margins and one pixel.
    int InnerWidth() const;
    // The renderer's wrapping width: 0 (no wrapping) for the no-wrap kinds.
    int WrapWidth() const { return NoWrap() ? 0 : InnerWidth(); }
    // The flags in force once the zero pairs are taken from the style.
    int EffectiveAlignment() const;
    // The text rectangle: never wider or taller than the client area, and
    // for the no-wrap kinds at least InnerWidth() wide where the client allows.
    RECT Place(SIZE measured) const;
};

}  // namespace controls
