/*
 * Pairs each selection into a device context with its undoing; a null previous_ means that nothing
 * was selected and nothing has to be put back.
 */
#include "win/device_contexts.h"

namespace win {

SelectionScope::SelectionScope(HDC dc, HGDIOBJ object)
    : dc_(dc), previous_(dc != nullptr && object != nullptr ? SelectObject(dc, object) : nullptr) {
    if (previous_ == HGDI_ERROR) previous_ = nullptr;
}

SelectionScope::~SelectionScope() {
    if (previous_ != nullptr) SelectObject(dc_, previous_);
}

BitmapCanvas::BitmapCanvas(HDC compatibleWith, HBITMAP bitmap)
    : dc_(CreateCompatibleDC(compatibleWith)) {
    if (dc_ && bitmap != nullptr) previous_ = SelectObject(dc_.Get(), bitmap);
    if (previous_ == HGDI_ERROR) previous_ = nullptr;
}

BitmapCanvas::~BitmapCanvas() {
    // The body runs before dc_ is destroyed, so the bitmap is out of the context when that is
    // deleted.
    if (previous_ != nullptr) SelectObject(dc_.Get(), previous_);
}

}  // namespace win
