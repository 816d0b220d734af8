#include "controls/rich_label.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "win/control.h"
#include "win/screen_scale.h"

namespace controls {

namespace {

// Part of a style declaration that names a COLORREF: the style reader takes
// "0x" and six hexadecimal digits back as the same COLORREF.
std::string ColourDeclaration(COLORREF colour) {
    // Colours print in COLORREF order, blue first: RGB(0, 0, 255) becomes color:0xFF0000.
    char text[24];
    std::snprintf(text, sizeof text, "color:0x%06lX", static_cast<unsigned long>(colour));
    return text;
}

std::string LinkDeclarations(COLORREF colour, bool underlined) {
    return ColourDeclaration(colour) + "; text-decoration:" + (underlined ? "underline" : "none");
}

}  // namespace

RichLabel::RichLabel() {
    // No window is bound yet, so the Redraw inside these setters returns at once.
    SetDefaultTextColor(GetSysColor(COLOR_WINDOWTEXT));
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    SetFillStyle(richtext::kFillSolid, 5);
    SetMargins(0, 0);
    SetAlignment(kAlignFromStyle);
    SetLinkStyles(RGB(0, 0, 255), false, RGB(0, 0, 255), true);
}

// Unbinds first, so that no message can reach the label while its members go.
RichLabel::~RichLabel() { Detach(); }

bool RichLabel::Attach(HWND window) {
    if (window == nullptr || Handle() != nullptr) return false;
    // Read through the static's own procedure: once subclassed, the window
    // text is the label's markup.
    const std::string templateText = win::WindowText(window);
    if (!SubclassedControl::Attach(window)) return false;
    DropBackground();
    TakeWindowScale();

    // A static without the notify style lets the pointer through to its parent.
    const LONG_PTR style =
        (GetWindowLongPtrA(window, GWL_STYLE) & ~LONG_PTR(WS_HSCROLL | WS_VSCROLL)) | SS_NOTIFY;
    SetWindowLongPtrA(window, GWL_STYLE, style);
    // The scroll bars leave the screen only when the frame is computed anew.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    enabled_ = (style & WS_DISABLED) == 0;
    renderer_.SetEnabled(enabled_);
    renderer_.SetHoverNotify(window, kHoverChangedMessage, 0);

    HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
    if (font == nullptr) font = GetStockObject(ANSI_VAR_FONT);
    SetLabelFont(static_cast<HFONT>(font));
    SetText(templateText);
    return true;
}

void RichLabel::SetText(std::string_view markup) {
    text_.assign(markup);
    Redraw();
}

void RichLabel::SetBackgroundColor(COLORREF colour) { SetBackgroundColors(colour, colour, colour); }

void RichLabel::SetBackgroundColors(COLORREF colour1, COLORREF colour2, COLORREF colour3) {
    DropBackground();
    backgroundColors_[0] = colour1;
    backgroundColors_[1] = colour2;
    backgroundColors_[2] = colour3;
    Redraw();
}

void RichLabel::SetFillStyle(int style, BYTE parameter) {
    DropBackground();
    fillStyle_ = style;
    fillParameter_ = parameter;
    Redraw();
}

void RichLabel::SetDefaultTextColor(COLORREF colour) {
    // The cached background stays: PaintedMarkup puts this colour into the markup, not into the
    // fill.
    textColor_ = colour;
    Redraw();
}

void RichLabel::SetMargins(int horizontal, int vertical) {
    horizontalMargin_ = horizontal;
    verticalMargin_ = vertical;
    Redraw();
}

void RichLabel::SetAlignment(int flags) {
    alignment_ = flags;
    Redraw();
}

void RichLabel::SetLinkStyles(COLORREF linkColour, bool linkUnderlined, COLORREF hoverColour,
                              bool hoverUnderlined) {
    renderer_.SetStyleRule("a:link", LinkDeclarations(linkColour, linkUnderlined));
    renderer_.SetStyleRule("a:hover", LinkDeclarations(hoverColour, hoverUnderlined));
}

// Turns the font into the renderer's body rule. A null font, or one GetObjectA cannot read, is
// still stored for WM_GETFONT but leaves the earlier rule in force and repaints nothing.
void RichLabel::SetLabelFont(HFONT font) {
    font_ = font;
    if (font == nullptr) return;
    LOGFONTA description{};
    if (GetObjectA(font, sizeof description, &description) == 0) return;
    description.lfFaceName[LF_FACESIZE - 1] = '\0';
    // The height goes in as stored, sign and all; the style reader drops the sign.
    char size[48];
    std::snprintf(size, sizeof size, "font-size:%ldpt; ", static_cast<long>(description.lfHeight));
    char weight[32];
    std::snprintf(weight, sizeof weight, "; font-weight:%ld",
                  static_cast<long>(description.lfWeight));
    // An upright Arial of height -13 and weight 400 with black window text gives font-size:-13pt;
    // color:0x000000; font-family:Arial; font-weight:400.
    std::string declarations = size + ColourDeclaration(GetSysColor(COLOR_WINDOWTEXT)) +
                               "; font-family:" + description.lfFaceName + weight;
    if (description.lfItalic) declarations += "; font-style:italic";
    renderer_.SetStyleRule("body", declarations);
    Redraw();
}

void RichLabel::SetMessageTarget(HWND window, UINT message, LPARAM lParam) {
    renderer_.SetMessageTarget(window, message, lParam);
}

void RichLabel::Redraw() {
    HWND window = Handle();
    if (window == nullptr || !IsWindow(window)) return;
    // RDW_UPDATENOW sends WM_PAINT before the call returns, so several setters in a row on an
    // attached label paint several times.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

LRESULT RichLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_ERASEBKGND:
            return TRUE;
        case win::kScaleChangedMessage:
            SetDpi(static_cast<int>(wParam));
            return 0;
        case WM_SETCURSOR:
            if (enabled_ && renderer_.MouseMove(PointerInClient())) return TRUE;
            break;
        case WM_LBUTTONDOWN:
            OnLeftButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            break;
        case WM_MOUSEMOVE:
            TrackMouseLeave();
            break;
        case WM_MOUSELEAVE:
            // The pointer is outside now, so this ends any hover.
            renderer_.MouseMove(PointerInClient());
            return 0;
        case WM_ENABLE: {
            const LRESULT result = CallOriginal(message, wParam, lParam);
            enabled_ = wParam != 0;
            renderer_.SetEnabled(enabled_);
            Redraw();
            return result;
        }
        case WM_SIZE: {
            const LRESULT result = CallOriginal(message, wParam, lParam);
            DropBackground();
            Redraw();
            return result;
        }
        case WM_SETTEXT:
            // Not passed on: the text the system keeps stays the template's.
            SetText(lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
            return TRUE;
        case WM_GETTEXT:
            return OnGetText(wParam, reinterpret_cast<char*>(lParam));
        case WM_GETTEXTLENGTH:
            // Must agree with WM_GETTEXT, or GetWindowText callers would cut the markup.
            return static_cast<LRESULT>(text_.size());
        case WM_SETFONT:
            SetLabelFont(reinterpret_cast<HFONT>(wParam));
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case kHoverChangedMessage:
            PaintLabel(nullptr);
            return 1;
        case WM_GETOBJECT: {
            const LRESULT answer = OnGetObject(wParam, lParam);
            if (answer != 0) return answer;
            break;
        }
    }
    return CallOriginal(message, wParam, lParam);
}

void RichLabel::OnLeftButtonDown(POINT point) {
    // PtInRect leaves out the right and bottom edges, and before the first paint the rectangle is
    // empty, so no click gets through.
    if (enabled_ && PtInRect(&textRect_, point)) renderer_.Click(point);
}

// The system drops a leave request once WM_MOUSELEAVE is sent, so WindowProc asks again at every
// mouse move.
void RichLabel::TrackMouseLeave() {
    TRACKMOUSEEVENT request{};
    request.cbSize = sizeof request;
    request.dwFlags = TME_LEAVE;
    request.hwndTrack = Handle();
    request.dwHoverTime = HOVER_DEFAULT;
    TrackMouseEvent(&request);
}

LRESULT RichLabel::OnGetText(WPARAM bufferSize, char* buffer) const {
    if (buffer == nullptr || bufferSize == 0) return 0;
    // One byte is kept for the terminator: ten bytes of markup and a buffer of five copy four
    // bytes, write the zero at index 4 and return 4.
    const std::size_t count = std::min<std::size_t>(text_.size(), bufferSize - 1);
    std::memcpy(buffer, text_.data(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

POINT RichLabel::PointerInClient() const {
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(Handle(), &point);
    return point;
}

}  // namespace controls
