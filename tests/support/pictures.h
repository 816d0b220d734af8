#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace pictures {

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
