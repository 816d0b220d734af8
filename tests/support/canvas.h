#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "win/device_contexts.h"
#include "win/unique_handle.h"

namespace testing_support {

inline constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 32-bit top-down DIB section selected into a memory device context: what a
// test or a benchmark draws into and reads back pixel by pixel, y counted from
// the top. Every read flushes GDI first, so that it sees what was drawn.
class Canvas {
public:
    Canvas(int width, int height, COLORREF background = kWhite);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool Valid() const { return pixels_ != nullptr; }
    HDC Dc() const { return dc_.Get(); }
    HBITMAP Bitmap() const { return static_cast<HBITMAP>(bitmap_.Get()); }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Row-major 0xAARRGGBB pixels, the top row first.
    std::uint32_t* Pixels();
    const std::uint32_t* Pixels() const;
    // The colour at (x, y) with the alpha byte dropped; CLR_INVALID outside.
    COLORREF At(int x, int y) const;
    // The raw 0xAARRGGBB pixel at (x, y).
    std::uint32_t PixelAt(int x, int y) const;
    void SetPixelValue(int x, int y, std::uint32_t pixel);
    // Every pixel the colour, with alpha 0.
    void Fill(COLORREF colour);
    // The canvas's size of pixels of a device context from (x, y): a copy of
    // what a window or the screen shows.
    bool CopyFrom(HDC source, int x, int y);

    int Count(COLORREF colour) const;
    int Count(const RECT& rect, COLORREF colour) const;
    // Pixels of the rectangle (clipped to the canvas) that differ from colour.
    int CountNot(const RECT& rect, COLORREF colour) const;
    // Pixels inside row y, from x0 up to x1 (exclusive), that are not the colour.
    int CountOtherInRow(int y, int x0, int x1, COLORREF colour) const;
    // Pixels outside rect that are no longer the colour.
    int CountChangedOutside(const RECT& rect, COLORREF colour) const;
    int CountInside(const RECT& rect, const std::function<bool(COLORREF)>& test) const;
    // Smallest rectangle holding every pixel that is (or is not) the colour;
    // empty (all zero) when there is none.
    RECT BoundsOf(COLORREF colour) const;
    RECT BoundsOfAllBut(COLORREF colour) const;
    // Horizontal run of non-background pixels in row y: first and one past the
    // last, both -1 when the row is all background.
    void RowInk(int y, COLORREF background, int& first, int& end) const;

    // The whole picture, to compare two drawings.
    std::string Snapshot() const;
    // A hash of every pixel's colour: two drawings that hash alike are the same.
    std::uint32_t Checksum() const;
    // Writes the canvas as a 32-bit BMP file, to look at when a test fails.
    bool SaveBmp(const std::string& path) const;

private:
    // The colour at (x, y) as the memory holds it, without flushing GDI first.
    COLORREF Stored(int x, int y) const;

    int width_;
    int height_;
    win::UniqueGdiObject bitmap_;
    win::MemoryDc dc_;
    HGDIOBJ previous_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
};

// 0xAARRGGBB of a COLORREF with the given alpha, and back.
std::uint32_t PixelOf(COLORREF colour, std::uint32_t alpha = 0);
COLORREF ColourOf(std::uint32_t pixel);

// Smallest rectangle holding every (x, y) of width x height that is wanted;
// empty (all zero) when there is none.
template <typename Wanted>
RECT BoundsWhere(int width, int height, Wanted&& wanted) {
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
    return bounds.right == 0 ? RECT{0, 0, 0, 0} : bounds;
}

bool IsEmpty(const RECT& rect);
bool Contains(const RECT& outer, const RECT& inner);
std::string Describe(const RECT& rect);
std::string Describe(COLORREF colour);

}  // namespace testing_support
