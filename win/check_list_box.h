#pragma once

#include <windows.h>

#include <string>

#include "win/subclassed_control.h"

namespace win {

// The notification code a check list box sends its parent (WM_COMMAND, the
// control's ID and this code in wParam, its window in lParam) when the user has
// changed an item's check.
inline constexpr WORD CLBN_CHKCHANGE = 40;

// Sent to a check list box: toggles the check of the item wParam as the user's
// click on its box does (the accessibility object's default action).
inline constexpr UINT kToggleItemMessage = WM_USER + 0x201;

// A list box whose items each carry a two-state check box at their left, drawn
// by this object: the list box must be owner-drawn with fixed-height items and
// keep its strings (LBS_OWNERDRAWFIXED | LBS_HASSTRINGS). Its dialog reflects
// WM_DRAWITEM and WM_MEASUREITEM to it (win::Dialog does).
//
// An item's check is its item data (0 or 1), so items added by anyone with
// LB_ADDSTRING start unchecked. With the automatic style a click on an item's
// box, a double click on the item, or the space bar on the item with the caret
// toggles the check, repaints the item and sends CLBN_CHKCHANGE; SetCheck
// changes it silently. The arrow keys, Page Up and Down, Home and End move the
// caret, which the focus rectangle shows while the list has the focus. A
// screen reader hears each item as a check button (CheckListAccessible), and
// every change of a check, by the user or by SetCheck, raises the state-change
// event for it. A disabled list draws its boxes and texts greyed.
class CheckListBox : public SubclassedControl {
public:
    // Binds to the list box and sizes its items for the box and the font.
    bool Attach(HWND window) override;

    // BS_AUTOCHECKBOX (the user toggles the checks; the default) or BS_CHECKBOX
    // (only SetCheck changes them; the user's clicks still notify the parent).
    // False for any other style, which is left as it was.
    bool SetCheckStyle(UINT style);

    int Count() const;
    // The new item's index, or LB_ERR.
    int AddString(const char* text);
    void ResetContent();
    // Empty for an index out of range.
    std::string ItemText(int index) const;

    // BST_CHECKED or BST_UNCHECKED; BST_UNCHECKED for an index out of range.
    int Check(int index) const;
    // Any state other than BST_UNCHECKED checks the item. No notification.
    void SetCheck(int index, int state);
    int CheckedCount() const;

    // The item with the caret (the one the space bar toggles), -1 for an empty
    // list. LB_GETCARETINDEX answers it too, and LB_SETCARETINDEX moves it.
    int Caret() const;
    // Moves the caret and scrolls its item into view; false for an index out of range.
    bool MoveCaret(int index);

    // The scale the boxes, their gaps and the item height are drawn at: the
    // window's when attached; a move to a monitor of another scale gives the
    // new one (kScaleChangedMessage does the same).
    int Dpi() const { return dpi_; }
    void SetDpi(int dpi);

    // The rectangle of an item's check box in the list's client coordinates;
    // empty for an index out of range.
    RECT CheckBoxRect(int index) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void DrawItem(const DRAWITEMSTRUCT& item);
    // The box within an item's rectangle.
    RECT BoxWithin(const RECT& itemRect) const;
    // A size laid out at 96 dots per inch, at the list's scale.
    int Scaled(int pixels) const;
    void UpdateItemHeight();
    int ItemUnder(POINT point) const;
    void RepaintItem(int index);
    // A toggle asked for by the user: flips the check (automatic style only),
    // repaints the item and tells the parent.
    void UserToggle(int index);
    void OnClick(LPARAM position, bool doubleClick);
    // The arrow keys, Page Up and Down, Home and End move the caret (a list
    // without selection would only scroll); false for any other key.
    bool OnCaretKey(WPARAM key);
    void ScrollIntoView(int index);

    UINT style_ = BS_AUTOCHECKBOX;
    int dpi_ = 96;
    int caret_ = 0;
};

}  // namespace win
