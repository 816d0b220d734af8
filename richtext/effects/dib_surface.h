#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "win/device_contexts.h"

namespace richtext {

// A device-independent bitmap kept in one block of memory: the 40-byte header,
// the palette (blue, green, red, 0 per entry), then the pixel rows, bottom-up.
// Code writes pixels and palette entries into the block; Blit puts it on a
// device context through a DIB section made on first use and kept until a
// Create of another size or format, or Release. An 8-bit surface's section
// holds 32-bit pixels, looked up in the palette here: the block transfer of
// 32-bit pixels is a copy, where one of palette indices converts each pixel.
// Code that makes the indices can write their colours into the section as it
// goes (ShownPixels), which spares Blit a second pass over the pixels.
class DibSurface {
public:
    DibSurface() = default;
    virtual ~DibSurface();
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    // What a kept block holds after Create: zeros, as a new block does, or
    // what it held before (for code that writes every pixel and palette entry).
    enum class Kept { kZeroed, kAsItWas };
    // Releases the old block and allocates one for width x height pixels of
    // bitCount bits (1, 4, 8, 16, 24 or 32), pixels and palette zeroed; one of
    // the same size and format is kept instead, zeroed unless asked not to be.
    // Returns the block, or null (and nothing held) for a negative side,
    // another bit count, or a block that cannot be had.
    BYTE* Create(int width, int height, int bitCount, Kept kept = Kept::kZeroed);
    void Release();

    // Moves every palette entry percent (0 .. 100) of the way towards colour.
    void TintPalette(COLORREF colour, int percent);
    // Sets every byte of the pixel rows.
    void FillPixels(BYTE value);
    // Sets the byte of pixel (x, y), y counted from the top; ignored outside the
    // surface or without a palette.
    void SetPixelIndex(int x, int y, BYTE index);
    // Sets a palette entry; ignored when index, taken as a byte, is not below
    // the palette's size.
    void SetPaletteEntry(int index, BYTE red, BYTE green, BYTE blue);
    // Copies the surface to dc with its top-left corner at (x, y).
    void Blit(HDC dc, int x, int y);

    // At 8 bits, the section's 32-bit pixels that Blit transfers, laid out as
    // the rows of indices but Width() pixels to a row; null at other bit
    // counts or when the section cannot be had.
    std::uint32_t* ShownPixels();
    // Says that every shown pixel is the palette's colour of its index: the
    // next Blit transfers them as they are. A change of pixels or palette
    // through this class undoes it; writes through PixelBits do not.
    void MarkShownPixelsCurrent() { shownPixelsCurrent_ = true; }

    // The pixel rows (row 0 the bottom line), null without a block.
    BYTE* PixelBits() const;
    int Stride() const { return stride_; }
    int Width() const { return static_cast<int>(header_.biWidth); }
    int Height() const { return static_cast<int>(header_.biHeight); }
    int PaletteCount() const { return paletteCount_; }
    // The palette, null without a block or without a palette.
    const RGBQUAD* Palette() const;

private:
    RGBQUAD* MutablePalette();
    // Makes the section that Blit copies from.
    bool MakeSection();
    // Makes the device context that holds the section for Blit.
    bool MakeSectionDc(HDC dc);
    // The block's pixels into the section, through the palette at 8 bits.
    void CopyToSection();

    std::unique_ptr<BYTE[]> block_;
    BITMAPINFOHEADER header_ = {};
    int stride_ = 0;
    WORD paletteCount_ = 0;
    win::UniqueGdiObject section_;
    win::MemoryDc sectionDc_;
    HGDIOBJ dcPreviousBitmap_ = nullptr;
    void* sectionBits_ = nullptr;
    bool shownPixelsCurrent_ = false;
};

}  // namespace richtext
