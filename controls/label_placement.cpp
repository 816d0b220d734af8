/*
 * Computes where measured text goes inside a label. Place widens the size for no-wrap styles,
 * clamps it to the client area, then positions it by the flags EffectiveAlignment resolves from
 * the alignment and the static style.
 */
#include "controls/label_placement.h"

#include <algorithm>

namespace controls {

int LabelGeometry::InnerWidth() const {
    return client.right - client.left - 2 * horizontalMargin - 1;
}

int LabelGeometry::EffectiveAlignment() const {
    int horizontal = alignment & kAlignHorizontalMask;
    int vertical = alignment & kAlignVerticalMask;
    if (horizontal == kAlignFromStyle) {
        switch (style & 3) {
            case SS_LEFT:
                horizontal = kAlignLeft;
                break;
            case SS_CENTER:
                horizontal = kAlignCenter;
                break;
            case SS_RIGHT:
                horizontal = kAlignRight;
                break;
            // Style bits of 3, as in SS_SIMPLE, leave the pair zero, which Place treats as left.
            default:
                horizontal = kAlignFromStyle;
                break;
        }
    }
    if (vertical == kAlignFromStyle)
        vertical = (style & SS_CENTERIMAGE) ? kAlignVCenter : kAlignTop;
    return horizontal | vertical;
}

RECT LabelGeometry::Place(SIZE measured) const {
    // With a client width of 200 and margins of 5, text 80 wide becomes 189 wide here, so the
    // rectangle spans the inner width whatever the alignment.
    if (NoWrap()) measured.cx = std::max<LONG>(measured.cx, InnerWidth());
    const int clientWidth = client.right - client.left;
    const int clientHeight = client.bottom - client.top;
    const int w = std::min<int>(measured.cx, clientWidth);
    const int h = std::min<int>(measured.cy, clientHeight);
    const int flags = EffectiveAlignment();

    int x = client.left + horizontalMargin;
    switch (flags & kAlignHorizontalMask) {
        case kAlignRight:
            x = client.right - horizontalMargin - w;
            break;
        case kAlignCenter:
            // Centring ignores the margin: width 80 in a client from 0 to 200 starts at 60.
            x = client.left + (client.right - w - client.left) / 2;
            break;
    }
    int y = client.top + verticalMargin;
    switch (flags & kAlignVerticalMask) {
        case kAlignBottom:
            y = client.top + (client.bottom - verticalMargin - h - client.top);
            break;
        case kAlignVCenter:
            y = client.top + (clientHeight - h) / 2;
            break;
    }
    return RECT{x, y, x + w, y + h};
}

}  // namespace controls
