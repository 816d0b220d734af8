/*
 * Computes the size a picture is drawn at and the room it takes on its line. The bitmap, icon,
 * image-list and strip functions all end in Box and differ in the size they start from and in
 * whether the line holds the shadow. Icons take two steps: IconRequestSize says what to ask for,
 * and IconBox measures the icon that came back.
 */
#include "richtext/images/image_sizing.h"

#include <algorithm>
#include <limits>

namespace richtext {

namespace {

// For a 32 by 32 picture with a shadow offset of 4 and 4 the box is 36 by 36; lineHeight is 36
// when the line holds the shadow, else 32.
ImageBox Box(int width, int height, const ImageAttributes& record, const ShadowSettings& shadow,
             bool lineHoldsShadow) {
    ImageBox box;
    box.width = width;
    box.height = height;
    box.boxWidth = width;
    box.boxHeight = height;
    if (HasShadow(record)) {
        box.boxWidth += shadow.offsetX;
        box.boxHeight += shadow.offsetY;
    }
    box.lineHeight = lineHoldsShadow ? box.boxHeight : height;
    return box;
}

}  // namespace

int ScaledLength(int own, int value, int percent) {
    // MulDiv rounds to the nearest integer and multiplies in 64 bits: 33 at 50 percent gives 17.
    // On overflow it returns -1, which Placed rejects.
    return percent ? MulDiv(own, value, 100) : value;
}

ImageBox BitmapBox(const ImageAttributes& record, SIZE bitmapSize, const ShadowSettings& shadow) {
    return Box(ScaledLength(bitmapSize.cx, record.imageWidth, record.imageWidthPercent),
               ScaledLength(bitmapSize.cy, record.imageHeight, record.imageHeightPercent), record,
               shadow, false);
}

SIZE IconRequestSize(const ImageAttributes& record, SIZE systemIconSize) {
    return SIZE{ScaledLength(systemIconSize.cx, record.imageWidth, record.imageWidthPercent),
                ScaledLength(systemIconSize.cy, record.imageHeight, record.imageHeightPercent)};
}

ImageBox IconBox(SIZE iconSize, const ImageAttributes& record, const ShadowSettings& shadow) {
    return Box(iconSize.cx, iconSize.cy, record, shadow, false);
}

ImageBox ImageListIconBox(const ImageAttributes& record, SIZE listIconSize,
                          const ShadowSettings& shadow) {
    return Box(ScaledLength(listIconSize.cx, record.imageWidth, record.imageWidthPercent),
               ScaledLength(listIconSize.cy, record.imageHeight, record.imageHeightPercent), record,
               shadow, true);
}

StripLayout LayOutStrip(const ImageAttributes& record, SIZE stripSize,
                        const ShadowSettings& shadow) {
    StripLayout strip;
    strip.frameWidth = record.frameWidth;
    strip.frameHeight = record.frameHeight;
    // One given side serves for both. With neither given, a 128 by 32 strip gets frames of 32 by
    // 32: 4 columns, 1 row.
    if (strip.frameWidth == 0) {
        if (strip.frameHeight == 0) strip.frameHeight = std::min(stripSize.cx, stripSize.cy);
        strip.frameWidth = strip.frameHeight;
    } else if (strip.frameHeight == 0) {
        strip.frameHeight = strip.frameWidth;
    }
    // Prevents a division by zero below. The frame count stays 0, so Shows refuses every frame.
    if (strip.frameWidth <= 0 || strip.frameHeight <= 0) return strip;
    // Integer division drops a partial frame at the edge: 100 pixels hold 3 columns of 32.
    strip.columns = stripSize.cx / strip.frameWidth;
    strip.rows = stripSize.cy / strip.frameHeight;
    // Multiplied in 64 bits and capped, so that the cast to int keeps the value.
    strip.frameCount = static_cast<int>(
        std::min<long long>(1LL * strip.columns * strip.rows, std::numeric_limits<int>::max()));
    // Scaling applies to the drawn frame; frameWidth and frameHeight stay in the strip's own
    // pixels.
    strip.box = Box(ScaledLength(strip.frameWidth, record.imageWidth, record.imageWidthPercent),
                    ScaledLength(strip.frameHeight, record.imageHeight, record.imageHeightPercent),
                    record, shadow, true);
    return strip;
}

}  // namespace richtext
