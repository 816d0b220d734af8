#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace layout_testing {

inline constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 32-bit top-down DIB section in a memory device context, for reading back
// what GDI drew, pixel by pixel.
class DibCanvas {
public:
    DibCanvas(int width, int height, COLORREF background = kWhite);
    ~DibCanvas();
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Valid() const { return bits_ != nullptr; }

    void Clear(COLORREF colour);
    COLORREF Pixel(int x, int y) const;

    // Smallest rectangle holding every pixel that is (or is not) the colour;
    // empty (all zero) when there is none.
    RECT BoundsOf(COLORREF colour) const;
    RECT BoundsOfAllBut(COLORREF colour) const;
    int Count(COLORREF colour) const;
    // Pixels inside row y, from x0 up to x1 (exclusive), that are not the colour.
    int CountOtherInRow(int y, int x0, int x1, COLORREF colour) const;
    // Horizontal run of non-background pixels in row y: first and one past the last.
    void RowInk(int y, COLORREF background, int& first, int& end) const;

    // The whole picture, to compare two drawings.
    std::string Snapshot() const;

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

bool IsEmpty(const RECT& rect);
std::string Describe(const RECT& rect);

}  // namespace layout_testing
