#pragma once

#include <windows.h>

#include <cstdint>

namespace richtext {

// Pixels of 32-bit device-independent bitmaps are 0xAARRGGBB (blue in the low
// byte); COLORREF values are 0x00BBGGRR. The helpers give alpha 0 unless they
// hand the pixel back unchanged.
using Pixel = std::uint32_t;

// Swaps red and blue; the alpha byte of the result is 0.
Pixel ColorToPixel(COLORREF colour);

// Luminance with the weights 0.587 (green), 0.299 (red), 0.114 (blue), truncated.
Pixel GrayPixel(Pixel p);
// Every channel 255 - channel.
Pixel InvertPixel(Pixel p);
// Every channel times factor, truncated, for 0 <= factor < 1; else p unchanged.
Pixel DarkenPixel(Pixel p, double factor);
// Every channel times (1 + factor), truncated and at most 255, for 0 < factor <= 1;
// else p unchanged.
Pixel LightenPixel(Pixel p, double factor);
// Every channel factorA x a + factorB x b, truncated and held to 0 .. 255.
Pixel MixPixels(Pixel a, double factorA, Pixel b, double factorB);

}  // namespace richtext
