#include "richtext/effects/bitmap_effects.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "richtext/effects/pixel_helpers.h"
#include "richtext/effects/pixel_image.h"
#include "win/device_contexts.h"
#include "win/dib_section.h"

// The alpha weights are doubles; see pixel_helpers.cpp for why they are
// computed with SSE2.
#pragma GCC target("sse2,fpmath=sse")

// A picture is read once into memory at its drawn size; its mask, effect and
// shadow pictures are made from those pixels and reach the destination through
// StretchDIBits, so that drawing an image needs no GDI object of its own
// unless it carries alpha or a shadow, which read the destination back.

namespace richtext {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kShadowFlags = kEffectHardShadow | kEffectSoftShadow;
constexpr int kMaskFlags = kEffectSilhouette | kEffectInverted;

struct IconBitmaps {
    win::UniqueGdiObject mask;
    win::UniqueGdiObject colour;
    SIZE size = {};  // twice the hotspot
};

bool ReadIconBitmaps(HICON icon, IconBitmaps& bitmaps) {
    ICONINFO info = {};
    if (icon == nullptr || !GetIconInfo(icon, &info)) return false;
    bitmaps.mask.Reset(info.hbmMask);
    bitmaps.colour.Reset(info.hbmColor);
    bitmaps.size = SIZE{2 * static_cast<LONG>(info.xHotspot), 2 * static_cast<LONG>(info.yHotspot)};
    return bitmaps.mask.Valid();
}

// A new bitmap of width x height with the planes and depth of source, holding
// the sourceWidth x sourceHeight top-left block of source stretched.
win::UniqueGdiObject StretchLike(HBITMAP source, int sourceWidth, int sourceHeight, int width,
                                 int height) {
    BITMAP info = {};
    if (GetObjectA(source, sizeof info, &info) == 0) return win::UniqueGdiObject();
    win::UniqueGdiObject result(
        CreateBitmap(width, height, info.bmPlanes, info.bmBitsPixel, nullptr));
    if (!result) return result;
    win::BitmapCanvas from(nullptr, source);
    win::BitmapCanvas to(nullptr, static_cast<HBITMAP>(result.Get()));
    if (!from || !to) return win::UniqueGdiObject();
    SetStretchBltMode(to.Dc(), COLORONCOLOR);
    StretchBlt(to.Dc(), 0, 0, width, height, from.Dc(), 0, 0, sourceWidth, sourceHeight, SRCCOPY);
    return result;
}

// Whether anything of a picture drawn at (x, y) or of its shadow can land inside
// the device context's clip box, placed as ComposeImage places them. A picture
// far outside it (after a long text, or scaled up many times) is not worked out
// at all: its pixels, read, stretched and given their effects, would all be
// clipped away.
bool MayShow(HDC dc, int x, int y, int width, int height, int flags, bool offset, int offsetX,
             int offsetY, int blurWidth, int blurHeight) {
    RECT clip = {};
    const int kind = GetClipBox(dc, &clip);
    if (kind == NULLREGION) return false;
    if (kind == ERROR) return true;
    const bool shadow = (flags & kShadowFlags) != 0;
    const long long shiftedX = offset ? 1LL * x + offsetX : offsetX;
    const long long shiftedY = offset ? 1LL * y + offsetY : offsetY;
    const bool lifted = !shadow && offset;
    const long long imageX = lifted ? shiftedX : x;
    const long long imageY = lifted ? shiftedY : y;
    long long left = imageX, top = imageY, right = imageX + width, bottom = imageY + height;
    if (shadow) {
        const long long marginX = std::llabs(blurWidth) + 1;
        const long long marginY = std::llabs(blurHeight) + 1;
        left = std::min(left, shiftedX - marginX);
        top = std::min(top, shiftedY - marginY);
        right = std::max(right, shiftedX + width + marginX);
        bottom = std::max(bottom, shiftedY + height + marginY);
    }
    return left < clip.right && right > clip.left && top < clip.bottom && bottom > clip.top;
}

}  // namespace

PixelImage BitmapEffects::ApplyEffects(const PixelImage& source, int flags, bool useKey,
                                       COLORREF keyColor, COLORREF colour) {
    PixelImage result = PixelImage::Create(source.Width(), source.Height());
    if (!result) return result;
    const Pixel key = ColorToPixel(keyColor);
    const Pixel silhouette = ColorToPixel(colour);
    const Pixel* from = source.Pixels();
    Pixel* to = result.Pixels();
    for (std::size_t i = 0, count = result.PixelCount(); i < count; ++i) {
        const Pixel c = from[i];
        if ((c & 0xFF000000u) != 0) hasAlpha_ = 1;
        Pixel d = 0;
        if (!(useKey && c == key)) {
            d = c;
            if (flags & kEffectGray) d = GrayPixel(d);
            if (flags & kEffectDarker) d = DarkenPixel(d, 0.75);
            if (flags & kEffectLighter) d = LightenPixel(d, 0.25);
            if (flags & kEffectSilhouette) d = silhouette;
        }
        if (flags & kEffectInverted) d = InvertPixel(d);
        to[i] = (c & 0xFF000000u) | d;
    }
    return result;
}

HBITMAP BitmapEffects::MakeEffectBitmap(HBITMAP bitmap, int width, int height, int flags,
                                        bool useKey, COLORREF keyColor, COLORREF colour) {
    win::MemoryDc dc(CreateCompatibleDC(nullptr));
    PixelImage whole = ReadBitmapPixels(dc.Get(), bitmap);
    PixelImage part = CopyBlock(whole, 0, 0, width, height, width, height);
    if (!whole || !part) return nullptr;
    PixelImage effect = ApplyEffects(part, flags, useKey, keyColor, colour);
    win::Dib32 result = win::Dib32::Create(width, height);
    if (!effect || !result) return nullptr;
    std::memcpy(result.Pixels(), effect.Pixels(), effect.PixelCount() * sizeof(Pixel));
    return result.Release();
}

void BitmapEffects::BlendOver(HDC dc, int x, int y, int width, int height, const Pixel* over) {
    win::Dib32 under = win::Dib32::Create(width, height);
    if (!under) return;
    win::BitmapCanvas underDc(dc, under.Handle());
    if (!underDc) return;
    BitBlt(underDc.Dc(), 0, 0, width, height, dc, x, y, SRCCOPY);
    GdiFlush();
    Pixel* dst = under.Pixels();
    for (std::size_t i = 0, count = under.PixelCount(); i < count; ++i) {
        const double a = (over[i] >> 24) * (1.0 / 255);
        dst[i] = MixPixels(over[i], a, dst[i], 1.0 - a);
    }
    BitBlt(dc, x, y, width, height, underDc.Dc(), 0, 0, SRCCOPY);
}

void BitmapEffects::AlphaBlendPixels(HDC dc, int x, int y, int width, int height, HDC source,
                                     int sourceX, int sourceY) {
    if (dc == nullptr || source == nullptr) return;
    win::Dib32 over = win::Dib32::Create(width, height);
    if (!over) return;
    {
        win::BitmapCanvas overDc(dc, over.Handle());
        if (!overDc) return;
        BitBlt(overDc.Dc(), 0, 0, width, height, source, sourceX, sourceY, SRCCOPY);
        GdiFlush();
    }
    BlendOver(dc, x, y, width, height, over.Pixels());
}

void BitmapEffects::ComposeImage(HDC dc, int x, int y, EffectSource mask, EffectSource image,
                                 EffectSource shadow, int flags, bool offset, int offsetX,
                                 int offsetY, int blurWidth, int blurHeight, COLORREF colour) {
    PixelImage maskPixels =
        ApplyEffects(*mask.pixels, kMaskFlags, mask.useKey, mask.keyColor, kWhite);
    PixelImage imagePixels =
        ApplyEffects(*image.pixels, flags, image.useKey, image.keyColor, colour);
    if (!maskPixels || !imagePixels) return;
    const int width = imagePixels.Width();
    const int height = imagePixels.Height();

    int imageX = x;
    int imageY = y;
    if (offset) {
        offsetX += x;
        offsetY += y;
    }
    if (flags & kShadowFlags) {
        // Inverted twice: opaque pixels take the shadow colour, key pixels white.
        PixelImage shadowPixels = ApplyEffects(*shadow.pixels, kMaskFlags, shadow.useKey,
                                               shadow.keyColor, InvertPixel(colour));
        DrawShadowPixels(dc, offsetX, offsetY, width, height, shadowPixels,
                         (flags & kEffectSoftShadow) != 0, blurWidth, blurHeight);
    } else if (offset) {
        // A picture with a shadow in only one of its states sits where the
        // shadow would be in the other, so that it seems to lift off.
        imageX = offsetX;
        imageY = offsetY;
    }

    if (hasAlpha_) {
        BlendOver(dc, imageX, imageY, width, height, imagePixels.Pixels());
        return;
    }
    PutPixels(dc, imageX, imageY, maskPixels, SRCAND);
    PutPixels(dc, imageX, imageY, imagePixels, SRCPAINT);
}

void BitmapEffects::DrawBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap,
                               bool useKey, COLORREF keyColor, int flags, bool offset, int offsetX,
                               int offsetY, int blurWidth, int blurHeight, COLORREF colour) {
    hasAlpha_ = 0;
    if (dc == nullptr || bitmap == nullptr) return;
    if (!MayShow(dc, x, y, width, height, flags, offset, offsetX, offsetY, blurWidth, blurHeight)) {
        return;
    }
    PixelImage whole = ReadBitmapPixels(dc, bitmap);
    PixelImage copy = CopyBlock(whole, 0, 0, whole.Width(), whole.Height(), width, height);
    if (!whole || !copy) return;
    EffectSource source{&copy, useKey, keyColor};
    ComposeImage(dc, x, y, source, source, source, flags, offset, offsetX, offsetY, blurWidth,
                 blurHeight, colour);
}

// The icon's own bitmaps are read once and stretched straight into the working
// copies; an icon made by StretchIcon would hold the same pixels.
void BitmapEffects::DrawIconImage(HDC dc, int x, int y, int width, int height, HICON icon,
                                  int flags, bool offset, int offsetX, int offsetY, int blurWidth,
                                  int blurHeight, COLORREF colour) {
    hasAlpha_ = 0;
    if (dc == nullptr || icon == nullptr) return;
    if (!MayShow(dc, x, y, width, height, flags, offset, offsetX, offsetY, blurWidth, blurHeight)) {
        return;
    }
    IconBitmaps bitmaps;
    if (!ReadIconBitmaps(icon, bitmaps)) return;
    const SIZE size = bitmaps.size;
    PixelImage maskBits = ReadBitmapPixels(dc, static_cast<HBITMAP>(bitmaps.mask.Get()));
    PixelImage mask = CopyBlock(maskBits, 0, 0, size.cx, size.cy, width, height);
    // A monochrome icon has no colour bitmap: its mask is twice as tall, the
    // AND mask above the XOR picture.
    PixelImage picture;
    if (bitmaps.colour) {
        PixelImage colourBits = ReadBitmapPixels(dc, static_cast<HBITMAP>(bitmaps.colour.Get()));
        picture = CopyBlock(colourBits, 0, 0, size.cx, size.cy, width, height);
    } else {
        picture = CopyBlock(maskBits, 0, size.cy, size.cx, size.cy, width, height);
    }
    if (!maskBits || !mask || !picture) return;
    EffectSource maskSource{&mask, true, kWhite};
    // The silhouette comes from the mask, so that black pixels of the picture
    // take the colour too.
    EffectSource image =
        (flags & kEffectSilhouette) ? maskSource : EffectSource{&picture, true, kBlack};
    ComposeImage(dc, x, y, maskSource, image, maskSource, flags, offset, offsetX, offsetY,
                 blurWidth, blurHeight, colour);
}

void BitmapEffects::DrawImageListFrame(HDC dc, int x, int y, int width, int height, HBITMAP strip,
                                       int frameIndex, int frameWidth, int frameHeight, bool useKey,
                                       COLORREF keyColor, int flags, bool offset, int offsetX,
                                       int offsetY, int blurWidth, int blurHeight,
                                       COLORREF colour) {
    hasAlpha_ = 0;
    if (dc == nullptr || strip == nullptr || frameWidth <= 0 || frameHeight <= 0 ||
        frameIndex < 0) {
        return;
    }
    if (!MayShow(dc, x, y, width, height, flags, offset, offsetX, offsetY, blurWidth, blurHeight)) {
        return;
    }
    PixelImage whole = ReadBitmapPixels(dc, strip);
    const int columns = whole.Width() / frameWidth;
    const int rows = whole.Height() / frameHeight;
    if (columns == 0 || rows == 0) return;
    if (static_cast<long long>(frameIndex) >= static_cast<long long>(columns) * rows) return;
    // The frame goes straight from the strip into the copy DrawBitmap would make of it.
    PixelImage frame =
        CopyBlock(whole, frameWidth * (frameIndex % columns), frameHeight * (frameIndex / columns),
                  frameWidth, frameHeight, width, height);
    if (!frame) return;
    EffectSource source{&frame, useKey, keyColor};
    ComposeImage(dc, x, y, source, source, source, flags, offset, offsetX, offsetY, blurWidth,
                 blurHeight, colour);
}

HICON BitmapEffects::StretchIcon(HICON icon, int width, int height) {
    IconBitmaps bitmaps;
    if (!ReadIconBitmaps(icon, bitmaps)) return nullptr;
    if (width <= 0 || height <= 0) return nullptr;
    // A monochrome icon keeps its XOR picture under the mask, in the same bitmap.
    const int maskRows = bitmaps.colour ? 1 : 2;
    win::UniqueGdiObject mask =
        StretchLike(static_cast<HBITMAP>(bitmaps.mask.Get()), bitmaps.size.cx,
                    bitmaps.size.cy * maskRows, width, height * maskRows);
    if (!mask) return nullptr;
    win::UniqueGdiObject colour;
    if (bitmaps.colour) {
        colour = StretchLike(static_cast<HBITMAP>(bitmaps.colour.Get()), bitmaps.size.cx,
                             bitmaps.size.cy, width, height);
        if (!colour) return nullptr;
    }
    ICONINFO info = {};
    info.fIcon = TRUE;
    info.hbmMask = static_cast<HBITMAP>(mask.Get());
    info.hbmColor = static_cast<HBITMAP>(colour.Get());
    return CreateIconIndirect(&info);
}

void BitmapEffects::GetIconSize(HICON icon, SIZE& size) {
    size = SIZE{0, 0};
    IconBitmaps bitmaps;
    if (ReadIconBitmaps(icon, bitmaps)) size = bitmaps.size;
}

void BitmapEffects::GetBitmapSize(HBITMAP bitmap, SIZE& size) {
    size = SIZE{0, 0};
    BITMAP info = {};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0) return;
    size = SIZE{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

}  // namespace richtext
