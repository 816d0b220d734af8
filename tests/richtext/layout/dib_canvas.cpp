/*
 * Gives GDI a bitmap to draw into whose pixels can be read as plain memory. The constructor
 * selects the bitmap into its device context and the destructor takes that apart again. bits_ is
 * set only when both were created; without it Clear does nothing, Pixel answers CLR_INVALID and
 * Snapshot is empty. The searches and counts read through Pixel, which handles the bounds check,
 * the flush and the colour order for them.
 */
#include "tests/richtext/layout/dib_canvas.h"

#include <algorithm>

namespace layout_testing {

namespace {

// A COLORREF keeps red in its lowest byte and a 32-bit DIB keeps blue there, so the two swap:
// RGB(255, 0, 0) is 0x0000FF and is stored as 0xFF0000.
std::uint32_t PixelOf(COLORREF colour) {
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

}  // namespace

DibCanvas::DibCanvas(int width, int height, COLORREF background) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes row 0 the top one, which the index y * width + x in Pixel relies on.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dc_ && bitmap_) {
        previous_ = SelectObject(dc_, bitmap_);
        bits_ = static_cast<std::uint32_t*>(bits);
        Clear(background);
    }
}

DibCanvas::~DibCanvas() {
    // GDI does not delete a bitmap that is still selected, so the old one goes back first.
    if (previous_) SelectObject(dc_, previous_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
}

void DibCanvas::Clear(COLORREF colour) {
    if (!bits_) return;
    // GDI may hold drawing calls back in a batch; without the flush they could land on top of the
    // fill.
    GdiFlush();
    std::fill(bits_, bits_ + static_cast<std::size_t>(width_) * height_, PixelOf(colour));
}

COLORREF DibCanvas::Pixel(int x, int y) const {
    if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    GdiFlush();
    std::uint32_t p = bits_[static_cast<std::size_t>(y) * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

RECT DibCanvas::BoundsOf(COLORREF colour) const {
    // Starts inside out, so the first hit sets all four edges. A hit makes right at least 1, which
    // is why 0 means none at the end.
    RECT bounds{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (Pixel(x, y) != colour) continue;
            bounds.left = std::min<LONG>(bounds.left, x);
            bounds.top = std::min<LONG>(bounds.top, y);
            bounds.right = std::max<LONG>(bounds.right, x + 1);
            bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
        }
    }
    return bounds.right == 0 ? RECT{0, 0, 0, 0} : bounds;
}

RECT DibCanvas::BoundsOfAllBut(COLORREF colour) const {
    RECT bounds{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (Pixel(x, y) == colour) continue;
            bounds.left = std::min<LONG>(bounds.left, x);
            bounds.top = std::min<LONG>(bounds.top, y);
            bounds.right = std::max<LONG>(bounds.right, x + 1);
            bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
        }
    }
    return bounds.right == 0 ? RECT{0, 0, 0, 0} : bounds;
}

int DibCanvas::Count(COLORREF colour) const {
    int count = 0;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) count += Pixel(x, y) == colour;
    }
    return count;
}

int DibCanvas::CountOtherInRow(int y, int x0, int x1, COLORREF colour) const {
    int count = 0;
    // The range is clipped to the canvas, but the row is not: outside, Pixel answers CLR_INVALID,
    // which counts as another colour.
    for (int x = std::max(0, x0); x < std::min(width_, x1); ++x) count += Pixel(x, y) != colour;
    return count;
}

// Gaps between the first and last ink are part of the run. Both values are -1 for a blank row.
void DibCanvas::RowInk(int y, COLORREF background, int& first, int& end) const {
    first = -1;
    end = -1;
    for (int x = 0; x < width_; ++x) {
        if (Pixel(x, y) == background) continue;
        if (first < 0) first = x;
        end = x + 1;
    }
}

std::string DibCanvas::Snapshot() const {
    if (!bits_) return {};
    GdiFlush();
    // Four bytes a pixel, so the unused fourth byte is compared as well.
    return std::string(reinterpret_cast<const char*>(bits_),
                       static_cast<std::size_t>(width_) * height_ * 4);
}

bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

std::string Describe(const RECT& rect) {
    return "{" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " +
           std::to_string(rect.right) + ", " + std::to_string(rect.bottom) + "}";
}

}  // namespace layout_testing
