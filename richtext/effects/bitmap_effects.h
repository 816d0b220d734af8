#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "richtext/effects/dib_surface.h"
#include "richtext/effects/pixel_image.h"
#include "richtext/effects/random_source.h"

namespace richtext {

// Fill styles of FillBackground; any value outside -1 .. 15 fills solid.
enum FillStyle : int {
    kFillTransparent = -1,
    kFillSolid = 0,
    kFillHGradient = 1,
    kFillVGradient = 2,
    kFillHCGradient = 3,
    kFillVCGradient = 4,
    kFill3HGradient = 5,
    kFill3VGradient = 6,
    kFillNoise = 7,
    kFillDiagShade = 8,
    kFillHShade = 9,
    kFillVShade = 10,
    kFillHBump = 11,
    kFillVBump = 12,
    kFillSoftBump = 13,
    kFillHardBump = 14,
    kFillMetal = 15,
};

// Effect flags of the image operations.
enum EffectFlag : int {
    kEffectGray = 0x1,
    kEffectDarker = 0x2,
    kEffectLighter = 0x4,
    kEffectSilhouette = 0x8,
    kEffectHardShadow = 0x100,
    kEffectSoftShadow = 0x200,
    kEffectInverted = 0x8000,
};

// Line styles of the border and line operations; any other non-zero value is solid.
enum LineStyle : int {
    kLineNone = 0,
    kLineSolid = 1,
    kLineDashed = 2,
    kLineDotted = 3,
    kLineDashDot = 4,
    kLineDashDotDot = 5,
    kLineDouble = 6,
};

// The renderer's drawing toolbox for everything that is not text: background
// fills, bitmaps and icons with a key colour and pixel effects, per-pixel
// alpha, drop shadows, frames of a strip, tiling and border lines. Every
// operation makes the GDI objects it needs and deletes them before it returns;
// only the pattern surface stays, until the next pattern fill.
class BitmapEffects {
public:
    BitmapEffects() = default;
    virtual ~BitmapEffects() = default;
    BitmapEffects(const BitmapEffects&) = delete;
    BitmapEffects& operator=(const BitmapEffects&) = delete;

    // The source of the pattern fills' noise: the C run-time's rand() sequence
    // (CrtRandomSequence) until a source is set, and again after an empty one.
    void SetRandomSource(RandomSource source);

    void FillBackground(HDC dc, int style, const RECT& rect, COLORREF colour1, COLORREF colour2,
                        COLORREF colour3, int parameterA, int parameterB);
    // 64 bands from `from` to (almost) `to`, left to right or top to bottom.
    void DrawGradient(HDC dc, const RECT& rect, COLORREF from, COLORREF to, bool horizontal);
    // Draws pattern style 7 .. 15 into the pattern surface at the rectangle's size.
    void RenderPattern(const RECT& rect, int style, int parameterA, int parameterB,
                       COLORREF colour1, COLORREF colour2, COLORREF colour3);
    // The same pattern, but only its part (from the rectangle's top-left corner)
    // goes into the pattern surface, which then has the part's size.
    void RenderPatternPart(const RECT& rect, const RECT& part, int style, int parameterA,
                           int parameterB, COLORREF colour1, COLORREF colour2, COLORREF colour3);
    // Repeats the tile at (sourceX, sourceY) of source over the rectangle from
    // its top-left corner; the last column and row are cut at its edges.
    void TileBitmap(HDC dc, int x, int y, int width, int height, HDC source, int sourceX,
                    int sourceY, int tileWidth, int tileHeight);

    void DrawBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, bool useKey,
                    COLORREF keyColor, int flags, bool offset, int offsetX, int offsetY,
                    int blurWidth, int blurHeight, COLORREF colour);
    void DrawIconImage(HDC dc, int x, int y, int width, int height, HICON icon, int flags,
                       bool offset, int offsetX, int offsetY, int blurWidth, int blurHeight,
                       COLORREF colour);
    void DrawImageListFrame(HDC dc, int x, int y, int width, int height, HBITMAP strip,
                            int frameIndex, int frameWidth, int frameHeight, bool useKey,
                            COLORREF keyColor, int flags, bool offset, int offsetX, int offsetY,
                            int blurWidth, int blurHeight, COLORREF colour);
    // Darkens the destination under the silhouette's blue channel (255 leaves
    // it, 0 makes it black), blurred over blurWidth x blurHeight when soft.
    void DrawShadow(HDC dc, int x, int y, int width, int height, HBITMAP silhouette, bool soft,
                    int blurWidth, int blurHeight);
    // The mean of the blue bytes over a blurWidth x blurHeight box around each
    // pixel, with 255 outside the picture, as a factor 0 .. 1 per pixel.
    static void BoxBlur(int width, int height, const std::uint32_t* pixels, int blurWidth,
                        int blurHeight, std::vector<double>& factors);

    void DrawRectBorder(HDC dc, const RECT& rect, COLORREF light, COLORREF dark, int style,
                        int width);
    void DrawBorderLines(HDC dc, int left, int top, int right, int bottom, COLORREF light,
                         COLORREF dark, int style, int width);
    void DrawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour, int style, int width);

    // Composes the source's pixels over the destination by the source's alpha bytes.
    void AlphaBlendPixels(HDC dc, int x, int y, int width, int height, HDC source, int sourceX,
                          int sourceY);
    // A new 32-bit bitmap (the caller's) of the bitmap's top-left width x height
    // pixels with the effects applied and key pixels black; null on failure.
    HBITMAP MakeEffectBitmap(HBITMAP bitmap, int width, int height, int flags, bool useKey,
                             COLORREF keyColor, COLORREF colour);
    // A new icon (the caller's) of the icon stretched to width x height; null
    // when the icon cannot be read.
    HICON StretchIcon(HICON icon, int width, int height);
    // Twice the icon's hotspot; (0, 0) without an icon.
    void GetIconSize(HICON icon, SIZE& size);
    void GetBitmapSize(HBITMAP bitmap, SIZE& size);

    // Whether the last image drawn carried alpha bytes.
    bool HasAlpha() const { return hasAlpha_ != 0; }
    const DibSurface& PatternSurface() const { return patternSurface_; }

private:
    // A picture already copied to the drawn size, with its key.
    struct EffectSource {
        const PixelImage* pixels;
        bool useKey;
        COLORREF keyColor;
    };
    // MakeEffectBitmap's pixel work, on a copy of source.
    PixelImage ApplyEffects(const PixelImage& source, int flags, bool useKey, COLORREF keyColor,
                            COLORREF colour);
    void ComposeImage(HDC dc, int x, int y, EffectSource mask, EffectSource image,
                      EffectSource shadow, int flags, bool offset, int offsetX, int offsetY,
                      int blurWidth, int blurHeight, COLORREF colour);
    // Composes width x height pixels over the destination by their alpha bytes.
    void BlendOver(HDC dc, int x, int y, int width, int height, const std::uint32_t* pixels);
    // DrawShadow with the silhouette already in memory.
    void DrawShadowPixels(HDC dc, int x, int y, int width, int height, const PixelImage& silhouette,
                          bool soft, int blurWidth, int blurHeight);

    DibSurface patternSurface_;
    int hasAlpha_ = 0;
    RandomSource random_;  // empty: CrtRandomSequence
};

}  // namespace richtext
