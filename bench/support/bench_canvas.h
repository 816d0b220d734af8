#pragma once

#include <windows.h>

#include <cstdint>

namespace bench {

// A memory device context over a 32-bit top-down device-independent bitmap,
// white at the start: what a label paints into before it copies to the screen.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Row-major pixels, 0x00RRGGBB, after GdiFlush.
    const std::uint32_t* Pixels() const;
    void Clear();
    // A hash of every pixel: two drawings that hash alike are the same drawing.
    std::uint32_t Checksum() const;

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    void* bits_ = nullptr;
};

}  // namespace bench
