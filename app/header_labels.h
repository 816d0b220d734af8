#pragma once

#include <windows.h>

#include "controls/rich_label.h"

namespace win {
class DataExchange;
}

namespace app {

// The header title (1018) and subtitle (1019) of the selection and removal
// pages: markup labels over the white header picture (1006).
class HeaderLabels {
public:
    // Binds the labels to the page's controls.
    void Exchange(win::DataExchange& exchange);

    // Gives the labels their markup on a white background and places them in
    // the Z order right after the header picture, title first, so that they are
    // drawn over it.
    void SetUp(HWND page, const char* titleMarkup, const char* subtitleMarkup);

    // The page's control colours: the dialog's standard colours and brush,
    // with black text on white for the two labels.
    HBRUSH ControlColours(HWND page, HDC dc, HWND control, int kind) const;

    HWND Title() const { return title_.Handle(); }
    HWND Subtitle() const { return subtitle_.Handle(); }

private:
    controls::RichLabel subtitle_;
    controls::RichLabel title_;
};

}  // namespace app
