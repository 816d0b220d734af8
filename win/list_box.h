#pragma once

#include <windows.h>

#include <string>

#include "win/control.h"

namespace win {

// A list box of strings.
class ListBox : public Control {
public:
    int Count() const;
    // The new item's index, or LB_ERR.
    int AddString(const char* text);
    void ResetContent();
    // Empty for an index out of range.
    std::string ItemText(int index) const;
};

// An item's text of any list box; empty for an index out of range.
std::string ListBoxItemText(HWND list, int index);

}  // namespace win
