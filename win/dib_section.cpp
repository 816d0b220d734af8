/*
 * Makes a 32-bit pixel buffer that GDI can also use as a bitmap, and gives that bitmap away on
 * request.
 */
#include "win/dib_section.h"

#include <climits>

namespace win {

Dib32 Dib32::Create(int width, int height) {
    Dib32 dib;
    if (width <= 0 || height <= 0) return dib;
    // The product is taken in 64 bits and keeps the four-byte pixels within INT_MAX bytes: 23170 x
    // 23170 passes, 23171 x 23171 does not.
    if (static_cast<long long>(width) * height > INT_MAX / 4) return dib;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section == nullptr) return dib;
    if (bits == nullptr) {
        DeleteObject(section);
        return dib;
    }
    dib.bitmap_.Reset(section);
    dib.pixels_ = static_cast<std::uint32_t*>(bits);
    dib.width_ = width;
    dib.height_ = height;
    return dib;
}

// The pixel memory belongs to the section, so the pointer must not outlive this hand-over.
HBITMAP Dib32::Release() {
    pixels_ = nullptr;
    width_ = height_ = 0;
    return static_cast<HBITMAP>(bitmap_.Release());
}

}  // namespace win
