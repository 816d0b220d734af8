/*
 * Wraps list box messages; an item's text is read by asking for its length, then copying it.
 */
#include "win/list_box.h"

namespace win {

std::string ListBoxItemText(HWND list, int index) {
    if (list == nullptr) return std::string();
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR || length < 0) return std::string();
    // LB_GETTEXT also writes a terminating null: a text of 5 characters needs 6.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    LRESULT copied = SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index),
                                  reinterpret_cast<LPARAM>(text.data()));
    if (copied == LB_ERR || copied < 0) return std::string();
    // LB_GETTEXTLEN may report more than the text holds, so the copied count sets the final size
    // and cuts off the null.
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

int ListBox::Count() const { return static_cast<int>(Send(LB_GETCOUNT)); }

int ListBox::AddString(const char* text) {
    return static_cast<int>(Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

void ListBox::ResetContent() { Send(LB_RESETCONTENT); }

std::string ListBox::ItemText(int index) const { return ListBoxItemText(Handle(), index); }

}  // namespace win
