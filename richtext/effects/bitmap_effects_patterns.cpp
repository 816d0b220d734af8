#include "richtext/effects/bitmap_effects.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

// The pattern styles draw palette indices, one byte per pixel, into the pattern
// surface. Row 0 of the surface is the bottom line of the picture; x runs from
// 0 at the left. Values outside 0 .. 255 wrap when stored, as bytes do.

namespace richtext {

namespace {

using Int = std::int64_t;

BYTE Ramp(int a, int weightA, int b, int weightB) {
    return static_cast<BYTE>((a * weightA + b * weightB) / 128);
}

// A draw (0 .. 32767) divided by the noise's divisor I (64 .. 32767), as a
// multiplication by its reciprocal: a division per pixel costs more than the
// rest of the pixel. Exact for every numerator and divisor below 65536 but 1.
class DrawQuotient {
public:
    explicit DrawQuotient(int divisor)
        : reciprocal_(static_cast<std::uint32_t>(0xFFFFFFFFu / static_cast<unsigned>(divisor)) +
                      1) {}
    int operator()(int draw) const {
        return static_cast<int>((std::uint64_t{static_cast<std::uint32_t>(draw)} * reciprocal_) >>
                                32);
    }

private:
    std::uint32_t reciprocal_;
};

// The cubic bump of t (-127 .. 128), reduced to about -128 .. 128.
Int Cube(Int t) { return (t * t * t / 128) / 128; }

void FillRamps(DibSurface& surface, COLORREF c1, COLORREF c2, COLORREF c3) {
    for (int i = 0; i <= 128; ++i) {
        surface.SetPaletteEntry(i, Ramp(GetRValue(c3), 128 - i, GetRValue(c2), i),
                                Ramp(GetGValue(c3), 128 - i, GetGValue(c2), i),
                                Ramp(GetBValue(c3), 128 - i, GetBValue(c2), i));
    }
    for (int j = 1; j <= 128; ++j) {
        surface.SetPaletteEntry(127 + j, Ramp(GetRValue(c1), j, GetRValue(c2), 128 - j),
                                Ramp(GetGValue(c1), j, GetGValue(c2), 128 - j),
                                Ramp(GetBValue(c1), j, GetBValue(c2), 128 - j));
    }
}

// Columns x0 .. x1 and, counted from the bottom line, rows y0 .. y1 of a
// pattern; top is the part's first row counted from the top line.
struct PatternPart {
    int x0, x1, y0, y1, top;
};

// The pixels of the part of pattern style 7 .. 15 of W x H (both above 0) on a
// surface of the part's size, with G = parameter A's low byte and `draw` the
// source of the noise.
template <typename Draw>
void DrawPatternPixels(DibSurface& surface, int style, int W, int H, const PatternPart& part, int G,
                       Draw& draw) {
    const int x0 = part.x0;
    const int x1 = part.x1;
    const int y0 = part.y0;
    const int y1 = part.y1;
    const int top = part.top;
    const int Q = G == 0 ? 1 : 2 * G;
    const DrawQuotient byI(32767 / Q);
    auto noise = [&] { return byI(draw()); };
    auto centredNoise = [&] { return byI(draw()) - G; };

    BYTE* bits = surface.PixelBits();
    const int stride = surface.Stride();
    auto row = [&](int y) { return bits + static_cast<std::size_t>(y - y0) * stride; };
    auto put = [](BYTE* p, Int value) { *p = static_cast<BYTE>(value); };
    // Values that depend on the column alone are worked out once per column of
    // the part; without the memory for them nothing more is drawn.
    auto columns = [x0, x1](auto valueOf) {
        std::unique_ptr<int[]> table(new (std::nothrow) int[static_cast<std::size_t>(x1 - x0)]);
        if (table) {
            for (int x = x0; x < x1; ++x) table[x - x0] = static_cast<int>(valueOf(Int{x}));
        }
        return table;
    };

    switch (style) {
        case kFillNoise:
            for (int y = y0; y < y1; ++y) {
                BYTE* p = row(y);
                for (int x = x0; x < x1; ++x) put(p + (x - x0), 128 + centredNoise());
            }
            break;
        case kFillDiagShade: {
            const Int half = (255 - 2 * G) / 2;
            auto shade = columns([&](Int x) { return ((W - x) * half) / W + G; });
            if (!shade) break;
            for (int y = y0; y < y1; ++y) {
                const int rowPart = static_cast<int>((y * half) / H);
                BYTE* p = row(y);
                for (int x = x0; x < x1; ++x)
                    put(p + (x - x0), shade[x - x0] + rowPart + centredNoise());
            }
            break;
        }
        case kFillHShade:
            for (int y = y0; y < y1; ++y) {
                const int value = static_cast<int>((y * Int{255 - 2 * G}) / H + G);
                BYTE* p = row(y);
                for (int x = x0; x < x1; ++x) put(p + (x - x0), value + centredNoise());
            }
            break;
        case kFillVShade: {
            auto shade = columns([&](Int x) { return ((W - x) * Int{255 - 2 * G}) / W + G; });
            if (!shade) break;
            for (int y = y0; y < y1; ++y) {
                BYTE* p = row(y);
                for (int x = x0; x < x1; ++x) put(p + (x - x0), shade[x - x0] + centredNoise());
            }
            break;
        }
        case kFillHBump:
            for (int y = y0; y < y1; ++y) {
                const int value =
                    static_cast<int>((Cube((255 * Int{y}) / H - 127) * (128 - G)) / 128 + 128);
                BYTE* p = row(y);
                for (int x = x0; x < x1; ++x) put(p + (x - x0), value + centredNoise());
            }
            break;
        case kFillVBump: {
            auto bump = columns(
                [&](Int x) { return (Cube((255 * (W - x)) / W - 127) * (128 - G)) / 128 + 128; });
            if (!bump) break;
            for (int y = y0; y < y1; ++y) {
                BYTE* p = row(y);
                for (int x = x0; x < x1; ++x) put(p + (x - x0), bump[x - x0] + centredNoise());
            }
            break;
        }
        case kFillSoftBump: {
            auto cubeX = columns([&](Int x) { return Cube((255 * (W - x)) / W - 127); });
            if (!cubeX) break;
            for (int y = y0; y < y1; ++y) {
                const int cubeY = static_cast<int>(Cube((255 * Int{y}) / H - 127));
                BYTE* p = row(y);
                for (int x = x0; x < x1; ++x) {
                    int value = ((cubeX[x - x0] + cubeY) * (128 - G)) / 128 + 128;
                    if (value < G) value = G;
                    if (value > 255 - G) value = 255 - G;
                    put(p + (x - x0), value + centredNoise());
                }
            }
            break;
        }
        case kFillHardBump: {
            // The bevels divide by L and N: below 6 columns L is 0 and with one
            // row N is 0, and then the picture is the bump alone (the bevels
            // vanish at the top and bottom rows, and a single row is both).
            const Int L = std::min(W / 6, 16);
            const Int N = (Int{H} * H) / 4;
            const bool bevels = L > 0 && N > 0;
            const Int hh = H / 2;
            const Int hw = W / 2;
            // The bevels' values depend on the column alone (L is 1 without
            // bevels, where they are never used).
            const Int divisor = bevels ? L : 1;
            auto rightBevel = columns([&](Int x) { return (128 * (W - x)) / divisor + G; });
            auto leftBevel = columns([&](Int x) { return (255 - G) - (128 * x) / divisor; });
            if (!rightBevel || !leftBevel) break;
            for (int y = y0; y < y1; ++y) {
                const Int bump = (Cube((255 * Int{y}) / H - 127) * (64 - G) * 2) / 128 + 128;
                const Int M = bevels ? (L * (y - hh) * (y - hh)) / N - L + hw : 0;
                BYTE* p = row(y);
                for (int x = x0; x < x1; ++x) {
                    Int value = bump;
                    if (bevels) {
                        const Int d = x - hw;
                        if (d > M) value = rightBevel[x - x0];
                        if (M + d < 0) value = leftBevel[x - x0];
                    }
                    put(p + (x - x0), value + centredNoise());
                }
            }
            break;
        }
        case kFillMetal: {
            surface.FillPixels(0);
            // A side beyond 32767 pixels would make these divisors 0; at 1 the
            // scratches start within the first 32768 columns or rows.
            const int stepX = std::max(1, 32767 / W);
            const int stepY = std::max(1, 32767 / H);
            const int stepLength = std::max(1, 32767 / std::min(W, H));
            for (int scratch = 0; scratch < 200; ++scratch) {
                const int X = draw() / stepX;
                const int Y = draw() / stepY;
                const int length = (draw() / stepLength) / 2;
                const BYTE v = static_cast<BYTE>(draw() / 819);
                for (int i = 0; i < length; ++i) {
                    if (X - i > 0 && Y + i < H) surface.SetPixelIndex(X - i - x0, Y + i - top, v);
                    if (X + i < W && Y - i > 0) surface.SetPixelIndex(X + i - x0, Y - i - top, v);
                }
            }
            const Int half = (255 - 2 * G - 40) / 2;
            auto shade = columns([&](Int x) { return ((W - x) * half) / W; });
            if (!shade) break;
            for (int y = y0; y < y1; ++y) {
                const int rowPart = static_cast<int>((y * half) / H);
                BYTE* p = row(y);
                for (int x = x0; x < x1; ++x)
                    put(p + (x - x0), p[x - x0] + shade[x - x0] + rowPart + noise());
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

void BitmapEffects::RenderPattern(const RECT& rect, int style, int parameterA, int parameterB,
                                  COLORREF colour1, COLORREF colour2, COLORREF colour3) {
    const RECT whole{0, 0, rect.right - rect.left, rect.bottom - rect.top};
    RenderPatternPart(rect, whole, style, parameterA, parameterB, colour1, colour2, colour3);
}

void BitmapEffects::RenderPatternPart(const RECT& rect, const RECT& part, int style, int parameterA,
                                      int parameterB, COLORREF colour1, COLORREF colour2,
                                      COLORREF colour3) {
    const int W = rect.right - rect.left;
    const int H = rect.bottom - rect.top;
    const int x0 = std::clamp<int>(part.left, 0, std::max(W, 0));
    const int x1 = std::clamp<int>(part.right, x0, std::max(W, 0));
    const int top = std::clamp<int>(part.top, 0, std::max(H, 0));
    const int bottom = std::clamp<int>(part.bottom, top, std::max(H, 0));
    const PatternPart shown{x0, x1, H - bottom, H - top, top};
    if (patternSurface_.Create(W <= 0 ? W : x1 - x0, H <= 0 ? H : bottom - top, 8) == nullptr) {
        return;
    }
    FillRamps(patternSurface_, colour1, colour2, colour3);
    patternSurface_.TintPalette(colour1, parameterB);
    if (W <= 0 || H <= 0 || x1 <= x0 || bottom <= top) return;

    const int G = parameterA & 0xFF;
    if (random_) {
        auto draw = [this] { return random_(); };
        DrawPatternPixels(patternSurface_, style, W, H, shown, G, draw);
    } else {
        CrtRandomSequence draw;
        DrawPatternPixels(patternSurface_, style, W, H, shown, G, draw);
    }
}

}  // namespace richtext
