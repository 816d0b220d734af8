#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "richtext/styles/color_table.h"
#include "richtext/styles/style_values.h"

namespace richtext {

// The attributes of one bmp, icon or ilst tag. The start values are the same
// for the three tags: sizes are 100 percent, the key colour is magenta and off,
// and no source is set.
struct ImageAttributes {
    int imageIndex = 0;        // "index": ilst icon index or start frame of a strip
    int idRes = 0;             // "idres": resource of the program itself
    int idDll = 0;             // "iddll": resource of the module srcDll names
    std::uint32_t handle = 0;  // "handle": a bitmap or icon its writer keeps
    int frameWidth = 0;        // "cx": ilst strips
    int frameHeight = 0;       // "cy": ilst strips
    int imageWidth = 100;      // "width": percent of the picture's width, or pixels
    int imageHeight = 100;     // "height": likewise
    int speed = 0;             // "speed": ticks per frame of a strip; 0: still
    int effectFlags = 0;       // "style"
    int hoverEffectFlags = 0;  // "hotstyle", also set by "style"
    int useKey = 0;            // "mask" turns the key on
    int imageWidthPercent = 1;
    int imageHeightPercent = 1;
    COLORREF keyColor = RGB(255, 0, 255);
    std::string file;    // "file": path of a picture file
    std::string srcDll;  // "srcdll": full path of the module of idDll
};

// What the style letters depend on: "s" adds the soft or the hard shadow, and
// nothing while both shadow offsets are 0.
struct ShadowSettings {
    int soft = 1;
    int offsetX = 4;
    int offsetY = 4;
};

// What reading the attributes needs of the renderer.
struct ImageParseContext {
    const ColorTable& colours;
    LengthContext lengths;
    ShadowSettings shadow;
};

// "g" grey, "d" darker, "l" lighter, "s" a shadow; other characters are ignored.
int ParseImageStyle(std::string_view letters, const ShadowSettings& shadow);

// Reads a tag's attribute text into the record; names it does not know are
// ignored and a later attribute of the same name wins.
void ParseImageAttributes(std::string_view attributes, ImageAttributes& record,
                          const ImageParseContext& context);

// True when the normal or the hover effects draw a shadow.
bool HasShadow(const ImageAttributes& record);

// True when the tag names a resource, a module resource, a handle or a file.
bool HasSource(const ImageAttributes& record);

}  // namespace richtext
