/*
 * Draws bitmaps, icons and frames of a strip with a key colour, pixel effects and a shadow. A
 * strip frame is cut out and drawn as a bitmap; bitmaps and icons are first brought to the drawn
 * size, then go to ComposeImage as mask, picture and shadow sources. There MakeEffectBitmap
 * renders each source, the shadow goes down first, and the picture follows either by alpha
 * blending or by AND and OR copies. The choice hangs on hasAlpha_, which the drawing methods clear
 * and MakeEffectBitmap sets.
 */
#include <cstdint>

#include "richtext/bitmap_effects.h"
#include "richtext/gdi_scope.h"
#include "richtext/pixel_helpers.h"

// The alpha weights are doubles; see pixel_helpers.cpp for why they are
// computed with SSE2.
#pragma GCC target("sse2,fpmath=sse")

namespace richtext {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kShadowFlags = kEffectHardShadow | kEffectSoftShadow;
// With white as the silhouette colour these give an AND mask: opaque pixels become white and
// invert to black, while key pixels stay black and invert to white.
constexpr int kMaskFlags = kEffectSilhouette | kEffectInverted;

// A 32-bit copy of the width x height block of source at (sourceX, sourceY);
// the alpha bytes of a 32-bit source come along.
Dib32 CopyBitmapBlock(HBITMAP source, int sourceX, int sourceY, int width, int height) {
    Dib32 copy = Dib32::Create(width, height);
    if (!copy) return copy;
    BitmapCanvas from(nullptr, source);
    BitmapCanvas to(nullptr, copy.Handle());
    if (!from || !to) return Dib32();
    BitBlt(to.Dc(), 0, 0, width, height, from.Dc(), sourceX, sourceY, SRCCOPY);
    // GDI may still hold the copy in its batch; it has to be finished before the pixels are read
    // through memory.
    GdiFlush();
    return copy;
}

// The whole of source stretched to width x height, or copied when the sizes agree.
Dib32 ScaleBitmap(HBITMAP source, const SIZE& sourceSize, int width, int height) {
    if (sourceSize.cx == width && sourceSize.cy == height) {
        return CopyBitmapBlock(source, 0, 0, width, height);
    }
    Dib32 copy = Dib32::Create(width, height);
    if (!copy) return copy;
    BitmapCanvas from(nullptr, source);
    BitmapCanvas to(nullptr, copy.Handle());
    if (!from || !to) return Dib32();
    // COLORONCOLOR drops or repeats whole pixels and mixes none, so a key colour still matches
    // exactly after scaling.
    SetStretchBltMode(to.Dc(), COLORONCOLOR);
    StretchBlt(to.Dc(), 0, 0, width, height, from.Dc(), 0, 0, sourceSize.cx, sourceSize.cy,
               SRCCOPY);
    GdiFlush();
    return copy;
}

// Owns the bitmap copies that GetIconInfo makes and leaves to its caller to delete. colour stays
// empty for a monochrome icon.
struct IconBitmaps {
    win::UniqueGdiObject mask;
    win::UniqueGdiObject colour;
    POINT hotspot = {};
};

bool ReadIconBitmaps(HICON icon, IconBitmaps& bitmaps) {
    ICONINFO info = {};
    if (icon == nullptr || !GetIconInfo(icon, &info)) return false;
    bitmaps.mask.Reset(info.hbmMask);
    bitmaps.colour.Reset(info.hbmColor);
    // For an icon, as opposed to a cursor, the system reports the centre as the hotspot; the size
    // is later derived from it.
    bitmaps.hotspot = POINT{static_cast<LONG>(info.xHotspot), static_cast<LONG>(info.yHotspot)};
    return bitmaps.mask.Valid();
}

// A new bitmap of width x height with the planes and depth of source, holding
// the sourceWidth x sourceHeight top-left block of source stretched.
win::UniqueGdiObject StretchLike(HBITMAP source, int sourceWidth, int sourceHeight, int width,
                                 int height) {
    BITMAP info = {};
    if (GetObjectA(source, sizeof info, &info) == 0) return win::UniqueGdiObject();
    // Keeping the depth matters for the mask, which has to stay at one bit per pixel.
    win::UniqueGdiObject result(CreateBitmap(width, height, info.bmPlanes, info.bmBitsPixel,
                                             nullptr));
    if (!result) return result;
    BitmapCanvas from(nullptr, source);
    BitmapCanvas to(nullptr, static_cast<HBITMAP>(result.Get()));
    if (!from || !to) return win::UniqueGdiObject();
    SetStretchBltMode(to.Dc(), COLORONCOLOR);
    StretchBlt(to.Dc(), 0, 0, width, height, from.Dc(), 0, 0, sourceWidth, sourceHeight, SRCCOPY);
    return result;
}

}  // namespace

// Works on a 32-bit copy, so the given bitmap stays as it is. Gray, darker and lighter build on
// one another in that order; silhouette comes after them and replaces their result with the flat
// colour.
HBITMAP BitmapEffects::MakeEffectBitmap(HBITMAP bitmap, int width, int height, int flags,
                                        bool useKey, COLORREF keyColor, COLORREF colour) {
    if (bitmap == nullptr) return nullptr;
    Dib32 result = CopyBitmapBlock(bitmap, 0, 0, width, height);
    if (!result) return nullptr;
    const Pixel key = ColorToPixel(keyColor);
    const Pixel silhouette = ColorToPixel(colour);
    Pixel* pixels = result.Pixels();
    for (std::size_t i = 0, count = result.PixelCount(); i < count; ++i) {
        const Pixel c = pixels[i];
        // One non-zero alpha byte marks the whole picture. The flag is not cleared here;
        // DrawBitmap and DrawIconImage do that before they start.
        if ((c & 0xFF000000u) != 0) hasAlpha_ = 1;
        Pixel d = 0;
        // Compares all 32 bits, the alpha byte included. A key pixel stays 0, which changes
        // nothing when the picture is ORed onto the destination.
        if (!(useKey && c == key)) {
            d = c;
            if (flags & kEffectGray) d = GrayPixel(d);
            if (flags & kEffectDarker) d = DarkenPixel(d, 0.75);
            if (flags & kEffectLighter) d = LightenPixel(d, 0.25);
            if (flags & kEffectSilhouette) d = silhouette;
        }
        // Inversion reaches key pixels too, which is what turns them white in a mask.
        if (flags & kEffectInverted) d = InvertPixel(d);
        pixels[i] = (c & 0xFF000000u) | d;
    }
    return result.Release();
}

// Copies both sides into memory, mixes them there and writes the result back. The source colour is
// weighted by its alpha here, so it is expected not to be premultiplied.
void BitmapEffects::AlphaBlendPixels(HDC dc, int x, int y, int width, int height, HDC source,
                                     int sourceX, int sourceY) {
    if (dc == nullptr || source == nullptr) return;
    Dib32 over = Dib32::Create(width, height);
    Dib32 under = Dib32::Create(width, height);
    if (!over || !under) return;
    BitmapCanvas overDc(dc, over.Handle());
    BitmapCanvas underDc(dc, under.Handle());
    if (!overDc || !underDc) return;
    BitBlt(overDc.Dc(), 0, 0, width, height, source, sourceX, sourceY, SRCCOPY);
    BitBlt(underDc.Dc(), 0, 0, width, height, dc, x, y, SRCCOPY);
    GdiFlush();
    const Pixel* src = over.Pixels();
    Pixel* dst = under.Pixels();
    for (std::size_t i = 0, count = over.PixelCount(); i < count; ++i) {
        // Alpha 0 leaves the destination, 255 replaces it, and 51 gives the source a weight of 0.2
        // and the destination 0.8.
        const double a = (src[i] >> 24) * (1.0 / 255);
        dst[i] = MixPixels(src[i], a, dst[i], 1.0 - a);
    }
    BitBlt(dc, x, y, width, height, underDc.Dc(), 0, 0, SRCCOPY);
}

void BitmapEffects::ComposeImage(HDC dc, int x, int y, int width, int height, EffectSource mask,
                                 EffectSource image, EffectSource shadow, int flags, bool offset,
                                 int offsetX, int offsetY, int blurWidth, int blurHeight,
                                 COLORREF colour) {
    // Both pictures are made before anything is drawn, so that a failure here leaves the
    // destination untouched.
    win::UniqueGdiObject maskBitmap(
        MakeEffectBitmap(mask.bitmap, width, height, kMaskFlags, mask.useKey, mask.keyColor, kWhite));
    win::UniqueGdiObject imageBitmap(MakeEffectBitmap(image.bitmap, width, height, flags,
                                                      image.useKey, image.keyColor, colour));
    if (!maskBitmap || !imageBitmap) return;

    int imageX = x;
    int imageY = y;
    if (offset) {
        offsetX += x;
        offsetY += y;
    }
    if (flags & kShadowFlags) {
        // Inverted twice: opaque pixels take the shadow colour, key pixels white.
        win::UniqueGdiObject shadowBitmap(MakeEffectBitmap(shadow.bitmap, width, height, kMaskFlags,
                                                           shadow.useKey, shadow.keyColor,
                                                           InvertPixel(colour)));
        if (shadowBitmap) {
            DrawShadow(dc, offsetX, offsetY, width, height,
                       static_cast<HBITMAP>(shadowBitmap.Get()), (flags & kEffectSoftShadow) != 0,
                       blurWidth, blurHeight);
        }
    } else if (offset) {
        // A picture with a shadow in only one of its states sits where the
        // shadow would be in the other, so that it seems to lift off.
        imageX = offsetX;
        imageY = offsetY;
    }

    BitmapCanvas imageDc(dc, static_cast<HBITMAP>(imageBitmap.Get()));
    if (!imageDc) return;
    // The alpha bytes do the cutting out by themselves, so the mask bitmap is left aside.
    if (hasAlpha_) {
        AlphaBlendPixels(dc, imageX, imageY, width, height, imageDc.Dc(), 0, 0);
        return;
    }
    BitmapCanvas maskDc(dc, static_cast<HBITMAP>(maskBitmap.Get()));
    if (!maskDc) return;
    // AND with the mask blackens the opaque area and keeps the rest; OR then fills in the picture.
    // Over a destination of 0x123456, a key pixel keeps 0x123456 and ORs 0 onto it, while an
    // opaque 0xFF0000 lands on 0 and comes out unchanged. Swapping the two copies would erase the
    // picture.
    BitBlt(dc, imageX, imageY, width, height, maskDc.Dc(), 0, 0, SRCAND);
    BitBlt(dc, imageX, imageY, width, height, imageDc.Dc(), 0, 0, SRCPAINT);
}

void BitmapEffects::DrawBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap,
                               bool useKey, COLORREF keyColor, int flags, bool offset, int offsetX,
                               int offsetY, int blurWidth, int blurHeight, COLORREF colour) {
    // Cleared first, or the alpha bytes of an earlier picture would send this one down the
    // blending path.
    hasAlpha_ = 0;
    if (dc == nullptr || bitmap == nullptr) return;
    SIZE size;
    GetBitmapSize(bitmap, size);
    Dib32 copy = ScaleBitmap(bitmap, size, width, height);
    if (!copy) return;
    // One copy serves as mask, picture and shadow; the handle is only lent, so the copy has to
    // outlive ComposeImage.
    EffectSource source{copy.Handle(), useKey, keyColor};
    ComposeImage(dc, x, y, width, height, source, source, source, flags, offset, offsetX, offsetY,
                 blurWidth, blurHeight, colour);
}

void BitmapEffects::DrawIconImage(HDC dc, int x, int y, int width, int height, HICON icon,
                                  int flags, bool offset, int offsetX, int offsetY, int blurWidth,
                                  int blurHeight, COLORREF colour) {
    hasAlpha_ = 0;
    if (dc == nullptr || icon == nullptr || width <= 0 || height <= 0) return;
    SIZE size;
    GetIconSize(icon, size);
    UniqueIcon stretched;
    if (size.cx != width || size.cy != height) {
        stretched.Reset(StretchIcon(icon, width, height));
        if (!stretched) return;
        icon = stretched.Get();
    }
    IconBitmaps bitmaps;
    if (!ReadIconBitmaps(icon, bitmaps)) return;
    HBITMAP maskBitmap = static_cast<HBITMAP>(bitmaps.mask.Get());
    // A monochrome icon has no colour bitmap: its mask is twice as tall, the
    // AND mask above the XOR picture.
    Dib32 xorPicture;
    HBITMAP colourBitmap = static_cast<HBITMAP>(bitmaps.colour.Get());
    if (colourBitmap == nullptr) {
        // For a 32 x 32 icon the mask bitmap is 32 x 64 and the picture starts at row 32.
        xorPicture = CopyBitmapBlock(maskBitmap, 0, height, width, height);
        if (!xorPicture) return;
        colourBitmap = xorPicture.Handle();
    }
    // White in an AND mask means transparent, so it is the mask's key. The colour picture has
    // black as its key, which keeps its black surround at 0 through effects such as lightening, as
    // the final OR needs.
    EffectSource mask{maskBitmap, true, kWhite};
    // The silhouette comes from the mask, so that black pixels of the picture
    // take the colour too.
    EffectSource image = (flags & kEffectSilhouette) ? mask : EffectSource{colourBitmap, true, kBlack};
    ComposeImage(dc, x, y, width, height, mask, image, mask, flags, offset, offsetX, offsetY,
                 blurWidth, blurHeight, colour);
}

// Frames count row by row from the top left. A 100 x 64 strip of 32 x 32 frames has 3 columns and
// 2 rows, with the last 4 pixels of width ignored; frame 4 is column 1, row 1, copied from (32,
// 32), and frame 6 is refused.
void BitmapEffects::DrawImageListFrame(HDC dc, int x, int y, int width, int height, HBITMAP strip,
                                       int frameIndex, int frameWidth, int frameHeight,
                                       bool useKey, COLORREF keyColor, int flags, bool offset,
                                       int offsetX, int offsetY, int blurWidth, int blurHeight,
                                       COLORREF colour) {
    if (strip == nullptr || frameWidth <= 0 || frameHeight <= 0 || frameIndex < 0) return;
    SIZE size;
    GetBitmapSize(strip, size);
    const int columns = size.cx / frameWidth;
    const int rows = size.cy / frameHeight;
    if (columns == 0 || rows == 0) return;
    // The product is taken in 64 bits, where it cannot overflow.
    if (static_cast<long long>(frameIndex) >= static_cast<long long>(columns) * rows) return;
    Dib32 frame = CopyBitmapBlock(strip, frameWidth * (frameIndex % columns),
                                  frameHeight * (frameIndex / columns), frameWidth, frameHeight);
    if (!frame) return;
    DrawBitmap(dc, x, y, width, height, frame.Handle(), useKey, keyColor, flags, offset, offsetX,
               offsetY, blurWidth, blurHeight, colour);
}

HICON BitmapEffects::StretchIcon(HICON icon, int width, int height) {
    IconBitmaps bitmaps;
    if (!ReadIconBitmaps(icon, bitmaps)) return nullptr;
    if (width <= 0 || height <= 0) return nullptr;
    // The hotspot is the centre, so 16 doubles to a width of 32.
    const int sourceWidth = 2 * bitmaps.hotspot.x;
    const int sourceHeight = 2 * bitmaps.hotspot.y;
    // A monochrome icon keeps its XOR picture under the mask, in the same bitmap.
    const int maskRows = bitmaps.colour ? 1 : 2;
    win::UniqueGdiObject mask =
        StretchLike(static_cast<HBITMAP>(bitmaps.mask.Get()), sourceWidth, sourceHeight * maskRows,
                    width, height * maskRows);
    if (!mask) return nullptr;
    // Stays empty for a monochrome icon; a null hbmColor tells the system that the mask holds both
    // halves.
    win::UniqueGdiObject colour;
    if (bitmaps.colour) {
        colour = StretchLike(static_cast<HBITMAP>(bitmaps.colour.Get()), sourceWidth, sourceHeight,
                             width, height);
        if (!colour) return nullptr;
    }
    ICONINFO info = {};
    info.fIcon = TRUE;
    info.hbmMask = static_cast<HBITMAP>(mask.Get());
    info.hbmColor = static_cast<HBITMAP>(colour.Get());
    // The system copies the bitmaps, so both handles may delete theirs on return.
    return CreateIconIndirect(&info);
}

void BitmapEffects::GetIconSize(HICON icon, SIZE& size) {
    size = SIZE{0, 0};
    IconBitmaps bitmaps;
    if (!ReadIconBitmaps(icon, bitmaps)) return;
    size = SIZE{2 * bitmaps.hotspot.x, 2 * bitmaps.hotspot.y};
}

// A null or unreadable bitmap gives (0, 0), which DrawImageListFrame turns away because it leaves
// no columns.
void BitmapEffects::GetBitmapSize(HBITMAP bitmap, SIZE& size) {
    size = SIZE{0, 0};
    BITMAP info = {};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0) return;
    size = SIZE{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

}  // namespace richtext
