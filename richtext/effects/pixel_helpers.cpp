#include "richtext/effects/pixel_helpers.h"

// The pixel arithmetic is defined on doubles. The x87 unit's wider registers
// make sums such as 255 x (0.587 + 0.299 + 0.114) come out a hair below 255, so
// that truncation would turn white into 254; SSE2 computes in true doubles.
#pragma GCC target("sse2,fpmath=sse")

namespace richtext {

namespace {

int Blue(Pixel p) { return static_cast<int>(p & 0xFF); }
int Green(Pixel p) { return static_cast<int>((p >> 8) & 0xFF); }
int Red(Pixel p) { return static_cast<int>((p >> 16) & 0xFF); }

Pixel FromChannels(int red, int green, int blue) {
    return (static_cast<Pixel>(red) << 16) | (static_cast<Pixel>(green) << 8) |
           static_cast<Pixel>(blue);
}

int HoldToByte(double value) {
    int v = static_cast<int>(value);
    if (v < 0) return 0;
    if (v > 255) return 255;
    return v;
}

}  // namespace

Pixel ColorToPixel(COLORREF colour) {
    return FromChannels(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

Pixel GrayPixel(Pixel p) {
    int g = static_cast<int>(Green(p) * 0.587 + Red(p) * 0.299 + Blue(p) * 0.114);
    return FromChannels(g, g, g);
}

Pixel InvertPixel(Pixel p) { return FromChannels(255 - Red(p), 255 - Green(p), 255 - Blue(p)); }

Pixel DarkenPixel(Pixel p, double factor) {
    if (!(factor >= 0.0 && factor < 1.0)) return p;
    return FromChannels(static_cast<int>(factor * Red(p)), static_cast<int>(factor * Green(p)),
                        static_cast<int>(factor * Blue(p)));
}

Pixel LightenPixel(Pixel p, double factor) {
    if (!(factor > 0.0 && factor <= 1.0)) return p;
    double scale = 1.0 + factor;
    return FromChannels(HoldToByte(scale * Red(p)), HoldToByte(scale * Green(p)),
                        HoldToByte(scale * Blue(p)));
}

Pixel MixPixels(Pixel a, double factorA, Pixel b, double factorB) {
    return FromChannels(HoldToByte(factorA * Red(a) + factorB * Red(b)),
                        HoldToByte(factorA * Green(a) + factorB * Green(b)),
                        HoldToByte(factorA * Blue(a) + factorB * Blue(b)));
}

}  // namespace richtext
