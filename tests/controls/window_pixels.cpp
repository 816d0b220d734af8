/*
 * Copies the pixels of a window or device context into memory and measures them, so that tests can
 * count colours, find where they lie and compare two pictures. A window's client area goes through
 * the device-context capture, which converts the bits into the COLORREF array that the counts and
 * comparisons read. The bounding queries share one scan and differ only in the condition they hand
 * it. Rectangles leave out their right and bottom edges, and a scan without a match gives an
 * all-zero one.
 */
#include "tests/controls/window_pixels.h"

#include <cstdio>

namespace label_testing {

namespace {

// Starts from an inside-out rectangle so that the first match sets all four edges. One match at
// (3,5) gives left 3, top 5, right 4, bottom 6.
RECT BoundsWhere(int width, int height, auto&& wanted) {
    RECT bounds{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!wanted(x, y)) continue;
            if (x < bounds.left) bounds.left = x;
            if (y < bounds.top) bounds.top = y;
            if (x + 1 > bounds.right) bounds.right = x + 1;
            if (y + 1 > bounds.bottom) bounds.bottom = y + 1;
        }
    }
    // A match makes right at least 1, so 0 means there was none, and the inside-out starting
    // values must not reach the caller.
    return bounds.right == 0 ? RECT{} : bounds;
}

}  // namespace

Pixels Pixels::OfWindow(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    // A client rectangle starts at 0,0, so right and bottom are its size. This reads what is
    // already drawn and doesn't ask the window to paint.
    Pixels pixels = OfDc(dc, client.right, client.bottom);
    ReleaseDC(window, dc);
    return pixels;
}

Pixels Pixels::OfDc(HDC dc, int width, int height) {
    Pixels result;
    if (dc == nullptr || width <= 0 || height <= 0) return result;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so the first row in memory is the top row. At
    // 32 bits a pixel the rows have no padding and can be read as one run.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section == nullptr) return result;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, section);
    BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    // GDI may batch its drawing, so the copy must be finished before the bits are read directly.
    GdiFlush();
    const auto* raw = static_cast<const std::uint32_t*>(bits);
    result.width_ = width;
    result.height_ = height;
    result.pixels_.resize(std::size_t(width) * height);
    for (std::size_t i = 0; i < result.pixels_.size(); ++i) {
        const std::uint32_t p = raw[i];
        // The bitmap holds red in the high byte and COLORREF holds it in the low one: 0x00FF8000
        // becomes 0x000080FF.
        result.pixels_[i] = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // A bitmap can't be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(section);
    return result;
}

int Pixels::Count(COLORREF colour) const {
    int count = 0;
    for (COLORREF p : pixels_) count += p == colour;
    return count;
}

RECT Pixels::BoundsOfAllBut(COLORREF colour) const {
    return BoundsWhere(width_, height_, [&](int x, int y) { return At(x, y) != colour; });
}

RECT Pixels::BoundsOf(COLORREF colour) const {
    return BoundsWhere(width_, height_, [&](int x, int y) { return At(x, y) == colour; });
}

int Pixels::Differences(const Pixels& other) const {
    // One more than the pixel count, which no comparison of equal sizes can reach: a 10 by 4
    // picture gives 41. Even an empty picture differs from one of another size.
    if (width_ != other.width_ || height_ != other.height_) return width_ * height_ + 1;
    int count = 0;
    for (std::size_t i = 0; i < pixels_.size(); ++i) count += pixels_[i] != other.pixels_[i];
    return count;
}

RECT Pixels::BoundsOfDifferences(const Pixels& other) const {
    // Scans this picture's size and asks the other for the same coordinates, so the result is
    // meaningful for pictures of equal size.
    return BoundsWhere(width_, height_, [&](int x, int y) { return At(x, y) != other.At(x, y); });
}

bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// Shared edges count as inside, so a rectangle contains itself.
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

// Red comes first, as in web notation: RGB(70, 110, 90) reads #466E5A.
std::string Describe(COLORREF colour) {
    char text[24];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour),
                  GetBValue(colour));
    return text;
}

}  // namespace label_testing
