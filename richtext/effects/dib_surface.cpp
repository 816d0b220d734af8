#include "richtext/effects/dib_surface.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

namespace richtext {

namespace {

// The count is 2 to the power of bitCount. Zero means the pixels carry their colours themselves,
// and the palette methods take it as the sign to do nothing.
WORD PaletteSizeFor(int bitCount) {
    switch (bitCount) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
    }
}

bool IsSupportedBitCount(int bitCount) {
    switch (bitCount) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            return true;
        default:
            return false;
    }
}

}  // namespace

DibSurface::~DibSurface() { Release(); }

BYTE* DibSurface::Create(int width, int height, int bitCount, Kept kept) {
    if (width < 0 || height < 0 || !IsSupportedBitCount(bitCount)) {
        Release();
        return nullptr;
    }
    long long stride = ((static_cast<long long>(width) * bitCount + 31) / 32) * 4;
    long long imageSize = stride * height;
    WORD paletteCount = PaletteSizeFor(bitCount);
    long long blockSize =
        static_cast<long long>(sizeof(BITMAPINFOHEADER)) + 4LL * paletteCount + imageSize;
    // A pattern fill makes its surface afresh at every paint, mostly at the
    // size it had: the block and the section stay, zeroed as a new one is
    // unless the caller writes every byte anyway.
    shownPixelsCurrent_ = false;
    if (block_ && width == Width() && height == Height() && bitCount == header_.biBitCount) {
        if (kept == Kept::kAsItWas) return block_.get();
        std::memset(block_.get() + sizeof(BITMAPINFOHEADER), 0,
                    static_cast<std::size_t>(blockSize) - sizeof(BITMAPINFOHEADER));
        return block_.get();
    }
    Release();
    // Holds every size the GDI accepts for one bitmap and keeps the offsets in int.
    if (blockSize > INT_MAX / 2) return nullptr;

    std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[static_cast<std::size_t>(blockSize)]());
    if (!block) return nullptr;

    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitCount);
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(imageSize);
    std::memcpy(block.get(), &header, sizeof header);

    block_ = std::move(block);
    header_ = header;
    stride_ = static_cast<int>(stride);
    paletteCount_ = paletteCount;
    return block_.get();
}

void DibSurface::Release() {
    if (sectionDc_ && dcPreviousBitmap_ != nullptr)
        SelectObject(sectionDc_.Get(), dcPreviousBitmap_);
    dcPreviousBitmap_ = nullptr;
    sectionDc_.Reset();
    section_.Reset();
    sectionBits_ = nullptr;
    shownPixelsCurrent_ = false;
    block_.reset();
    header_ = {};
    stride_ = 0;
    paletteCount_ = 0;
}

BYTE* DibSurface::PixelBits() const {
    if (!block_) return nullptr;
    // With 256 palette entries the pixels start at byte 40 + 4 * 256 = 1064; without a palette, at
    // byte 40.
    return block_.get() + sizeof(BITMAPINFOHEADER) + 4 * paletteCount_;
}

const RGBQUAD* DibSurface::Palette() const {
    if (!block_ || paletteCount_ == 0) return nullptr;
    return reinterpret_cast<const RGBQUAD*>(block_.get() + sizeof(BITMAPINFOHEADER));
}

RGBQUAD* DibSurface::MutablePalette() { return const_cast<RGBQUAD*>(Palette()); }

void DibSurface::TintPalette(COLORREF colour, int percent) {
    RGBQUAD* palette = MutablePalette();
    if (palette == nullptr) return;
    shownPixelsCurrent_ = false;
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    auto tint = [percent](int towards, BYTE channel) {
        return static_cast<BYTE>((towards * percent + channel * (100 - percent)) / 100);
    };
    for (int i = 0; i < paletteCount_; ++i) {
        palette[i].rgbRed = tint(GetRValue(colour), palette[i].rgbRed);
        palette[i].rgbGreen = tint(GetGValue(colour), palette[i].rgbGreen);
        palette[i].rgbBlue = tint(GetBValue(colour), palette[i].rgbBlue);
    }
}

void DibSurface::FillPixels(BYTE value) {
    BYTE* bits = PixelBits();
    if (bits == nullptr) return;
    shownPixelsCurrent_ = false;
    std::memset(bits, value, header_.biSizeImage);
}

void DibSurface::SetPixelIndex(int x, int y, BYTE index) {
    if (!block_ || paletteCount_ == 0) return;
    if (x < 0 || x >= Width() || y < 0 || y >= Height()) return;
    // An index is one byte only at 8 bits per pixel; smaller ones would need
    // bit packing that nothing here asks for.
    if (header_.biBitCount != 8) return;
    shownPixelsCurrent_ = false;
    PixelBits()[static_cast<std::size_t>(Height() - y - 1) * stride_ + x] = index;
}

void DibSurface::SetPaletteEntry(int index, BYTE red, BYTE green, BYTE blue) {
    RGBQUAD* palette = MutablePalette();
    BYTE entry = static_cast<BYTE>(index);
    if (palette == nullptr || entry >= paletteCount_) return;
    shownPixelsCurrent_ = false;
    palette[entry] = RGBQUAD{blue, green, red, 0};
}

bool DibSurface::MakeSection() {
    if (section_) return true;
    // At 8 bits the section takes 32-bit pixels of the same size and rows.
    BITMAPINFOHEADER sectionHeader = header_;
    const bool lookedUp = header_.biBitCount == 8;
    if (lookedUp) {
        sectionHeader.biBitCount = 32;
        sectionHeader.biSizeImage = static_cast<DWORD>(Width()) * 4 * Height();
    }
    void* bits = nullptr;
    // The colours are the header's own (DIB_RGB_COLORS): no device context
    // has a say in the section's pixels.
    win::UniqueGdiObject section(
        CreateDIBSection(nullptr,
                         lookedUp ? reinterpret_cast<const BITMAPINFO*>(&sectionHeader)
                                  : reinterpret_cast<const BITMAPINFO*>(block_.get()),
                         DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!section || bits == nullptr) return false;
    section_ = std::move(section);
    sectionBits_ = bits;
    return true;
}

bool DibSurface::MakeSectionDc(HDC dc) {
    if (sectionDc_) return true;
    win::MemoryDc sectionDc(CreateCompatibleDC(dc));
    if (!sectionDc) return false;
    HGDIOBJ previous = SelectObject(sectionDc.Get(), section_.Get());
    if (previous == nullptr || previous == HGDI_ERROR) return false;
    sectionDc_ = std::move(sectionDc);
    dcPreviousBitmap_ = previous;
    return true;
}

std::uint32_t* DibSurface::ShownPixels() {
    if (!block_ || header_.biBitCount != 8 || Width() <= 0 || Height() <= 0 || !MakeSection()) {
        return nullptr;
    }
    // The section may still be the target of drawing GDI has queued.
    GdiFlush();
    return static_cast<std::uint32_t*>(sectionBits_);
}

void DibSurface::CopyToSection() {
    GdiFlush();
    if (header_.biBitCount != 8) {
        // The section took its palette when it was made; code may have changed
        // the block's since.
        if (paletteCount_ != 0) SetDIBColorTable(sectionDc_.Get(), 0, paletteCount_, Palette());
        std::memcpy(sectionBits_, PixelBits(), header_.biSizeImage);
        return;
    }
    // A palette entry (blue, green, red, 0) is the 32-bit pixel of its colour.
    std::uint32_t colours[256];
    std::memcpy(colours, Palette(), sizeof colours);
    const BYTE* source = PixelBits();
    auto* target = static_cast<std::uint32_t*>(sectionBits_);
    const int width = Width();
    for (int y = 0; y < Height(); ++y) {
        const BYTE* row = source + static_cast<std::size_t>(y) * stride_;
        std::uint32_t* out = target + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) out[x] = colours[row[x]];
    }
}

void DibSurface::Blit(HDC dc, int x, int y) {
    if (!block_ || dc == nullptr || Width() <= 0 || Height() <= 0) return;
    if (!MakeSection() || !MakeSectionDc(dc)) return;
    if (!shownPixelsCurrent_) CopyToSection();
    BitBlt(dc, x, y, Width(), Height(), sectionDc_.Get(), 0, 0, SRCCOPY);
}

}  // namespace richtext
