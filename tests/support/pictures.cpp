/*
 * Builds BMP and ICO files byte by byte, draws bitmaps in memory and measures icons and bitmaps.
 * Both file writers take their pixel data from Rows and their 40-byte header from InfoHeader. The
 * image parts are assembled before the file header, because that header states their size and
 * offset.
 */
#include "tests/support/pictures.h"

#include <cstdint>
#include <vector>

#include "tests/support/files.h"

namespace pictures {

namespace {

// Writes the low byte first whatever the machine's own order, as both file formats require: 0x1234
// becomes 34 12.
void Put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, unsigned value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

std::string InfoHeader(int width, int height, unsigned imageSize) {
    std::string header;
    Put32(header, 40);
    Put32(header, static_cast<unsigned>(width));
    Put32(header, static_cast<unsigned>(height));
    Put16(header, 1);
    Put16(header, 24);
    Put32(header, 0);
    Put32(header, imageSize);
    Put32(header, 2835);
    Put32(header, 2835);
    Put32(header, 0);
    Put32(header, 0);
    return header;
}

// Bottom-up 24-bit rows.
std::string Rows(int width, int height, const std::function<COLORREF(int, int)>& pixel) {
    // Rounds a row up to a multiple of four bytes, as DIB rows must be. A width of 5 needs 15
    // bytes, and (15 + 3) & ~3 gives 16, so one zero byte is appended.
    const int stride = (width * 3 + 3) & ~3;
    std::string rows;
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            COLORREF c = pixel(x, y);
            row += static_cast<char>(GetBValue(c));
            row += static_cast<char>(GetGValue(c));
            row += static_cast<char>(GetRValue(c));
        }
        row.append(stride - row.size(), '\0');
        rows += row;
    }
    return rows;
}

std::string BmpBytes(int width, int height, const std::function<COLORREF(int, int)>& pixel) {
    const std::string rows = Rows(width, height, pixel);
    const std::string header = InfoHeader(width, height, static_cast<unsigned>(rows.size()));
    std::string file = "BM";
    // A 2 by 2 picture has two rows of 8 bytes, so the file size is 14 + 40 + 16 = 70 and the
    // pixels start at offset 54.
    Put32(file, static_cast<unsigned>(14 + header.size() + rows.size()));
    Put32(file, 0);
    Put32(file, static_cast<unsigned>(14 + header.size()));
    return file + header + rows;
}

}  // namespace

bool WriteBmp(const std::string& path, int width, int height,
              const std::function<COLORREF(int, int)>& pixel) {
    return testing_support::WriteFileBytes(path, BmpBytes(width, height, pixel));
}

bool WriteIco(const std::string& path, int size, COLORREF colour, int border) {
    auto outside = [&](int x, int y) {
        return x < border || y < border || x >= size - border || y >= size - border;
    };
    // The border is black because a masked pixel is combined with the background by XOR, and only
    // black leaves that background unchanged.
    const std::string colours =
        Rows(size, size, [&](int x, int y) { return outside(x, y) ? RGB(0, 0, 0) : colour; });
    // Mask rows hold one bit per pixel and are padded to 32 bits: a size of 16 gives 47 / 32 = 1,
    // so 4 bytes.
    const int maskStride = ((size + 31) / 32) * 4;
    std::string mask;
    for (int y = size - 1; y >= 0; --y) {
        std::string row(maskStride, '\0');
        for (int x = 0; x < size; ++x) {
            // The leftmost pixel is the highest bit. For x = 10 this sets 0x80 >> 2 = 0x20 in byte
            // 1, and a set bit means transparent.
            if (outside(x, y)) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        mask += row;
    }
    const std::string image =
        InfoHeader(size, size * 2, static_cast<unsigned>(colours.size() + mask.size())) + colours +
        mask;
    std::string file;
    Put16(file, 0);
    Put16(file, 1);
    Put16(file, 1);
    // A size of 256 is cut to 0 here, which is how the format writes 256.
    file += static_cast<char>(size);
    file += static_cast<char>(size);
    file += '\0';
    file += '\0';
    Put16(file, 1);
    Put16(file, 24);
    Put32(file, static_cast<unsigned>(image.size()));
    // The image starts after the 6-byte header and the single 16-byte directory entry, at offset
    // 22.
    Put32(file, 6 + 16);
    return testing_support::WriteFileBytes(path, file + image);
}

HBITMAP MakeBitmap(int width, int height, const std::function<COLORREF(int, int)>& pixel) {
    HDC screen = GetDC(nullptr);
    // Made from the screen's DC, since a new memory DC holds a monochrome bitmap and would give a
    // monochrome result.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) SetPixel(dc, x, y, pixel(x, y));
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    return bitmap;
}

std::string ScratchFolder(const std::string& name) {
    char temp[MAX_PATH];
    DWORD length = GetTempPathA(sizeof temp, temp);
    std::string folder = std::string(temp, length) + "hoxa-" + name;
    // Clears what an earlier run left under the same name, so names must differ between tests that
    // run together.
    testing_support::RemoveTree(folder);
    testing_support::MakeFolders(folder);
    return folder;
}

SIZE IconSize(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return SIZE{0, 0};
    // GetIconInfo creates these bitmaps for the caller, so they would leak if they were not
    // deleted here.
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    // An icon's hotspot is its centre, so a 32-pixel icon reports 16 and gives 32.
    return SIZE{static_cast<LONG>(info.xHotspot * 2), static_cast<LONG>(info.yHotspot * 2)};
}

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || GetObjectA(bitmap, sizeof info, &info) == 0) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

}  // namespace pictures
