#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

namespace richtext {

// 32-bit pixels (0xAARRGGBB) in memory, rows bottom-up as in a DIB, for the
// image effects' working copies: they need no GDI object, and reach a device
// context through StretchDIBits.
class PixelImage {
public:
    PixelImage() = default;
    // An empty image when a side is not positive or the memory cannot be had;
    // the pixels start at 0.
    static PixelImage Create(int width, int height);

    bool Valid() const { return pixels_ != nullptr; }
    explicit operator bool() const { return Valid(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::size_t PixelCount() const {
        return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    }
    std::uint32_t* Pixels() const { return pixels_.get(); }
    // Row y counted from the top.
    std::uint32_t* RowFromTop(int y) const {
        return pixels_.get() + static_cast<std::size_t>(height_ - 1 - y) * width_;
    }
    BITMAPINFO Info() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<std::uint32_t[]> pixels_;
};

// The whole bitmap as 32-bit pixels (alpha bytes of a 32-bit bitmap kept, a
// monochrome one black for 0 and white for 1); empty when it cannot be read.
PixelImage ReadBitmapPixels(HDC dc, HBITMAP bitmap);

// A width x height image of the sourceWidth x sourceHeight block of source at
// (sourceX, sourceY), top-left origin, stretched by taking the nearest pixel
// when the sizes differ; pixels beyond the source are 0.
PixelImage CopyBlock(const PixelImage& source, int sourceX, int sourceY, int sourceWidth,
                     int sourceHeight, int width, int height);

// Puts the image on dc at (x, y) with the raster operation (SRCCOPY, SRCAND, ...).
void PutPixels(HDC dc, int x, int y, const PixelImage& image, DWORD rasterOperation);

}  // namespace richtext
