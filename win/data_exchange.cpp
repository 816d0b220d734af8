/*
 * Moves values between a dialog's controls and variables, in the direction fixed when the exchange
 * was made. Text and Check leave the variable alone when the ID has no control.
 */
#include "win/data_exchange.h"

#include "win/control.h"

namespace win {

void DataExchange::Attach(int id, Control& control) {
    HWND item = GetDlgItem(dialog_, id);
    // Every UpdateData runs the same lines again, so a wrapper already bound to this control is
    // left as it is.
    if (control.Handle() == item) return;
    control.Detach();
    control.Attach(item);
}

void DataExchange::Text(int id, std::string& value) {
    HWND control = GetDlgItem(dialog_, id);
    if (control == nullptr) return;
    if (!fromControls_) {
        SetWindowTextA(control, value.c_str());
        return;
    }
    value = WindowText(control);
}

void DataExchange::Check(int id, int& value) {
    HWND control = GetDlgItem(dialog_, id);
    if (control == nullptr) return;
    if (fromControls_) {
        value = static_cast<int>(SendMessageA(control, BM_GETCHECK, 0, 0));
    } else {
        SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

}  // namespace win
