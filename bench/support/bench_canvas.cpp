/*
 * Gives GDI a bitmap in memory to draw into, whose pixels can then be read or hashed directly.
 */
#include "bench/support/bench_canvas.h"

namespace bench {

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes row 0 the top row.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    previous_ = SelectObject(dc_, bitmap_);
    Clear();
}

Canvas::~Canvas() {
    // The bitmap must be deselected before it can be deleted.
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

const std::uint32_t* Canvas::Pixels() const {
    // GDI may still hold batched drawing calls; reading before the flush could miss them.
    GdiFlush();
    return static_cast<const std::uint32_t*>(bits_);
}

std::uint32_t Canvas::Checksum() const {
    const std::uint32_t* pixels = Pixels();
    std::uint32_t hash = 2166136261u;
    for (long long i = 0; i < 1LL * width_ * height_; ++i) {
        // The mask drops the unused high byte, so it cannot make equal drawings differ.
        hash = (hash ^ (pixels[i] & 0xFFFFFF)) * 16777619u;
    }
    return hash;
}

void Canvas::Clear() { PatBlt(dc_, 0, 0, width_, height_, WHITENESS); }

}  // namespace bench
