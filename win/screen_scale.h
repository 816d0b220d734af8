#pragma once

#include <windows.h>

#include <vector>

namespace win {

// The scale every pixel size of the program is laid out for: 96 dots per inch.
inline constexpr int kDesignDpi = 96;

// The dots per inch a window is drawn at: its monitor's with per-monitor
// awareness, the system's otherwise (and on systems that know no per-window
// scale, or for a null window).
int WindowDpi(HWND window);

// A size the system gives in pixels (GetSystemMetrics: an icon's, a frame's),
// at a scale: the system's own answer for that scale where it has one
// (Windows 10 1607 and later), else its answer at the system's scale in
// proportion.
int SystemMetricForDpi(int metric, int dpi);

// WM_GETDPISCALEDSIZE (Windows 10 1703 and later), which the headers for the
// oldest system the program runs on do not declare: asked before
// WM_DPICHANGED for the window's size at the new scale (wParam), in and out
// through the SIZE at lParam; TRUE when the window changed it.
inline constexpr UINT kGetDpiScaledSizeMessage = 0x02E4;

// The outer size of the window with a client area of that size at a scale:
// its frame and caption as the system draws them there (Windows 10 1607 and
// later), else as it draws them at the system's scale.
SIZE WindowSizeForClient(HWND window, SIZE client, int dpi);

// A size laid out at 96 dots per inch, at another scale; rounded to the
// nearest pixel, so that 96 gives every size back unchanged.
int ScaleToDpi(int pixels, int dpi);

// A copy of the font with its height changed in proportion from one scale to
// another; the caller owns it. Null when the font is null or unreadable.
HFONT CreateRescaledFont(HFONT font, int oldDpi, int newDpi);

// The places of a window's child windows as laid out at one scale (by the
// dialog manager, from a template), applied again at any other: each child's
// rectangle in the parent's client coordinates, in proportion. Every scale is
// reached from the recorded one, so moves back and forth never drift.
class ChildLayout {
public:
    // Records the children's rectangles as they are now, at that scale.
    void Record(HWND parent, int dpi);
    bool Recorded() const { return parent_ != nullptr; }
    int RecordedDpi() const { return dpi_; }
    // Moves and sizes each recorded child that still exists for the scale.
    void Apply(int dpi) const;

private:
    struct Place {
        HWND child;
        RECT rect;
    };
    HWND parent_ = nullptr;
    int dpi_ = kDesignDpi;
    std::vector<Place> places_;
};

// Gives every child window of parent the font, without repainting each one.
void SetFontOfChildren(HWND parent, HFONT font);

// Leaves the dialog's layout at a new scale to its own code: Windows 10 1703
// and later would otherwise rescale a per-monitor dialog's controls and fonts
// on WM_DPICHANGED themselves, on top of ours. Nothing on systems without it.
void KeepDialogScalingOurs(HWND dialog);

// Sent to a control that draws pixel sizes of its own (wParam: the new dots
// per inch) when its window moved to a monitor of another scale: the system
// tells only the top-level window the new scale, and Windows before 10 none.
inline constexpr UINT kScaleChangedMessage = WM_USER + 0x210;

// Sends kScaleChangedMessage to every child window of parent.
void TellChildrenTheScale(HWND parent, int dpi);

}  // namespace win
