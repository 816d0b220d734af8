#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "controls/label_placement.h"
#include "richtext/renderer/markup_renderer.h"
#include "win/subclassed_control.h"
#include "win/unique_handle.h"

namespace controls {

// The renderer sends this to its label when the link under the pointer
// changes (wParam: the new link index, -2 for none); the label answers 1.
inline constexpr UINT kHoverChangedMessage = 0x8064;

// SetDefaultTextColor's value for "no colour of the label's own": the markup's
// own colours and the body rule decide.
inline constexpr COLORREF kNoTextColor = CLR_NONE;

// A static control that shows markup in place of plain text.
//
// It attaches to an existing static (a dialog item) and owns a renderer: the
// window text (WM_SETTEXT) is the markup, WM_SETFONT gives the body font, and
// every paint measures the markup and composes it over a cached background off
// screen, then copies the result to the window in one block transfer, so that
// the label never flickers. Links show the hand cursor, take the "a:hover"
// style while the pointer is over them and open when clicked. A disabled label
// draws its markup embossed. WM_GETTEXT answers the markup; the accessible
// name is the readable text (ReadableText).
//
// The setters work without a window too; they only store their values then.
class RichLabel : public win::SubclassedControl {
public:
    RichLabel();
    ~RichLabel() override;

    // Subclasses the static: it gets the notify style (so that it receives
    // the pointer) and loses its scroll bars, the default GUI font and its
    // current window text as markup.
    bool Attach(HWND window) override;

    void SetText(std::string_view markup);
    // The scale the markup's pixel sizes are drawn at: the window's when
    // attached; a move to a monitor of another scale gives the new one
    // (win::kScaleChangedMessage does the same).
    void SetDpi(int dpi);
    void SetBackgroundColor(COLORREF colour);
    // Colours 1 to 3 of the fill (Bitmap effects' FillBackground); style 0,
    // the default, fills solid with colour 1.
    void SetBackgroundColors(COLORREF colour1, COLORREF colour2, COLORREF colour3);
    void SetFillStyle(int style, BYTE parameter);
    // The colour the whole markup starts in, or kNoTextColor.
    void SetDefaultTextColor(COLORREF colour);
    void SetMargins(int horizontal, int vertical);
    // LabelAlignment flags, one horizontal and one vertical.
    void SetAlignment(int flags);
    // The "a:link" and "a:hover" rules; takes effect at the next paint.
    void SetLinkStyles(COLORREF linkColour, bool linkUnderlined, COLORREF hoverColour,
                       bool hoverUnderlined);
    // The body font (family, size, weight and slant); the label does not own it.
    void SetLabelFont(HFONT font);
    // Where "msg" links of the markup are sent when clicked: wParam points to
    // the link's text during the call.
    void SetMessageTarget(HWND window, UINT message, LPARAM lParam);

    // Repaints the whole label at once, when it has a window.
    void Redraw();
    // Composes background and markup at the last paint's place and copies them
    // to the device context, or to the window's own when there is none.
    void PaintLabel(HDC dc = nullptr);

    HFONT Font() const { return font_; }
    // Where the last paint put the markup, in client coordinates: clicks count
    // only inside it.
    const RECT& TextRect() const { return textRect_; }
    const SIZE& MeasuredSize() const { return measuredSize_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnPaint();
    void OnLeftButtonDown(POINT point);
    void TrackMouseLeave();
    LRESULT OnGetText(WPARAM bufferSize, char* buffer) const;
    // The renderer draws for the window's own scale (rich_label_scale.cpp).
    void TakeWindowScale();
    // A screen reader hears the text as painted, without the markup's tags
    // (rich_label_reading.cpp); 0 leaves the question to the static.
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam) const;
    void DropBackground();
    // The cached background for this client size, made now when there is none.
    HBITMAP Background(HDC compatibleWith, const RECT& client);
    // The markup as painted: the stored text in the default text colour.
    std::string PaintedMarkup() const;
    POINT PointerInClient() const;

    win::UniqueGdiObject background_;
    RECT textRect_{};
    SIZE measuredSize_{};
    int horizontalMargin_ = 0;
    int verticalMargin_ = 0;
    richtext::MarkupRenderer renderer_;
    int alignment_ = kAlignFromStyle;
    std::string text_;
    int enabled_ = 1;
    HFONT font_ = nullptr;
    COLORREF textColor_ = kNoTextColor;
    COLORREF backgroundColors_[3] = {};
    int fillStyle_ = 0;
    BYTE fillParameter_ = 5;
};

}  // namespace controls
