/*
 * Copies a device context into a vector of COLORREF values and answers questions by scanning that
 * vector. OfWindow borrows the window's context for OfDc, which copies through a Canvas and
 * converts the pixels one by one; after that the picture no longer depends on the window.
 */
#include "tests/support/window_pixels.h"

namespace testing_support {

Pixels Pixels::OfWindow(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    Pixels pixels = OfDc(dc, client.right, client.bottom);
    ReleaseDC(window, dc);
    return pixels;
}

Pixels Pixels::OfDc(HDC dc, int width, int height) {
    Pixels result;
    // Failure is reported as an empty picture of size 0 x 0.
    if (dc == nullptr || width <= 0 || height <= 0) return result;
    Canvas copy(width, height);
    if (!copy.CopyFrom(dc, 0, 0)) return result;
    const std::uint32_t* raw = copy.Pixels();
    result.width_ = width;
    result.height_ = height;
    result.pixels_.resize(std::size_t(width) * height);
    for (std::size_t i = 0; i < result.pixels_.size(); ++i) result.pixels_[i] = ColourOf(raw[i]);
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
    // One more than the pixel count is beyond what equal sizes can give: 10 x 5 yields 51.
    if (width_ != other.width_ || height_ != other.height_) return width_ * height_ + 1;
    int count = 0;
    for (std::size_t i = 0; i < pixels_.size(); ++i) count += pixels_[i] != other.pixels_[i];
    return count;
}

RECT Pixels::BoundsOfDifferences(const Pixels& other) const {
    // The other picture must have this size, as At does no range check.
    return BoundsWhere(width_, height_, [&](int x, int y) { return At(x, y) != other.At(x, y); });
}

}  // namespace testing_support
