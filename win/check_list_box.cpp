#include "win/check_list_box.h"

#include <algorithm>

#include "win/check_list_accessible.h"
#include "win/device_contexts.h"
#include "win/list_box.h"
#include "win/screen_scale.h"

namespace win {

namespace {

// The platform's check box picture is 13 pixels square at 96 dots per inch;
// the text starts a small gap after it. Each scales with the list's DPI.
constexpr int kBoxSize = 13;
constexpr int kBoxLeft = 2;
constexpr int kTextGap = 4;
// Above and below the taller of the box and the text, together.
constexpr int kItemMargin = 2;

LPARAM TextParameter(const char* text) { return reinterpret_cast<LPARAM>(text); }

}  // namespace

bool CheckListBox::Attach(HWND window) {
    if (!SubclassedControl::Attach(window)) return false;
    dpi_ = WindowDpi(window);
    // The list box measured its items while it was being made, before it was ours.
    UpdateItemHeight();
    return true;
}

bool CheckListBox::SetCheckStyle(UINT style) {
    if (style != BS_AUTOCHECKBOX && style != BS_CHECKBOX) return false;
    style_ = style;
    return true;
}

// Send answers 0 when no window is bound, so an unbound list counts no items and the range checks
// in SetCheck and UserToggle turn every index away.
int CheckListBox::Count() const { return static_cast<int>(Send(LB_GETCOUNT)); }

int CheckListBox::AddString(const char* text) {
    return static_cast<int>(Send(LB_ADDSTRING, 0, TextParameter(text)));
}

void CheckListBox::ResetContent() { Send(LB_RESETCONTENT); }

int CheckListBox::Caret() const {
    int count = Count();
    return count > 0 ? std::clamp(caret_, 0, count - 1) : -1;
}

bool CheckListBox::MoveCaret(int index) {
    if (index < 0 || index >= Count()) return false;
    int old = Caret();
    caret_ = index;
    if (old != index) {
        RepaintItem(old);
        RepaintItem(index);
        if (GetFocus() == Handle()) {
            NotifyWinEvent(EVENT_OBJECT_FOCUS, Handle(), OBJID_CLIENT, index + 1);
        }
    }
    ScrollIntoView(index);
    return true;
}

void CheckListBox::ScrollIntoView(int index) {
    RECT client{};
    GetClientRect(Handle(), &client);
    int itemHeight = std::max(1, static_cast<int>(Send(LB_GETITEMHEIGHT)));
    int visible = std::max(1, static_cast<int>(client.bottom - client.top) / itemHeight);
    int top = static_cast<int>(Send(LB_GETTOPINDEX));
    if (index < top) {
        Send(LB_SETTOPINDEX, static_cast<WPARAM>(index));
    } else if (index >= top + visible) {
        Send(LB_SETTOPINDEX, static_cast<WPARAM>(index - visible + 1));
    }
}

std::string CheckListBox::ItemText(int index) const { return ListBoxItemText(Handle(), index); }

int CheckListBox::Check(int index) const {
    LRESULT data = Send(LB_GETITEMDATA, static_cast<WPARAM>(index));
    // LB_ERR is -1, not 0, so without its own test an index out of range would read as checked.
    return data != LB_ERR && data != 0 ? BST_CHECKED : BST_UNCHECKED;
}

void CheckListBox::SetCheck(int index, int state) {
    if (index < 0 || index >= Count()) return;
    int before = Check(index);
    Send(LB_SETITEMDATA, static_cast<WPARAM>(index), state != BST_UNCHECKED ? 1 : 0);
    RepaintItem(index);
    if (Check(index) != before) {
        NotifyWinEvent(EVENT_OBJECT_STATECHANGE, Handle(), OBJID_CLIENT, index + 1);
    }
}

int CheckListBox::CheckedCount() const {
    int checked = 0;
    for (int index = 0, count = Count(); index < count; ++index) {
        if (Check(index) == BST_CHECKED) ++checked;
    }
    return checked;
}

RECT CheckListBox::CheckBoxRect(int index) const {
    RECT itemRect{};
    if (Send(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&itemRect)) ==
        LB_ERR) {
        return RECT{};
    }
    return BoxWithin(itemRect);
}

RECT CheckListBox::BoxWithin(const RECT& itemRect) const {
    const int size = Scaled(kBoxSize);
    int top = itemRect.top + (itemRect.bottom - itemRect.top - size) / 2;
    int left = itemRect.left + Scaled(kBoxLeft);
    return RECT{left, top, left + size, top + size};
}

int CheckListBox::Scaled(int pixels) const { return ScaleToDpi(pixels, dpi_); }

void CheckListBox::SetDpi(int dpi) {
    if (dpi <= 0 || dpi == dpi_) return;
    dpi_ = dpi;
    UpdateItemHeight();
    InvalidateRect(Handle(), nullptr, TRUE);
}

void CheckListBox::UpdateItemHeight() {
    TEXTMETRICA metrics{};
    {
        WindowDc dc(Handle());
        if (dc.Get() == nullptr) return;
        SelectionScope selected(dc.Get(), reinterpret_cast<HFONT>(Send(WM_GETFONT)));
        GetTextMetricsA(dc.Get(), &metrics);
    }
    int height = std::max<int>(metrics.tmHeight, Scaled(kBoxSize)) + Scaled(kItemMargin);
    Send(LB_SETITEMHEIGHT, 0, MAKELPARAM(height, 0));
}

int CheckListBox::ItemUnder(POINT point) const {
    LRESULT found = Send(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    // The high word says the point lies outside every item.
    if (HIWORD(found) != 0) return -1;
    int index = LOWORD(found);
    // In an empty list no index is below the count, so the result is -1 there too.
    return index < Count() ? index : -1;
}

void CheckListBox::RepaintItem(int index) {
    RECT itemRect{};
    if (Send(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&itemRect)) !=
        LB_ERR) {
        InvalidateRect(Handle(), &itemRect, TRUE);
    }
}

void CheckListBox::UserToggle(int index) {
    if (index < 0 || index >= Count()) return;
    if (style_ == BS_AUTOCHECKBOX) {
        // SetCheck also repaints the item. Under BS_CHECKBOX this step is skipped, but the parent
        // is still told below.
        SetCheck(index, Check(index) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    }
    HWND window = Handle();
    // Sent after the change, so a parent that calls Check from its handler reads the new state.
    SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), CLBN_CHKCHANGE),
                 reinterpret_cast<LPARAM>(window));
}

void CheckListBox::OnClick(LPARAM position, bool doubleClick) {
    POINT point{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    int index = ItemUnder(point);
    if (index < 0) return;
    // The list keeps no selection: the item clicked gets the caret, so
    // that the space bar and the arrow keys go on from there.
    MoveCaret(index);
    RECT box = CheckBoxRect(index);
    // The box, with a pixel of slack round it, or anywhere on the item when double clicked.
    bool onBox = point.x >= box.left - 1 && point.x < box.right + 1 && point.y >= box.top - 1 &&
                 point.y < box.bottom + 1;
    if (onBox || doubleClick) UserToggle(index);
}

bool CheckListBox::OnCaretKey(WPARAM key) {
    int count = Count();
    if (count <= 0) return false;
    int caret = Caret();
    RECT client{};
    GetClientRect(Handle(), &client);
    int itemHeight = std::max(1, static_cast<int>(Send(LB_GETITEMHEIGHT)));
    int page = std::max(1, static_cast<int>(client.bottom - client.top) / itemHeight - 1);
    int target = caret;
    switch (key) {
        case VK_UP:
            target = caret - 1;
            break;
        case VK_DOWN:
            target = caret + 1;
            break;
        case VK_PRIOR:
            target = caret - page;
            break;
        case VK_NEXT:
            target = caret + page;
            break;
        case VK_HOME:
            target = 0;
            break;
        case VK_END:
            target = count - 1;
            break;
        default:
            return false;
    }
    MoveCaret(std::clamp(target, 0, count - 1));
    return true;
}

LRESULT CheckListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case ReflectedMessage(WM_DRAWITEM):
            DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case ReflectedMessage(WM_MEASUREITEM): {
            auto& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            measure.itemHeight =
                std::max<UINT>(measure.itemHeight, Scaled(kBoxSize) + Scaled(kItemMargin));
            return TRUE;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            LRESULT result = CallOriginal(message, wParam, lParam);
            OnClick(lParam, message == WM_LBUTTONDBLCLK);
            return result;
        }
        case WM_KEYDOWN:
            if (wParam == VK_SPACE) {
                UserToggle(Caret());
                return 0;
            }
            if (OnCaretKey(wParam)) return 0;
            break;
        case WM_CHAR:
            // The space bar toggles; it is no start of a search for an item's text.
            if (wParam == ' ') return 0;
            break;
        // A list box without selection keeps its own caret still (and refuses
        // to set it); this list's caret is its own.
        case LB_GETCARETINDEX:
            return Count() > 0 ? Caret() : 0;
        case LB_SETCARETINDEX:
            return MoveCaret(static_cast<int>(wParam)) ? LB_OKAY : LB_ERR;
        case LB_RESETCONTENT:
            caret_ = 0;
            break;
        case kToggleItemMessage:
            UserToggle(static_cast<int>(wParam));
            return 0;
        case kScaleChangedMessage:
            SetDpi(static_cast<int>(wParam));
            return 0;
        case WM_GETOBJECT: {
            LRESULT answer =
                AnswerClientObject(Handle(), wParam, lParam, [](HWND list, IAccessible* standard) {
                    return new CheckListAccessible(list, standard);
                });
            if (answer != 0) return answer;
            break;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            LRESULT result = CallOriginal(message, wParam, lParam);
            RepaintItem(Caret());
            // The reader follows the caret's item, not only the list.
            if (message == WM_SETFOCUS && Caret() >= 0) {
                NotifyWinEvent(EVENT_OBJECT_FOCUS, Handle(), OBJID_CLIENT, Caret() + 1);
            }
            return result;
        }
        case WM_SETFONT: {
            LRESULT result = CallOriginal(message, wParam, lParam);
            UpdateItemHeight();
            return result;
        }
        case WM_ENABLE: {
            LRESULT result = CallOriginal(message, wParam, lParam);
            InvalidateRect(Handle(), nullptr, TRUE);
            return result;
        }
    }
    return CallOriginal(message, wParam, lParam);
}

void CheckListBox::DrawItem(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    RECT area = item.rcItem;
    // An empty list still shows where the focus is.
    if (item.itemID == static_cast<UINT>(-1)) {
        if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &area);
        return;
    }
    int index = static_cast<int>(item.itemID);
    bool enabled = IsWindowEnabled(Handle()) && !(item.itemState & ODS_DISABLED);
    // A list without selection may still report its last clicked item as selected.
    bool selectable = !(GetWindowLongA(Handle(), GWL_STYLE) & LBS_NOSEL);
    bool selected = selectable && (item.itemState & ODS_SELECTED) != 0;

    // The list box has set the colours its parent chose for it (WM_CTLCOLORLISTBOX).
    COLORREF background = selected ? GetSysColor(COLOR_HIGHLIGHT) : GetBkColor(dc);
    COLORREF text = !enabled   ? GetSysColor(COLOR_GRAYTEXT)
                    : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                               : GetTextColor(dc);
    COLORREF oldBackground = SetBkColor(dc, background);
    COLORREF oldText = SetTextColor(dc, text);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);

    RECT box = BoxWithin(area);
    UINT boxState = DFCS_BUTTONCHECK;
    if (Check(index) == BST_CHECKED) boxState |= DFCS_CHECKED;
    if (!enabled) boxState |= DFCS_INACTIVE;
    DrawFrameControl(dc, &box, DFC_BUTTON, boxState);

    RECT textArea = area;
    textArea.left = box.right + Scaled(kTextGap);
    std::string label = ItemText(index);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &textArea,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SetBkMode(dc, oldMode);

    if (enabled && index == Caret() && GetFocus() == Handle()) {
        RECT focus = area;
        focus.left = box.right + Scaled(kTextGap) / 2;
        DrawFocusRect(dc, &focus);
    }
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBackground);
}

}  // namespace win
