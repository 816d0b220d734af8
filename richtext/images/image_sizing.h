#pragma once

#include <windows.h>

#include "richtext/images/image_attributes.h"

// Where the sizes of inline pictures come from: the picture's own size scaled by
// the tag's width and height (as percentages, or replaced by them as pixels),
// and the box the picture takes on its line, shadow included.
namespace richtext {

struct ImageBox {
    int width = 0;  // the size the picture is drawn at
    int height = 0;
    int boxWidth = 0;  // what it takes on the line: the size, plus the shadow offsets
    int boxHeight = 0;
    int lineHeight = 0;  // how much of the box the line's height must hold

    // A picture drawn at no size (or at a negative one) places nothing.
    bool Placed() const { return width > 0 && height > 0; }
};

// own x value / 100 when percent is set, else value.
int ScaledLength(int own, int value, int percent);

// A bitmap of the given size. Its line holds the picture without its shadow.
ImageBox BitmapBox(const ImageAttributes& record, SIZE bitmapSize, const ShadowSettings& shadow);

// The size an icon is asked for: the system's icon size scaled, or pixels.
SIZE IconRequestSize(const ImageAttributes& record, SIZE systemIconSize);

// An icon is drawn at the size it has (twice its hotspot), whatever was asked.
ImageBox IconBox(SIZE iconSize, const ImageAttributes& record, const ShadowSettings& shadow);

// An icon of the renderer's image list, scaled from the list's icon size. Its
// line holds the whole box, shadow included.
ImageBox ImageListIconBox(const ImageAttributes& record, SIZE listIconSize,
                          const ShadowSettings& shadow);

// A strip of frames, numbered row by row from the top left.
struct StripLayout {
    int frameWidth = 0;
    int frameHeight = 0;
    int columns = 0;
    int rows = 0;
    int frameCount = 0;
    ImageBox box;  // of one frame; the line holds the whole box

    // Whether frame can be shown: inside the strip, and drawn at some size.
    bool Shows(int frame) const { return frame >= 0 && frame < frameCount && box.Placed(); }
};

// Frames are square with the strip's shorter side unless the tag gives cx or cy.
StripLayout LayOutStrip(const ImageAttributes& record, SIZE stripSize,
                        const ShadowSettings& shadow);

}  // namespace richtext
