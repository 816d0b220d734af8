#include "richtext/effects/bitmap_effects.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "richtext/effects/pattern_noise.h"

// The pattern styles draw palette indices, one byte per pixel, into the pattern
// surface. Row 0 of the surface is the bottom line of the picture; x runs from
// 0 at the left. Values outside 0 .. 255 wrap when stored, as bytes do.

namespace richtext {

namespace {

using Int = std::int64_t;

BYTE Ramp(int a, int weightA, int b, int weightB) {
    return static_cast<BYTE>((a * weightA + b * weightB) / 128);
}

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
// pattern.
struct PatternPart {
    int x0, x1, y0, y1;
};

// The next count draws of the noise: the run-time's sequence at once, any
// other source one by one.
void DrawRow(CrtRandomSequence& draw, std::uint16_t* draws, int count) { draw.Draw(draws, count); }
template <typename Draw>
void DrawRow(Draw& draw, std::uint16_t* draws, int count) {
    for (int i = 0; i < count; ++i) draws[i] = static_cast<std::uint16_t>(draw());
}

template <typename T>
std::unique_ptr<T[]> TryAllocate(int count) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<std::size_t>(count)]);
}

// The pixels of the part of pattern style 7 .. 15 of W x H (both above 0) on a
// surface of the part's size, with G = parameter A's low byte and `draw` the
// source of the noise. Each pixel is the style's value, a sum of parts that
// depend on the column, on the row or on both, plus the noise; the indices
// and, where the surface has them, their colours are made together a row at a
// time. Returns whether every row was drawn: without the memory for the
// tables nothing is.
template <typename Draw>
bool DrawPatternPixels(DibSurface& surface, int style, int W, int H, const PatternPart& part, int G,
                       Draw& draw) {
    const int x0 = part.x0;
    const int x1 = part.x1;
    const int y0 = part.y0;
    const int y1 = part.y1;
    const int count = x1 - x0;
    const int Q = G == 0 ? 1 : 2 * G;
    const DrawQuotient byI(32767 / Q);
    const bool vector = VectorFormsAvailable();

    // Values that depend on the column alone are worked out once per column of
    // the part, taken as bytes where only their sum with the noise counts.
    auto columns = [x0, count](auto valueOf) {
        auto table = TryAllocate<std::uint8_t>(count);
        if (table) {
            for (int i = 0; i < count; ++i)
                table[i] = static_cast<std::uint8_t>(valueOf(Int{x0 + i}));
        }
        return table;
    };
    auto draws = TryAllocate<std::uint16_t>(count);
    auto rowBase = TryAllocate<std::uint8_t>(count);
    if (!draws || !rowBase) return false;

    std::uint32_t colours[256];
    std::memcpy(colours, surface.Palette(), sizeof colours);
    BYTE* bits = surface.PixelBits();
    const int stride = surface.Stride();
    std::uint32_t* shown = surface.ShownPixels();
    auto row = [&](int y) { return bits + static_cast<std::size_t>(y - y0) * stride; };
    // Row y of the part: byColumn[x - x0] + ownRow[x - x0] (each none: 0) +
    // add + the noise's quotient.
    auto drawRow = [&](int y, const std::uint8_t* byColumn, const std::uint8_t* ownRow, int add) {
        DrawRow(draw, draws.get(), count);
        DrawNoisyRow(
            {byColumn, ownRow, draws.get(), count, add, byI, colours, row(y),
             shown == nullptr ? nullptr : shown + static_cast<std::size_t>(y - y0) * count},
            vector);
    };

    switch (style) {
        case kFillNoise:
            for (int y = y0; y < y1; ++y) drawRow(y, nullptr, nullptr, 128 - G);
            return true;
        case kFillDiagShade: {
            const Int half = (255 - 2 * G) / 2;
            auto shade = columns([&](Int x) { return ((W - x) * half) / W + G; });
            if (!shade) return false;
            for (int y = y0; y < y1; ++y)
                drawRow(y, shade.get(), nullptr, static_cast<int>((y * half) / H) - G);
            return true;
        }
        case kFillHShade:
            for (int y = y0; y < y1; ++y)
                drawRow(y, nullptr, nullptr, static_cast<int>((y * Int{255 - 2 * G}) / H + G) - G);
            return true;
        case kFillVShade: {
            auto shade = columns([&](Int x) { return ((W - x) * Int{255 - 2 * G}) / W + G; });
            if (!shade) return false;
            for (int y = y0; y < y1; ++y) drawRow(y, shade.get(), nullptr, -G);
            return true;
        }
        case kFillHBump:
            for (int y = y0; y < y1; ++y) {
                const int value =
                    static_cast<int>((Cube((255 * Int{y}) / H - 127) * (128 - G)) / 128 + 128);
                drawRow(y, nullptr, nullptr, value - G);
            }
            return true;
        case kFillVBump: {
            auto bump = columns(
                [&](Int x) { return (Cube((255 * (W - x)) / W - 127) * (128 - G)) / 128 + 128; });
            if (!bump) return false;
            for (int y = y0; y < y1; ++y) drawRow(y, bump.get(), nullptr, -G);
            return true;
        }
        case kFillSoftBump: {
            // The value depends on the sum of the column's and the row's cubes
            // alone (each -125 .. 128): one table of it, by the sum.
            constexpr int kLeast = -256;
            std::uint8_t bySum[2 * 256 + 1];
            for (int sum = kLeast; sum <= 256; ++sum) {
                int value = (sum * (128 - G)) / 128 + 128;
                if (value < G) value = G;
                if (value > 255 - G) value = 255 - G;
                bySum[sum - kLeast] = static_cast<std::uint8_t>(value);
            }
            auto cubeXTable = TryAllocate<std::int16_t>(count);
            if (!cubeXTable) return false;
            std::int16_t* const cubeX = cubeXTable.get();
            for (int i = 0; i < count; ++i)
                cubeX[i] = static_cast<std::int16_t>(Cube((255 * (W - Int{x0 + i})) / W - 127));
            // Rows of the same cube (often several in a row: the cube is flat
            // in the middle) have the same values.
            std::uint8_t* const base = rowBase.get();
            int baseCube = 0;
            for (int y = y0; y < y1; ++y) {
                const int cubeY = static_cast<int>(Cube((255 * Int{y}) / H - 127));
                if (y == y0 || cubeY != baseCube) {
                    const std::uint8_t* byColumnCube = bySum + (cubeY - kLeast);
                    for (int i = 0; i < count; ++i) base[i] = byColumnCube[cubeX[i]];
                    baseCube = cubeY;
                }
                drawRow(y, nullptr, base, -G);
            }
            return true;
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
            if (!rightBevel || !leftBevel) return false;
            for (int y = y0; y < y1; ++y) {
                const Int bump = (Cube((255 * Int{y}) / H - 127) * (64 - G) * 2) / 128 + 128;
                // With d = x - hw: the left bevel where M + d < 0, else the
                // right one where d > M, else the bump; both bounds move one
                // way along the row, so each is one run of columns.
                int leftEnd = x0;
                int rightStart = x1;
                if (bevels) {
                    const Int M = (L * (y - hh) * (y - hh)) / N - L + hw;
                    leftEnd = static_cast<int>(std::clamp<Int>(hw - M, x0, x1));
                    rightStart = static_cast<int>(std::clamp<Int>(hw + M + 1, leftEnd, x1));
                }
                std::uint8_t* const base = rowBase.get();
                std::memcpy(base, leftBevel.get(), static_cast<std::size_t>(leftEnd - x0));
                std::memset(base + (leftEnd - x0), static_cast<std::uint8_t>(bump),
                            static_cast<std::size_t>(rightStart - leftEnd));
                std::memcpy(base + (rightStart - x0), rightBevel.get() + (rightStart - x0),
                            static_cast<std::size_t>(x1 - rightStart));
                drawRow(y, nullptr, base, -G);
            }
            return true;
        }
        case kFillMetal: {
            // A side beyond 32767 pixels would make these divisors 0; at 1 the
            // scratches start within the first 32768 columns or rows.
            const int stepX = std::max(1, 32767 / W);
            const int stepY = std::max(1, 32767 / H);
            const int stepLength = std::max(1, 32767 / std::min(W, H));
            // 200 diagonal scratches through (X, Y), y from the top, each
            // `length` pixels down to the left and up to the right, the later
            // over the earlier.
            struct Scratch {
                int X, Y, length;
                BYTE v;
            };
            Scratch scratches[200];
            for (Scratch& scratch : scratches) {
                scratch.X = draw() / stepX;
                scratch.Y = draw() / stepY;
                scratch.length = (draw() / stepLength) / 2;
                scratch.v = static_cast<BYTE>(draw() / 819);
            }
            const Int half = (255 - 2 * G - 40) / 2;
            auto shade = columns([&](Int x) { return ((W - x) * half) / W; });
            if (!shade) return false;
            // The scratches go onto 0 in bands of rows, each just before its
            // rows' noise, while the band is in the cache: scratch by scratch
            // the pixels lie a row apart. A pixel's last scratch is the same
            // as over the whole picture at once.
            constexpr int kBand = 32;
            for (int band = y0; band < y1; band += kBand) {
                const int bandEnd = std::min(band + kBand, y1);
                for (int y = band; y < bandEnd; ++y) std::memset(row(y), 0, count);
                // The band's rows counted from the top of the picture.
                const int first = H - bandEnd;
                const int last = H - 1 - band;
                // Each arm's pixels in the band and the part, where X - i > 0
                // (down to the left) and X + i < W, Y - i > 0 (up to the
                // right), one step of a row and a column apart.
                const std::ptrdiff_t rowStep = stride;
                auto offsetOf = [&](int x, int yFromTop) {
                    return (H - 1 - yFromTop - y0) * rowStep + (x - x0);
                };
                for (const Scratch& scratch : scratches) {
                    const int X = scratch.X;
                    const int Y = scratch.Y;
                    const int downFrom = std::max({0, first - Y, X - x1 + 1});
                    const int downTo =
                        std::min({scratch.length, last + 1 - Y, X, X - x0 + 1, H - Y});
                    std::ptrdiff_t at = offsetOf(X - downFrom, Y + downFrom);
                    for (int i = downFrom; i < downTo; ++i, at -= rowStep + 1) bits[at] = scratch.v;
                    const int upFrom = std::max({0, Y - last, x0 - X});
                    const int upTo = std::min({scratch.length, Y - first + 1, W - X, Y, x1 - X});
                    at = offsetOf(X + upFrom, Y - upFrom);
                    for (int i = upFrom; i < upTo; ++i, at += rowStep + 1) bits[at] = scratch.v;
                }
                // The scratches' indices are the rows' own part of the values;
                // the noise is not centred (0 .. 2G).
                for (int y = band; y < bandEnd; ++y)
                    drawRow(y, shade.get(), row(y), static_cast<int>((y * half) / H));
            }
            return true;
        }
        default:
            return false;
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
    const PatternPart shown{x0, x1, H - bottom, H - top};
    // Every palette entry is set below, and every pixel drawn or zeroed.
    if (patternSurface_.Create(W <= 0 ? W : x1 - x0, H <= 0 ? H : bottom - top, 8,
                               DibSurface::Kept::kAsItWas) == nullptr) {
        return;
    }
    FillRamps(patternSurface_, colour1, colour2, colour3);
    patternSurface_.TintPalette(colour1, parameterB);
    if (W <= 0 || H <= 0 || x1 <= x0 || bottom <= top) return;

    const int G = parameterA & 0xFF;
    bool drawn = false;
    if (random_) {
        auto draw = [this] { return random_(); };
        drawn = DrawPatternPixels(patternSurface_, style, W, H, shown, G, draw);
    } else {
        CrtRandomSequence draw;
        drawn = DrawPatternPixels(patternSurface_, style, W, H, shown, G, draw);
    }
    if (drawn) {
        patternSurface_.MarkShownPixelsCurrent();
    } else {
        patternSurface_.FillPixels(0);
    }
}

}  // namespace richtext
