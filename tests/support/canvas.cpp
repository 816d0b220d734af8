/*
 * Backs a test canvas with a 32-bit DIB section, so that GDI draws through a device context into
 * memory that is read directly as pixels. The constructor stores the pixel pointer only once the
 * bitmap is selected, so a null pointer marks a canvas that could not be set up. The counting and
 * bounding methods flush GDI once and then read point by point through Stored, which checks the
 * bounds and does not flush again. PixelOf and ColourOf convert between the byte orders of
 * COLORREF and of the pixels.
 */
#include "tests/support/canvas.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace testing_support {

namespace {

// The caller owns the returned bitmap. The pixel memory belongs to the bitmap and is gone once
// that is deleted; on failure both the result and pixels are null.
HBITMAP TopDownSection(int width, int height, std::uint32_t*& pixels) {
    pixels = nullptr;
    if (width <= 0 || height <= 0) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory, which the index y * width + x depends
    // on. At four bytes a pixel the rows need no padding either.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section != nullptr) pixels = static_cast<std::uint32_t*>(bits);
    return section;
}

}  // namespace

Canvas::Canvas(int width, int height, COLORREF background)
    : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)) {
    std::uint32_t* pixels = nullptr;
    bitmap_.Reset(TopDownSection(width, height, pixels));
    if (!dc_ || !bitmap_) return;
    previous_ = SelectObject(dc_.Get(), bitmap_.Get());
    // With pixels_ still null, Valid() is false, and clearing previous_ keeps the destructor from
    // selecting a bitmap that was never replaced.
    if (previous_ == nullptr || previous_ == HGDI_ERROR) {
        previous_ = nullptr;
        return;
    }
    pixels_ = pixels;
    Fill(background);
}

// Puts the first bitmap back before the members are destroyed, because GDI does not delete a
// bitmap that is still selected into a device context.
Canvas::~Canvas() {
    if (previous_ != nullptr) SelectObject(dc_.Get(), previous_);
}

std::uint32_t* Canvas::Pixels() {
    GdiFlush();
    return pixels_;
}

const std::uint32_t* Canvas::Pixels() const {
    GdiFlush();
    return pixels_;
}

COLORREF Canvas::At(int x, int y) const {
    GdiFlush();
    return Stored(x, y);
}

COLORREF Canvas::Stored(int x, int y) const {
    // CLR_INVALID has its top byte set and ColourOf leaves that byte 0, so a point outside the
    // canvas never equals a colour made with RGB.
    if (!pixels_ || x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    return ColourOf(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

std::uint32_t Canvas::PixelAt(int x, int y) const {
    return Pixels()[static_cast<std::size_t>(y) * width_ + x];
}

void Canvas::SetPixelValue(int x, int y, std::uint32_t pixel) {
    Pixels()[static_cast<std::size_t>(y) * width_ + x] = pixel;
}

void Canvas::Fill(COLORREF colour) {
    if (!pixels_) return;
    // Pixels() flushes first, so drawing that GDI still holds back cannot land on top of the fill
    // later.
    std::fill(Pixels(), pixels_ + static_cast<std::size_t>(width_) * height_, PixelOf(colour));
}

bool Canvas::CopyFrom(HDC source, int x, int y) {
    if (!pixels_ || source == nullptr) return false;
    const bool copied = BitBlt(Dc(), 0, 0, width_, height_, source, x, y, SRCCOPY) != FALSE;
    GdiFlush();
    return copied;
}

int Canvas::Count(COLORREF colour) const { return Count(RECT{0, 0, width_, height_}, colour); }

int Canvas::Count(const RECT& rect, COLORREF colour) const {
    GdiFlush();
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) count += Stored(x, y) == colour;
    }
    return count;
}

int Canvas::CountNot(const RECT& rect, COLORREF colour) const {
    GdiFlush();
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const COLORREF c = Stored(x, y);
            // A point outside the canvas also differs from the colour; the second test is what
            // clips the rectangle.
            count += c != colour && c != CLR_INVALID;
        }
    }
    return count;
}

int Canvas::CountOtherInRow(int y, int x0, int x1, COLORREF colour) const {
    GdiFlush();
    int count = 0;
    // Clipping x matters because Stored gives CLR_INVALID outside, which would count as another
    // colour. With a width of 10, the range -3 to 20 looks at 0 to 9.
    for (int x = std::max(0, x0); x < std::min(width_, x1); ++x) count += Stored(x, y) != colour;
    return count;
}

int Canvas::CountChangedOutside(const RECT& rect, COLORREF colour) const {
    GdiFlush();
    int changed = 0;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const bool inside =
                x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            if (!inside && Stored(x, y) != colour) ++changed;
        }
    }
    return changed;
}

int Canvas::CountInside(const RECT& rect, const std::function<bool(COLORREF)>& test) const {
    GdiFlush();
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        // Points of the rectangle outside the canvas are passed to the test too, as CLR_INVALID.
        for (int x = rect.left; x < rect.right; ++x) count += test(Stored(x, y)) ? 1 : 0;
    }
    return count;
}

RECT Canvas::BoundsOf(COLORREF colour) const {
    GdiFlush();
    return BoundsWhere(width_, height_, [&](int x, int y) { return Stored(x, y) == colour; });
}

RECT Canvas::BoundsOfAllBut(COLORREF colour) const {
    GdiFlush();
    return BoundsWhere(width_, height_, [&](int x, int y) { return Stored(x, y) != colour; });
}

// Gaps within the run do not end it: ink at x = 3 and x = 7 alone gives first 3 and end 8.
void Canvas::RowInk(int y, COLORREF background, int& first, int& end) const {
    GdiFlush();
    first = -1;
    end = -1;
    for (int x = 0; x < width_; ++x) {
        if (Stored(x, y) == background) continue;
        if (first < 0) first = x;
        end = x + 1;
    }
}

std::string Canvas::Snapshot() const {
    if (!pixels_) return {};
    // Takes the alpha bytes along, unlike Checksum: pictures that differ only in alpha have
    // different snapshots but the same checksum.
    return std::string(reinterpret_cast<const char*>(Pixels()),
                       static_cast<std::size_t>(width_) * height_ * 4);
}

std::uint32_t Canvas::Checksum() const {
    const std::uint32_t* pixels = Pixels();
    // The start value and the multiplier are those of 32-bit FNV-1a, applied here to a whole
    // 24-bit colour at a time instead of a byte. A canvas without pixels returns the start value.
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0, n = pixels ? static_cast<std::size_t>(width_) * height_ : 0; i < n;
         ++i) {
        hash = (hash ^ (pixels[i] & 0xFFFFFF)) * 16777619u;
    }
    return hash;
}

bool Canvas::SaveBmp(const std::string& path) const {
    if (!pixels_) return false;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width_;
    // A positive height declares the rows bottom-up, so it has to agree with the descending loop
    // below.
    info.biHeight = height_;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    const DWORD rowSize = static_cast<DWORD>(width_) * 4;
    // The letters "BM" in little-endian order, which open a BMP file.
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    // The headers take 14 + 40 = 54 bytes, so a canvas of 10 x 5 makes a file of 54 + 40 * 5 = 254
    // bytes.
    file.bfSize = file.bfOffBits + rowSize * height_;
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    // A BMP file keeps its bottom row first.
    const std::uint32_t* pixels = Pixels();
    for (int y = height_ - 1; y >= 0; --y) {
        out.write(reinterpret_cast<const char*>(pixels + static_cast<std::size_t>(y) * width_),
                  rowSize);
    }
    return static_cast<bool>(out);
}

// A COLORREF holds red in its lowest byte, a pixel holds blue there: RGB(1, 2, 3) is 0x00030201
// and becomes 0x00010203.
std::uint32_t PixelOf(COLORREF colour, std::uint32_t alpha) {
    return (alpha << 24) | (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

COLORREF ColourOf(std::uint32_t pixel) {
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// Shared edges count as contained, so a rectangle contains itself.
bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Describe(const RECT& rect) {
    char text[80];
    std::snprintf(text, sizeof text, "(%ld,%ld)-(%ld,%ld)", rect.left, rect.top, rect.right,
                  rect.bottom);
    return text;
}

std::string Describe(COLORREF colour) {
    char text[24];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour),
                  GetBValue(colour));
    return text;
}

}  // namespace testing_support
