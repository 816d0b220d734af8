#pragma once

#include <windows.h>

#include "win/unique_handle.h"

namespace win {

struct MemoryDcTraits {
    using Handle = HDC;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { DeleteDC(h); }
};

// A memory device context from CreateCompatibleDC, deleted when the holder goes.
using MemoryDc = Unique<MemoryDcTraits>;

// The device context of one WM_PAINT: BeginPaint on construction, EndPaint
// when it goes.
class PaintDc {
public:
    explicit PaintDc(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~PaintDc() { EndPaint(window_, &paint_); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;

    HDC Get() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// A window's own device context, released when the holder goes.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_ != nullptr) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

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

}  // namespace win
