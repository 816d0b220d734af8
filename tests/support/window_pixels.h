#pragma once

#include <windows.h>

#include <vector>

#include "tests/support/canvas.h"

namespace testing_support {

// A copy of pixels read back from a device context, as COLORREF values: a
// value to keep and compare, where a Canvas is a surface to draw into.
class Pixels {
public:
    Pixels() = default;
    // The client area of a window as the window's own device context holds it:
    // what its last paint put on the screen.
    static Pixels OfWindow(HWND window);
    // width x height pixels of a device context from its origin.
    static Pixels OfDc(HDC dc, int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return pixels_.empty(); }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    COLORREF At(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }

    int Count(COLORREF colour) const;
    int CountOtherThan(COLORREF colour) const { return width_ * height_ - Count(colour); }
    // Smallest rectangle holding every pixel other than the colour; empty when none.
    RECT BoundsOfAllBut(COLORREF colour) const;
    RECT BoundsOf(COLORREF colour) const;
    // Pixels where the two pictures differ; both must have one size.
    int Differences(const Pixels& other) const;
    RECT BoundsOfDifferences(const Pixels& other) const;
    bool operator==(const Pixels& other) const {
        return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<COLORREF> pixels_;
};

}  // namespace testing_support
