#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "win/device_contexts.h"
#include "win/dib_section.h"

namespace effects_test {

// A 32-bit drawing surface with a memory device context, read back pixel by
// pixel with y counted from the top.
class Canvas {
public:
    Canvas(int width, int height, COLORREF background);

    HDC Dc() const { return canvas_.Dc(); }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The colour at (x, y) as a COLORREF (the alpha byte dropped).
    COLORREF At(int x, int y) const;
    // The raw 0xAARRGGBB pixel at (x, y).
    std::uint32_t PixelAt(int x, int y) const;
    void SetPixelValue(int x, int y, std::uint32_t pixel);
    void Fill(COLORREF colour);

    // Every pixel outside rect still has the colour; the count of those that differ.
    int CountChangedOutside(const RECT& rect, COLORREF colour) const;
    int CountInside(const RECT& rect, const std::function<bool(COLORREF)>& test) const;

    // Writes the canvas as a 32-bit BMP file.
    bool SaveBmp(const std::string& path) const;

private:
    std::uint32_t* Row(int y) const;

    int width_;
    int height_;
    win::Dib32 dib_;
    win::BitmapCanvas canvas_;
};

// A 32-bit bitmap (the caller deletes it) whose pixel (x, y), y from the top, is
// pixel(x, y) as 0xAARRGGBB.
HBITMAP MakeBitmap(int width, int height, const std::function<std::uint32_t(int, int)>& pixel);

// 0xAARRGGBB of a COLORREF with the given alpha.
std::uint32_t PixelOf(COLORREF colour, std::uint32_t alpha = 0);

// Hands out the given values in turn, then `rest` for ever.
struct ScriptedRandom {
    std::vector<int> values;
    int rest = 0;
    std::size_t next = 0;
    int operator()() { return next < values.size() ? values[next++] : rest; }
};

// A fixed sequence that covers 0 .. 32767 evenly, both ends included.
struct SweepRandom {
    int state = 0;
    int operator()() {
        int value = state;
        state = (state + 4099) % 32768;
        return value;
    }
};

std::string ChannelText(COLORREF colour);

}  // namespace effects_test
