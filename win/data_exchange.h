#pragma once

#include <windows.h>

#include <string>

namespace win {

class Control;

// One transfer of a dialog's data: a dialog's DoDataExchange names each field
// and the control it belongs to once, and the same lines serve both directions.
class DataExchange {
public:
    DataExchange(HWND dialog, bool fromControls) : dialog_(dialog), fromControls_(fromControls) {}

    bool FromControls() const { return fromControls_; }

    // Binds a wrapper to the control with that ID, and binds it again when the
    // dialog's window was made anew.
    void Attach(int id, Control& control);
    // A control's window text.
    void Text(int id, std::string& value);
    // A check box's state (BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE).
    void Check(int id, int& value);

private:
    HWND dialog_;
    bool fromControls_;
};

}  // namespace win
