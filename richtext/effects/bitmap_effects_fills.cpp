/*
 * Paints a rectangle of a device context as a solid colour, a gradient or a pattern, or covers an
 * area with copies of a tile. FillBackground picks the way by style: gradients become flat bands
 * drawn straight to the context, while patterns are first rendered into patternSurface_ and then
 * blitted, so the rendering has to come first. The random source stored here feeds the noise of
 * that rendering. Patterns and tiles are cut down to the clip box before any pixels are produced.
 */
#include "richtext/effects/bitmap_effects.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "win/unique_handle.h"

namespace richtext {

namespace {

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    win::UniqueGdiObject brush(CreateSolidBrush(colour));
    if (brush) FillRect(dc, &rect, static_cast<HBRUSH>(brush.Get()));
}

// Band 0 gives exactly `from`, but band 63 stops a 64th short of `to`: from 0 to 255 it yields 255
// * 63 / 64 = 251.
int BandChannel(int from, int to, int band) { return (from * (64 - band) + to * band) / 64; }

}  // namespace

// An empty source is allowed: RenderPatternPart then draws its noise from a CrtRandomSequence.
void BitmapEffects::SetRandomSource(RandomSource source) { random_ = std::move(source); }

void BitmapEffects::FillBackground(HDC dc, int style, const RECT& rect, COLORREF colour1,
                                   COLORREF colour2, COLORREF colour3, int parameterA,
                                   int parameterB) {
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    if (dc == nullptr || width <= 0 || height <= 0) return;
    switch (style) {
        case kFillHGradient:
        case kFillVGradient:
            DrawGradient(dc, rect, colour1, colour3, style == kFillHGradient);
            return;
        case kFillHCGradient:
        case kFillVCGradient:
        case kFill3HGradient:
        case kFill3VGradient: {
            bool horizontal = style == kFillHCGradient || style == kFill3HGradient;
            RECT first = rect;
            RECT second = rect;
            if (horizontal) {
                // The halves share this edge, so they neither overlap nor leave a gap; an odd
                // width of 101 splits into 50 and 51.
                first.right = second.left = rect.left + width / 2;
            } else {
                first.bottom = second.top = rect.top + height / 2;
            }
            // Centred styles run colour1, colour3, colour1 and ignore colour2; the others pass
            // through colour2 in the middle.
            bool centred = style == kFillHCGradient || style == kFillVCGradient;
            if (centred) {
                DrawGradient(dc, first, colour1, colour3, horizontal);
                DrawGradient(dc, second, colour3, colour1, horizontal);
            } else {
                DrawGradient(dc, first, colour1, colour2, horizontal);
                DrawGradient(dc, second, colour2, colour3, horizontal);
            }
            return;
        }
        default:
            break;
    }
    // The range test needs the pattern styles to stay contiguous, from kFillNoise to kFillMetal.
    // Any style not handled by now ends as a solid fill in colour1.
    if (style >= kFillNoise && style <= kFillMetal) {
        // Only what the device context can show is worked out: a table many
        // times wider than its window would otherwise ask for a pattern of
        // hundreds of millions of pixels, nearly all of them clipped away.
        RECT shown = rect;
        RECT clip{};
        // If the clip box can't be read, `shown` stays the whole rectangle.
        if (GetClipBox(dc, &clip) != ERROR && !IntersectRect(&shown, &rect, &clip)) return;
        // The part is relative to the rectangle's corner, while the full width and height are
        // passed beside it, so shades keep their place however much is clipped. With rect.left 100
        // and a clip starting at 130, part.left is 30 and the blit goes to 130.
        const RECT part{shown.left - rect.left, shown.top - rect.top, shown.right - rect.left,
                        shown.bottom - rect.top};
        RenderPatternPart(RECT{0, 0, width, height}, part, style, parameterA, parameterB, colour1,
                          colour2, colour3);
        patternSurface_.Blit(dc, shown.left, shown.top);
        return;
    }
    FillSolid(dc, rect, colour1);
}

void BitmapEffects::DrawGradient(HDC dc, const RECT& rect, COLORREF from, COLORREF to,
                                 bool horizontal) {
    if (dc == nullptr) return;
    // 64 bits, because the extent is multiplied by up to 64 below.
    std::int64_t start = horizontal ? rect.left : rect.top;
    std::int64_t extent = horizontal ? rect.right - rect.left : rect.bottom - rect.top;
    for (int band = 0; band < 64; ++band) {
        // An arithmetic shift: the floor of the division also for negative extents.
        int bandStart = static_cast<int>(start + ((band * extent) >> 6));
        // The same formula as the next band's start, so bands meet exactly and the last one ends
        // on the rectangle's edge.
        int bandEnd = static_cast<int>(start + (((band + 1) * extent) >> 6));
        // Below 64 pixels some bands are empty: with an extent of 10, bands 0 to 5 are skipped and
        // band 6 paints the first pixel. A negative extent paints nothing.
        if (bandEnd <= bandStart) continue;
        RECT bandRect = rect;
        if (horizontal) {
            bandRect.left = bandStart;
            bandRect.right = bandEnd;
        } else {
            bandRect.top = bandStart;
            bandRect.bottom = bandEnd;
        }
        COLORREF colour = RGB(BandChannel(GetRValue(from), GetRValue(to), band),
                              BandChannel(GetGValue(from), GetGValue(to), band),
                              BandChannel(GetBValue(from), GetBValue(to), band));
        FillSolid(dc, bandRect, colour);
    }
}

void BitmapEffects::TileBitmap(HDC dc, int x, int y, int width, int height, HDC source, int sourceX,
                               int sourceY, int tileWidth, int tileHeight) {
    // A tile of no size would never advance.
    if (dc == nullptr || source == nullptr || tileWidth <= 0 || tileHeight <= 0) return;
    std::int64_t right = static_cast<std::int64_t>(x) + width;
    std::int64_t bottom = static_cast<std::int64_t>(y) + height;
    // Only the tiles the device context can show are copied: a table far larger
    // than its window would otherwise take millions of copies.
    std::int64_t firstX = x;
    std::int64_t firstY = y;
    std::int64_t lastX = right;
    std::int64_t lastY = bottom;
    RECT clip{};
    const int clipKind = GetClipBox(dc, &clip);
    if (clipKind == NULLREGION) return;
    if (clipKind != ERROR) {
        // Skips whole tiles, so the pattern stays anchored at x: with x 0, tiles 10 wide and a
        // clip starting at 37, copying begins at 30.
        if (clip.left > x) firstX += (clip.left - firstX) / tileWidth * tileWidth;
        if (clip.top > y) firstY += (clip.top - firstY) / tileHeight * tileHeight;
        lastX = std::min<std::int64_t>(lastX, clip.right);
        lastY = std::min<std::int64_t>(lastY, clip.bottom);
    }
    for (std::int64_t cy = firstY; cy < lastY; cy += tileHeight) {
        int blockHeight = static_cast<int>(std::min<std::int64_t>(tileHeight, bottom - cy));
        for (std::int64_t cx = firstX; cx < lastX; cx += tileWidth) {
            // Measured against the area's own edge, not the clip's: with right at 25, the tile at
            // 20 is cut to 5 columns.
            int blockWidth = static_cast<int>(std::min<std::int64_t>(tileWidth, right - cx));
            BitBlt(dc, static_cast<int>(cx), static_cast<int>(cy), blockWidth, blockHeight, source,
                   sourceX, sourceY, SRCCOPY);
        }
    }
}

}  // namespace richtext
