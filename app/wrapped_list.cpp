#include "app/wrapped_list.h"

#include <algorithm>

#include "win/device_contexts.h"
#include "win/list_box.h"
#include "win/screen_scale.h"

namespace app {

namespace {

// At 96 dots per inch.
constexpr int kSideMargin = 3;
constexpr int kEndMargin = 2;
constexpr int kHangingIndent = 10;
// A list box keeps an item's height in a byte.
constexpr int kMostItemHeight = 255;

// The text cut after each of the separators; the pieces joined give it back.
// Code page 949 never has a space or a comma inside a double-byte character.
std::vector<std::string> PiecesAfter(const std::string& text,
                                     std::initializer_list<const char*> separators) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        for (const char* separator : separators) {
            if (text.compare(at, std::char_traits<char>::length(separator), separator) == 0) {
                std::size_t end = at + std::char_traits<char>::length(separator);
                pieces.push_back(text.substr(start, end - start));
                start = end;
                at = end - 1;
                break;
            }
        }
    }
    if (start < text.size()) pieces.push_back(text.substr(start));
    return pieces;
}

// A row's width on screen: its trailing spaces take no room.
int RowWidth(HDC dc, const std::string& row) {
    std::size_t end = row.find_last_not_of(' ');
    if (end == std::string::npos) return 0;
    SIZE size{};
    GetTextExtentPoint32A(dc, row.c_str(), static_cast<int>(end + 1), &size);
    return size.cx;
}

int RowHeight(HDC dc) {
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    return metrics.tmHeight;
}

}  // namespace

int WrappedList::Count() const { return static_cast<int>(Send(LB_GETCOUNT)); }

int WrappedList::AddLine(const std::string& text) {
    auto index = static_cast<int>(Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    if (index < 0) return index;
    // Set here rather than when the list asks (WM_MEASUREITEM), which would
    // need the text before the list has it.
    Send(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), MAKELPARAM(ItemHeightFor(text), 0));
    return index;
}

void WrappedList::ResetContent() { Send(LB_RESETCONTENT); }

void WrappedList::WrapAgain() {
    const int count = Count();
    for (int index = 0; index < count; ++index) {
        Send(LB_SETITEMHEIGHT, static_cast<WPARAM>(index),
             MAKELPARAM(ItemHeightFor(ItemText(index)), 0));
    }
    InvalidateRect(Handle(), nullptr, TRUE);
}

std::string WrappedList::ItemText(int index) const { return win::ListBoxItemText(Handle(), index); }

WrappedList::Spacing WrappedList::SpacingAt(int dpi) {
    return Spacing{win::ScaleToDpi(kSideMargin, dpi), win::ScaleToDpi(kEndMargin, dpi),
                   win::ScaleToDpi(kHangingIndent, dpi)};
}

WrappedList::Spacing WrappedList::CurrentSpacing() const {
    return SpacingAt(dpi_ > 0 ? dpi_ : win::WindowDpi(Handle()));
}

RECT WrappedList::TextArea(const RECT& itemRect, const Spacing& spacing) {
    return RECT{itemRect.left + spacing.side, itemRect.top + spacing.end,
                itemRect.right - spacing.side, itemRect.bottom - spacing.end};
}

std::vector<std::string> WrappedList::Rows(HDC dc, const std::string& line, int width,
                                           int hangingIndent) {
    std::vector<std::string> rows;
    std::string row;
    auto fits = [&](const std::string& candidate) {
        int indent = rows.empty() ? 0 : hangingIndent;
        return RowWidth(dc, candidate) + indent <= width;
    };
    auto add = [&](const std::string& piece) {
        if (row.empty() || fits(row + piece)) {
            row += piece;
            return;
        }
        rows.push_back(row);
        row = piece;
    };
    for (const std::string& piece : PiecesAfter(line, {": ", ", "})) {
        if (fits(row + piece)) {
            row += piece;
            continue;
        }
        // A piece that fits a row of its own (one after the first, indented)
        // goes there whole, so that what a separator holds together stays
        // together.
        if (!row.empty() && RowWidth(dc, piece) + hangingIndent <= width) {
            rows.push_back(row);
            row = piece;
            continue;
        }
        // Too wide for any row: it is broken anyway, word by word from where
        // the row stands.
        for (const std::string& word : PiecesAfter(piece, {" "})) add(word);
    }
    if (!row.empty() || rows.empty()) rows.push_back(row);
    return rows;
}

int WrappedList::ItemHeightFor(const std::string& text) const {
    RECT client{};
    GetClientRect(Handle(), &client);
    const Spacing spacing = CurrentSpacing();
    RECT area = TextArea(client, spacing);
    win::WindowDc dc(Handle());
    if (dc.Get() == nullptr) return static_cast<int>(Send(LB_GETITEMHEIGHT, 0));
    win::SelectionScope font(dc.Get(), reinterpret_cast<HGDIOBJ>(Send(WM_GETFONT)));
    auto rows = static_cast<int>(
        Rows(dc.Get(), text, area.right - area.left, spacing.hangingIndent).size());
    return std::clamp(rows * RowHeight(dc.Get()) + 2 * spacing.end, 1, kMostItemHeight);
}

LRESULT WrappedList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == win::ReflectedMessage(WM_DRAWITEM)) {
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    if (message == win::kScaleChangedMessage) {
        // The items are measured again by their page (WrapAgain), once it
        // has given the list its place at the new scale.
        dpi_ = static_cast<int>(wParam);
        return 0;
    }
    return CallOriginal(message, wParam, lParam);
}

void WrappedList::DrawItem(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    RECT area = item.rcItem;
    // The list box has set the colours its parent chose for it
    // (WM_CTLCOLORLISTBOX) and selected its font. Nothing is ever selected:
    // the list only reads.
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
    if (item.itemID == static_cast<UINT>(-1)) return;
    const Spacing spacing = CurrentSpacing();
    RECT textArea = TextArea(area, spacing);
    int rowHeight = RowHeight(dc);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    std::vector<std::string> rows = Rows(dc, ItemText(static_cast<int>(item.itemID)),
                                         textArea.right - textArea.left, spacing.hangingIndent);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        RECT rowArea = textArea;
        rowArea.left += index == 0 ? 0 : spacing.hangingIndent;
        rowArea.top += static_cast<int>(index) * rowHeight;
        rowArea.bottom = rowArea.top + rowHeight;
        DrawTextA(dc, rows[index].c_str(), static_cast<int>(rows[index].size()), &rowArea,
                  DT_SINGLELINE | DT_NOPREFIX);
    }
    SetBkMode(dc, oldMode);
    // Keyboard users scroll the list item by item: show where they are.
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &area);
}

}  // namespace app
