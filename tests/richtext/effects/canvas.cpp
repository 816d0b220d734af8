/*
 * Gives the effect tests a surface that GDI draws on and that the tests read and write directly in
 * memory. The device context and the pixel pointer share one 32-bit bitmap, so the methods that
 * touch pixels call GdiFlush first, because GDI may still hold back drawing calls. Rows are stored
 * from the bottom up, which Row hides from the other methods. The free functions convert colours
 * and build bitmaps in the same layout.
 */
#include "tests/richtext/effects/canvas.h"

#include <cstdio>
#include <fstream>

namespace effects_test {

namespace {

win::Dib32 MakeDib(int width, int height) { return win::Dib32::Create(width, height); }

}  // namespace

// dib_ has to stand before canvas_ in the class: members are made in the order of their
// declaration, and canvas_ takes the handle of dib_.
Canvas::Canvas(int width, int height, COLORREF background)
    : width_(width),
      height_(height),
      dib_(MakeDib(width, height)),
      canvas_(nullptr, dib_.Handle()) {
    Fill(background);
}

std::uint32_t* Canvas::Row(int y) const {
    // With a height of 10, y = 0 gives the stored row 9 and y = 9 the stored row 0. Nothing is
    // checked here, so y has to lie within 0 .. height - 1.
    return dib_.Pixels() + static_cast<std::size_t>(height_ - 1 - y) * width_;
}

std::uint32_t Canvas::PixelAt(int x, int y) const {
    GdiFlush();
    return Row(y)[x];
}

COLORREF Canvas::At(int x, int y) const {
    std::uint32_t p = PixelAt(x, y);
    // A pixel has red in bits 16 to 23, a COLORREF in bits 0 to 7, so red and blue change places.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

void Canvas::SetPixelValue(int x, int y, std::uint32_t pixel) {
    GdiFlush();
    Row(y)[x] = pixel;
}

void Canvas::Fill(COLORREF colour) {
    GdiFlush();
    std::uint32_t p = PixelOf(colour);
    for (std::size_t i = 0, n = dib_.PixelCount(); i < n; ++i) dib_.Pixels()[i] = p;
}

int Canvas::CountChangedOutside(const RECT& rect, COLORREF colour) const {
    GdiFlush();
    const std::uint32_t expected = PixelOf(colour);
    int changed = 0;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            // The alpha byte is masked off, since GDI drawing may change it; expected has alpha 0
            // and can be compared directly.
            if (!inside && (Row(y)[x] & 0xFFFFFF) != expected) ++changed;
        }
    }
    return changed;
}

int Canvas::CountInside(const RECT& rect, const std::function<bool(COLORREF)>& test) const {
    GdiFlush();
    int count = 0;
    // The right and bottom edges are not part of the rectangle, which has to lie within the
    // canvas.
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            std::uint32_t p = Row(y)[x];
            if (test(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF))) ++count;
        }
    }
    return count;
}

bool Canvas::SaveBmp(const std::string& path) const {
    GdiFlush();
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width_;
    // A positive height announces rows from the bottom up, the order they have in memory, so the
    // pixels can be written in one piece.
    info.biHeight = height_;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    DWORD imageSize = static_cast<DWORD>(dib_.PixelCount() * 4);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + imageSize;
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(reinterpret_cast<const char*>(dib_.Pixels()), imageSize);
    // A failed write leaves the stream in a failed state, so one look at the end covers all three.
    return static_cast<bool>(out);
}

HBITMAP MakeBitmap(int width, int height, const std::function<std::uint32_t(int, int)>& pixel) {
    win::Dib32 dib = win::Dib32::Create(width, height);
    if (!dib) return nullptr;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = dib.Pixels() + static_cast<std::size_t>(height - 1 - y) * width;
        for (int x = 0; x < width; ++x) row[x] = pixel(x, y);
    }
    return dib.Release();
}

std::uint32_t PixelOf(COLORREF colour, std::uint32_t alpha) {
    // RGB(30, 80, 190) with alpha 0 gives 0x001E50BE.
    return (alpha << 24) | (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

std::string ChannelText(COLORREF colour) {
    char text[32];
    std::snprintf(text, sizeof text, "(%u, %u, %u)", GetRValue(colour), GetGValue(colour),
                  GetBValue(colour));
    return text;
}

}  // namespace effects_test
