/*
 * Prepares two markup labels that lie over a header picture and supplies their colours. Exchange
 * has to bind the labels before SetUp, which works on their window handles.
 */
#include "app/header_labels.h"

#include "resources/resource_ids.h"
#include "win/data_exchange.h"

namespace app {

void HeaderLabels::Exchange(win::DataExchange& exchange) {
    exchange.Attach(IDC_SUBTITLE, subtitle_);
    exchange.Attach(IDC_TITLE, title_);
}

void HeaderLabels::SetUp(HWND page, const char* titleMarkup, const char* subtitleMarkup) {
    title_.SetText(titleMarkup);
    subtitle_.SetText(subtitleMarkup);
    constexpr COLORREF kWhite = RGB(255, 255, 255);
    title_.SetBackgroundColor(kWhite);
    subtitle_.SetBackgroundColor(kWhite);
    HWND picture = GetDlgItem(page, IDC_HEADER_PICTURE);
    constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    // Both labels are inserted directly after the picture, so the second call leaves the order
    // picture, subtitle, title.
    SetWindowPos(title_.Handle(), picture, 0, 0, 0, 0, kKeepPlace);
    SetWindowPos(subtitle_.Handle(), picture, 0, 0, 0, 0, kKeepPlace);
}

HBRUSH HeaderLabels::ControlColours(HWND page, HDC dc, HWND control, int kind) const {
    // Rebuilds the message number from kind: 6 gives WM_CTLCOLORSTATIC. The default handler sets
    // the standard colours in the device context, so it must run before the label colours are set.
    auto brush = reinterpret_cast<HBRUSH>(DefWindowProcA(page, WM_CTLCOLORMSGBOX + kind,
                                                         reinterpret_cast<WPARAM>(dc),
                                                         reinterpret_cast<LPARAM>(control)));
    if (control != nullptr && (control == title_.Handle() || control == subtitle_.Handle())) {
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
    }
    return brush;
}

}  // namespace app
