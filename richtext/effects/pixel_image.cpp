/*
 * Holds the effects' working pixels in ordinary memory and moves them in from a bitmap, between
 * images and out to a device context. Images are made through Create, so a failure anywhere yields
 * an empty image that callers test for instead of an error code. Info describes the buffer to GDI
 * for both reading and drawing, and its layout must therefore match what Create allocates.
 */
#include "richtext/effects/pixel_image.h"

#include <climits>
#include <cstring>
#include <new>

namespace richtext {

PixelImage PixelImage::Create(int width, int height) {
    PixelImage image;
    if (width <= 0 || height <= 0) return image;
    // The limit keeps the byte count, four per pixel, within an int.
    if (static_cast<long long>(width) * height > INT_MAX / 4) return image;
    image.pixels_.reset(new (std::nothrow)
                            std::uint32_t[static_cast<std::size_t>(width) * height]());
    if (!image.pixels_) return image;
    // The sides are set only once the memory is there, so an empty image reports 0 x 0.
    image.width_ = width;
    image.height_ = height;
    return image;
}

BITMAPINFO PixelImage::Info() const {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    // Positive, hence bottom-up, which is what RowFromTop assumes.
    info.bmiHeader.biHeight = height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

PixelImage ReadBitmapPixels(HDC dc, HBITMAP bitmap) {
    BITMAP about = {};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof about, &about) == 0) return PixelImage();
    int height = about.bmHeight < 0 ? -about.bmHeight : about.bmHeight;
    PixelImage image = PixelImage::Create(about.bmWidth, height);
    if (!image) return image;
    BITMAPINFO info = image.Info();
    // GetDIBits returns the number of rows it copied; a partial read is thrown away whole.
    if (GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), image.Pixels(), &info,
                  DIB_RGB_COLORS) != height) {
        return PixelImage();
    }
    return image;
}

PixelImage CopyBlock(const PixelImage& source, int sourceX, int sourceY, int sourceWidth,
                     int sourceHeight, int width, int height) {
    PixelImage copy = PixelImage::Create(width, height);
    if (!copy || !source || sourceWidth <= 0 || sourceHeight <= 0) return copy;
    for (int y = 0; y < height; ++y) {
        // The division truncates: 4 source rows shrunk to 2 take rows 0 and 2. Rows outside the
        // source are skipped and keep the zeros from Create.
        long long fromY = sourceY + static_cast<long long>(y) * sourceHeight / height;
        if (fromY < 0 || fromY >= source.Height()) continue;
        const std::uint32_t* from = source.RowFromTop(static_cast<int>(fromY));
        std::uint32_t* to = copy.RowFromTop(y);
        // Without horizontal scaling, and with the block's columns all inside the source, a row is
        // copied in one go; rows may still be dropped or repeated vertically.
        if (sourceWidth == width && sourceX >= 0 && sourceX + width <= source.Width()) {
            std::memcpy(to, from + sourceX, sizeof(std::uint32_t) * width);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            long long fromX = sourceX + static_cast<long long>(x) * sourceWidth / width;
            if (fromX >= 0 && fromX < source.Width()) to[x] = from[fromX];
        }
    }
    return copy;
}

void PutPixels(HDC dc, int x, int y, const PixelImage& image, DWORD rasterOperation) {
    if (dc == nullptr || !image) return;
    BITMAPINFO info = image.Info();
    StretchDIBits(dc, x, y, image.Width(), image.Height(), 0, 0, image.Width(), image.Height(),
                  image.Pixels(), &info, DIB_RGB_COLORS, rasterOperation);
}

}  // namespace richtext
