// The scale the label draws at: its window's, or the one a move gives.
#include "controls/rich_label.h"
#include "win/screen_scale.h"

namespace controls {

void RichLabel::TakeWindowScale() { renderer_.SetDotsPerInch(win::WindowDpi(Handle())); }

void RichLabel::SetDpi(int dpi) {
    if (dpi <= 0 || dpi == renderer_.DotsPerInch()) return;
    renderer_.SetDotsPerInch(dpi);
    Redraw();
}

}  // namespace controls
