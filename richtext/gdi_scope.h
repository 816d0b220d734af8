#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <utility>

#include "win/unique_handle.h"

namespace richtext {

struct MemoryDcTraits {
    using Handle = HDC;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { DeleteDC(h); }
};

// A memory device context from CreateCompatibleDC, deleted when the holder goes.
using MemoryDc = win::Unique<MemoryDcTraits>;

struct IconTraits {
    using Handle = HICON;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { DestroyIcon(h); }
};

using UniqueIcon = win::Unique<IconTraits>;

// Selects an object into a device context and puts the previous one back when
// it goes, so that the object can be deleted afterwards.
class SelectionScope {
public:
    SelectionScope(HDC dc, HGDIOBJ object);
    ~SelectionScope();
    SelectionScope(const SelectionScope&) = delete;
    SelectionScope& operator=(const SelectionScope&) = delete;

    bool Selected() const { return previous_ != nullptr; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A bitmap selected into a memory device context of its own: the usual way to
// blit to or from a bitmap. The bitmap is deselected and the context deleted
// when the canvas goes; the bitmap itself stays with its owner.
class BitmapCanvas {
public:
    BitmapCanvas(HDC compatibleWith, HBITMAP bitmap);
    ~BitmapCanvas();
    BitmapCanvas(const BitmapCanvas&) = delete;
    BitmapCanvas& operator=(const BitmapCanvas&) = delete;

    // False when the context could not be made or the bitmap not selected
    // (a bitmap can be selected into one context at a time).
    bool Valid() const { return previous_ != nullptr; }
    explicit operator bool() const { return Valid(); }
    HDC Dc() const { return dc_.Get(); }

private:
    MemoryDc dc_;
    HGDIOBJ previous_ = nullptr;
};

// A 32-bit bottom-up DIB section: pixels 0xAARRGGBB, row 0 the bottom line.
class Dib32 {
public:
    // An empty holder when a side is not positive or the section cannot be made.
    static Dib32 Create(int width, int height);

    Dib32() = default;
    Dib32(Dib32&& other) noexcept { *this = std::move(other); }
    Dib32& operator=(Dib32&& other) noexcept {
        bitmap_ = std::move(other.bitmap_);
        pixels_ = std::exchange(other.pixels_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        return *this;
    }

    bool Valid() const { return bitmap_.Valid(); }
    explicit operator bool() const { return Valid(); }
    HBITMAP Handle() const { return static_cast<HBITMAP>(bitmap_.Get()); }
    // Hands the section to the caller, who deletes it.
    HBITMAP Release();

    std::uint32_t* Pixels() const { return pixels_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::size_t PixelCount() const {
        return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    }

private:
    win::UniqueGdiObject bitmap_;
    std::uint32_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace richtext
