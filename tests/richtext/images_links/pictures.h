#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace pictures {

// A 32-bit top-down bitmap selected into a memory device context, filled with
// one colour: something to draw into and read back pixel by pixel.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255));
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The pixel as a COLORREF; CLR_INVALID outside the canvas.
    COLORREF At(int x, int y) const;
    // Pixels of the rectangle that differ from colour.
    int CountNot(const RECT& rect, COLORREF colour) const;
    int Count(const RECT& rect, COLORREF colour) const;
    // The smallest rectangle holding every pixel that is not colour; empty when none.
    RECT BoundsNot(COLORREF colour) const;
    void Fill(COLORREF colour);
    // The canvas as a 24-bit BMP file, to look at when a test fails.
    bool SaveBmp(const std::string& path) const;

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    unsigned* bits_ = nullptr;
};

// A 24-bit BMP file whose pixel(x, y), y from the top, gives each colour.
bool WriteBmp(const std::string& path, int width, int height,
              const std::function<COLORREF(int, int)>& pixel);

// An ICO file of one square 24-bit image of colour, with a transparent border.
bool WriteIco(const std::string& path, int size, COLORREF colour, int border);

// A bitmap made in memory (the caller deletes it), for "handle" attributes.
HBITMAP MakeBitmap(int width, int height, const std::function<COLORREF(int, int)>& pixel);

// A folder of its own for one test, inside the system's temporary folder.
std::string ScratchFolder(const std::string& name);

// Twice the icon's hotspot, the size the renderer draws an icon at.
SIZE IconSize(HICON icon);
SIZE BitmapSize(HBITMAP bitmap);

}  // namespace pictures
