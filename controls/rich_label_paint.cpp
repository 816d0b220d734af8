// Painting: the cached background, the off-screen composition and the one
// block transfer to the window.
#include <cstdio>
#include <optional>

#include "controls/rich_label.h"
#include "win/device_contexts.h"

namespace controls {

// Measures the markup for the current client size, records where it goes and lets PaintLabel
// compose it there. The maximum width has to reach the renderer before Measure, since wrapping
// decides the size that Place then aligns.
void RichLabel::OnPaint() {
    win::PaintDc paint(Handle());
    HDC dc = paint.Get();
    if (dc == nullptr) return;
    RECT client{};
    GetClientRect(Handle(), &client);
    Background(dc, client);

    const std::string markup = PaintedMarkup();
    LabelGeometry geometry;
    geometry.client = client;
    geometry.style = static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_STYLE));
    geometry.alignment = alignment_;
    geometry.horizontalMargin = horizontalMargin_;
    geometry.verticalMargin = verticalMargin_;
    renderer_.SetMaxWidth(geometry.WrapWidth());
    renderer_.Measure(dc, markup.c_str(), measuredSize_);
    textRect_ = geometry.Place(measuredSize_);
    PaintLabel(dc);
}

// Without a device context it borrows the window's own, as the hover message does, and the
// optional holder releases it on return.
void RichLabel::PaintLabel(HDC dc) {
    HWND window = Handle();
    if (window == nullptr) return;
    std::optional<win::WindowDc> own;
    if (dc == nullptr) {
        own.emplace(window);
        dc = own->Get();
        if (dc == nullptr) return;
    }
    RECT client{};
    GetClientRect(window, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return;

    HBITMAP background = Background(dc, client);
    win::UniqueGdiObject composition(CreateCompatibleBitmap(dc, width, height));
    if (!composition) return;
    // Declared after the bitmap, so that the canvas goes first: GDI does not delete a bitmap still
    // selected into a device context.
    win::BitmapCanvas canvas(dc, static_cast<HBITMAP>(composition.Get()));
    if (!canvas) return;
    if (background != nullptr) {
        win::BitmapCanvas source(dc, background);
        if (source) BitBlt(canvas.Dc(), 0, 0, width, height, source.Dc(), 0, 0, SRCCOPY);
    }
    // The renderer paints every colour in its disabled colour while disabled:
    // a highlight copy one pixel down and right under a shadow copy in place
    // looks embossed.
    if (!enabled_) {
        RECT shifted = textRect_;
        OffsetRect(&shifted, 1, 1);
        renderer_.SetDisabledColor(GetSysColor(COLOR_BTNHIGHLIGHT));
        renderer_.Draw(canvas.Dc(), shifted);
        // The shadow colour stays set for the Draw below, which makes the second copy.
        renderer_.SetDisabledColor(GetSysColor(COLOR_BTNSHADOW));
    }
    renderer_.Draw(canvas.Dc(), textRect_);
    BitBlt(dc, 0, 0, width, height, canvas.Dc(), 0, 0, SRCCOPY);
}

// Returns a bitmap that the cache still owns. A cached one comes back without a look at its size,
// so a change of size, colours or fill must call DropBackground first. A failure caches nothing,
// so the next paint tries again.
HBITMAP RichLabel::Background(HDC compatibleWith, const RECT& client) {
    if (background_) return static_cast<HBITMAP>(background_.Get());
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return nullptr;
    win::UniqueGdiObject bitmap(CreateCompatibleBitmap(compatibleWith, width, height));
    if (!bitmap) return nullptr;
    {
        // The inner scope ends the canvas before the bitmap is cached: a bitmap can be selected
        // into one device context at a time, and PaintLabel selects it again.
        win::BitmapCanvas canvas(compatibleWith, static_cast<HBITMAP>(bitmap.Get()));
        if (!canvas) return nullptr;
        renderer_.GetEffects().FillBackground(canvas.Dc(), fillStyle_, client, backgroundColors_[0],
                                              backgroundColors_[1], backgroundColors_[2],
                                              fillParameter_, 5);
    }
    background_ = std::move(bitmap);
    return static_cast<HBITMAP>(background_.Get());
}

void RichLabel::DropBackground() { background_.Reset(); }

// With the text colour RGB(255, 0, 0) the opening tag carries color=0x0000FF, in COLORREF order.
// kNoTextColor gives the stored text with no tag around it.
std::string RichLabel::PaintedMarkup() const {
    if (textColor_ == kNoTextColor) return text_;
    char open[32];
    std::snprintf(open, sizeof open, "<font color=0x%06lX>",
                  static_cast<unsigned long>(textColor_));
    return open + text_ + "</font>";
}

}  // namespace controls
