#pragma once

// Pen positions stay well inside the int range, so that differences of two of
// them and the sizes made from them never overflow, whatever counts and font
// sizes a markup asks for. GDI draws nothing that far out anyway.
namespace richtext {

inline constexpr long long kPixelLimit = 1LL << 28;

inline int ClampedPixels(long long value) {
    if (value > kPixelLimit) return static_cast<int>(kPixelLimit);
    if (value < -kPixelLimit) return static_cast<int>(-kPixelLimit);
    return static_cast<int>(value);
}

}  // namespace richtext
