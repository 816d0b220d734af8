#pragma once

#include <windows.h>

namespace layout_testing {

// What a pass of the renderer must leave in a device context as it found it.
struct DeviceContextState {
    explicit DeviceContextState(HDC dc)
        : font(GetCurrentObject(dc, OBJ_FONT)),
          pen(GetCurrentObject(dc, OBJ_PEN)),
          backMode(GetBkMode(dc)),
          textColour(GetTextColor(dc)),
          backColour(GetBkColor(dc)) {}
    bool operator==(const DeviceContextState&) const = default;
    HGDIOBJ font;
    HGDIOBJ pen;
    int backMode;
    COLORREF textColour;
    COLORREF backColour;
};

}  // namespace layout_testing
