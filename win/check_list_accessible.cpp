#include "win/check_list_accessible.h"

#include "win/check_list_box.h"
#include "win/list_box.h"

namespace win {

namespace {

// The program's own words for checking an entry ("전체선택" checks them all).
constexpr char kCheckAction[] = "선택";
constexpr char kUncheckAction[] = "선택 해제";

}  // namespace

CheckListAccessible::CheckListAccessible(HWND list, IAccessible* standard)
    : DelegatingAccessible(list, standard) {}

int CheckListAccessible::Count() const {
    if (!IsWindow(Window())) return 0;
    LRESULT count = SendMessageA(Window(), LB_GETCOUNT, 0, 0);
    return count == LB_ERR ? 0 : static_cast<int>(count);
}

int CheckListAccessible::ItemOf(const VARIANT& child) const {
    long number = ChildOf(child);
    return number >= 1 && number <= Count() ? static_cast<int>(number - 1) : -1;
}

bool CheckListAccessible::Checked(int item) const {
    LRESULT data = SendMessageA(Window(), LB_GETITEMDATA, static_cast<WPARAM>(item), 0);
    return data != LB_ERR && data != 0;
}

HRESULT CheckListAccessible::get_accChildCount(long* count) {
    if (count == nullptr) return E_POINTER;
    *count = Count();
    return S_OK;
}

HRESULT CheckListAccessible::get_accChild(VARIANT child, IDispatch** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // The items are simple elements of the list, with no object of their own.
    if (ItemOf(child) >= 0) return S_FALSE;
    return DelegatingAccessible::get_accChild(child, object);
}

HRESULT CheckListAccessible::get_accName(VARIANT child, BSTR* name) {
    int item = ItemOf(child);
    if (item < 0) return DelegatingAccessible::get_accName(child, name);
    if (name == nullptr) return E_POINTER;
    return CodePageString(ListBoxItemText(Window(), item), name);
}

HRESULT CheckListAccessible::get_accValue(VARIANT child, BSTR* value) {
    if (ItemOf(child) < 0) return DelegatingAccessible::get_accValue(child, value);
    if (value == nullptr) return E_POINTER;
    // A check button has no value; its state says whether it is checked.
    *value = nullptr;
    return S_FALSE;
}

HRESULT CheckListAccessible::get_accRole(VARIANT child, VARIANT* role) {
    long number = ChildOf(child);
    if (number != CHILDID_SELF && ItemOf(child) < 0) {
        return DelegatingAccessible::get_accRole(child, role);
    }
    if (role == nullptr) return E_POINTER;
    // The standard object calls the list a client area.
    *role = NumberVariant(number == CHILDID_SELF ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_CHECKBUTTON);
    return S_OK;
}

HRESULT CheckListAccessible::get_accState(VARIANT child, VARIANT* state) {
    int item = ItemOf(child);
    if (item < 0) return DelegatingAccessible::get_accState(child, state);
    if (state == nullptr) return E_POINTER;
    long flags = STATE_SYSTEM_FOCUSABLE;
    if (Checked(item)) flags |= STATE_SYSTEM_CHECKED;
    if (!IsWindowEnabled(Window())) flags |= STATE_SYSTEM_UNAVAILABLE;
    if (GetFocus() == Window() &&
        SendMessageA(Window(), LB_GETCARETINDEX, 0, 0) == static_cast<LRESULT>(item)) {
        flags |= STATE_SYSTEM_FOCUSED;
    }
    RECT itemRect{};
    RECT client{};
    RECT visible{};
    GetClientRect(Window(), &client);
    if (SendMessageA(Window(), LB_GETITEMRECT, static_cast<WPARAM>(item),
                     reinterpret_cast<LPARAM>(&itemRect)) == LB_ERR ||
        !IntersectRect(&visible, &itemRect, &client)) {
        flags |= STATE_SYSTEM_OFFSCREEN;
    }
    *state = NumberVariant(flags);
    return S_OK;
}

HRESULT CheckListAccessible::get_accFocus(VARIANT* child) {
    if (child == nullptr) return E_POINTER;
    if (GetFocus() != Window()) return DelegatingAccessible::get_accFocus(child);
    LRESULT caret = SendMessageA(Window(), LB_GETCARETINDEX, 0, 0);
    *child =
        NumberVariant(caret >= 0 && caret < Count() ? static_cast<long>(caret) + 1 : CHILDID_SELF);
    return S_OK;
}

HRESULT CheckListAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    int item = ItemOf(child);
    if (item < 0) return DelegatingAccessible::get_accDefaultAction(child, action);
    if (action == nullptr) return E_POINTER;
    return CodePageString(Checked(item) ? kUncheckAction : kCheckAction, action);
}

HRESULT CheckListAccessible::accLocation(long* left, long* top, long* width, long* height,
                                         VARIANT child) {
    int item = ItemOf(child);
    if (item < 0) return DelegatingAccessible::accLocation(left, top, width, height, child);
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
        return E_POINTER;
    }
    RECT itemRect{};
    if (SendMessageA(Window(), LB_GETITEMRECT, static_cast<WPARAM>(item),
                     reinterpret_cast<LPARAM>(&itemRect)) == LB_ERR) {
        return E_FAIL;
    }
    MapWindowPoints(Window(), nullptr, reinterpret_cast<POINT*>(&itemRect), 2);
    *left = itemRect.left;
    *top = itemRect.top;
    *width = itemRect.right - itemRect.left;
    *height = itemRect.bottom - itemRect.top;
    return S_OK;
}

HRESULT CheckListAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (end == nullptr) return E_POINTER;
    long from = ChildOf(start);
    int count = Count();
    long to = 0;
    if (from == CHILDID_SELF && (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD)) {
        to = direction == NAVDIR_FIRSTCHILD ? 1 : count;
    } else if (ItemOf(start) >= 0 && (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN)) {
        to = from + 1;
    } else if (ItemOf(start) >= 0 && (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP)) {
        to = from - 1;
    } else {
        return DelegatingAccessible::accNavigate(direction, start, end);
    }
    if (to < 1 || to > count) {
        end->vt = VT_EMPTY;
        return S_FALSE;
    }
    *end = NumberVariant(to);
    return S_OK;
}

HRESULT CheckListAccessible::accHitTest(long x, long y, VARIANT* child) {
    if (child == nullptr) return E_POINTER;
    POINT point{x, y};
    RECT client{};
    GetClientRect(Window(), &client);
    ScreenToClient(Window(), &point);
    if (!PtInRect(&client, point)) return DelegatingAccessible::accHitTest(x, y, child);
    LRESULT found = SendMessageA(Window(), LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    // The high word says the point lies outside every item.
    bool onItem = HIWORD(found) == 0 && static_cast<int>(LOWORD(found)) < Count();
    *child = NumberVariant(onItem ? static_cast<long>(LOWORD(found)) + 1 : CHILDID_SELF);
    return S_OK;
}

HRESULT CheckListAccessible::accDoDefaultAction(VARIANT child) {
    int item = ItemOf(child);
    if (item < 0) return DelegatingAccessible::accDoDefaultAction(child);
    if (!IsWindowEnabled(Window())) return E_FAIL;
    SendMessageA(Window(), kToggleItemMessage, static_cast<WPARAM>(item), 0);
    return S_OK;
}

}  // namespace win
