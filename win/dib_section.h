#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <utility>

#include "win/unique_handle.h"

namespace win {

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
    UniqueGdiObject bitmap_;
    std::uint32_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace win
