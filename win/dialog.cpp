/*
 * Ties an object to a dialog window and turns the window's messages into virtual calls. DoModal
 * and Create pass the object as the creation parameter; Procedure stores it in DWLP_USER at
 * WM_INITDIALOG and looks it up there for later messages, which Dispatch sorts. Data goes through
 * DoDataExchange both ways: OnInitDialog fills the controls and OnOK reads them back. At
 * WM_NCDESTROY the two are parted, and if the window was a modeless main window the message loop
 * is told to end.
 */
#include "win/dialog.h"

#include "win/application.h"
#include "win/data_exchange.h"
#include "win/subclassed_control.h"

namespace win {

Dialog::Dialog(int templateId, HWND parent) : templateId_(templateId), parent_(parent) {}

Dialog::~Dialog() {
    // Comes before the early return, so that the application keeps no pointer to this object even
    // when its window has already gone.
    LeaveApplication();
    if (handle_ == nullptr) return;
    // The derived parts are gone: the window's last messages go to the dialog manager.
    HWND window = handle_;
    // With the pointer cleared, Procedure does not reach its WM_NCDESTROY branch for this window,
    // so handle_ is reset here and no quit message is posted.
    SetWindowLongPtrA(window, DWLP_USER, 0);
    handle_ = nullptr;
    DestroyWindow(window);
}

INT_PTR Dialog::DoModal() {
    // Set before the window exists, because OnInitDialog may already call End, which goes by this
    // flag.
    modal_ = true;
    return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(LOWORD(templateId_)),
                           parent_, Procedure, reinterpret_cast<LPARAM>(this));
}

bool Dialog::Create(HWND parent) {
    if (handle_ != nullptr) return false;
    modal_ = false;
    return CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(LOWORD(templateId_)),
                              parent != nullptr ? parent : parent_, Procedure,
                              reinterpret_cast<LPARAM>(this)) != nullptr;
}

void Dialog::Destroy() {
    if (handle_ != nullptr) DestroyWindow(handle_);
}

void Dialog::End(INT_PTR result) {
    if (handle_ == nullptr) return;
    // EndDialog lets the current handler finish with the window still there, while DestroyWindow
    // takes a modeless one down at once: handle_ is null when it returns.
    if (modal_) {
        EndDialog(handle_, result);
    } else {
        DestroyWindow(handle_);
    }
}

HWND Dialog::Item(int id) const { return handle_ != nullptr ? GetDlgItem(handle_, id) : nullptr; }

void Dialog::UpdateData(bool fromControls) {
    DataExchange exchange(handle_, fromControls);
    DoDataExchange(exchange);
}

bool Dialog::OnInitDialog() {
    // An override that needs filled controls or attached wrappers has to call this base method
    // first.
    UpdateData(false);
    return true;
}

void Dialog::DoDataExchange(DataExchange&) {}

bool Dialog::OnCommand(int id, int code, HWND) {
    // Buttons send BN_CLICKED (0), the Escape and Enter keys 0 as well,
    // accelerators 1.
    if (code > 1) return false;
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

void Dialog::OnOK() {
    // Reads the controls while they exist; End destroys a modeless window together with them.
    UpdateData(true);
    End(IDOK);
}

void Dialog::OnCancel() { End(IDCANCEL); }

// A null brush becomes 0 in Dispatch, which leaves the colours to the dialog manager.
HBRUSH Dialog::OnCtlColor(HDC, HWND, int) { return nullptr; }

void Dialog::OnTimer(UINT_PTR) {}

// An override that returns true must have validated the window, as a PaintDc does, or WM_PAINT
// keeps coming.
bool Dialog::OnPaint() { return false; }

void Dialog::OnDestroy() {}

INT_PTR Dialog::OnMessage(UINT, WPARAM, LPARAM) { return FALSE; }

INT_PTR CALLBACK Dialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<Dialog*>(lParam);
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        // Set before Dispatch, since Item and UpdateData need the handle during OnInitDialog.
        self->handle_ = window;
        return self->Dispatch(message, wParam, lParam);
    }
    auto* self = reinterpret_cast<Dialog*>(GetWindowLongPtrA(window, DWLP_USER));
    // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG, when no object is stored
    // yet.
    if (self == nullptr) return FALSE;
    if (message != WM_NCDESTROY) return self->Dispatch(message, wParam, lParam);

    // WM_NCDESTROY is the window's last message. Unbinding here rather than at WM_DESTROY lets
    // OnDestroy still use the handle, and afterwards Create can be called again.
    SetWindowLongPtrA(window, DWLP_USER, 0);
    self->handle_ = nullptr;
    // A modal run ends by itself; a modeless main window ends the message loop.
    if (self->LeaveApplication() && !self->modal_) PostQuitMessage(0);
    return FALSE;
}

bool Dialog::LeaveApplication() {
    Application* application = Application::Current();
    if (application == nullptr || application->MainWindow() != this) return false;
    application->SetMainWindow(nullptr);
    return true;
}

INT_PTR Dialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog() ? TRUE : FALSE;
        case WM_COMMAND: {
            int id = LOWORD(wParam);
            int code = HIWORD(wParam);
            if (OnCommand(id, code, reinterpret_cast<HWND>(lParam))) return TRUE;
            // Commands (clicks, menus, accelerators: codes 0 and 1) that the main
            // window leaves go to the application; control notifications do not.
            Application* application = Application::Current();
            return code <= 1 && application != nullptr && application->MainWindow() == this &&
                   application->OnCommand(id);
        }
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            // For these messages a dialog procedure returns the brush itself. The last argument
            // counts from WM_CTLCOLORMSGBOX, which matches the CTLCOLOR_ constants: edit 1, list
            // box 2, static 6.
            return reinterpret_cast<INT_PTR>(
                OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam),
                           static_cast<int>(message - WM_CTLCOLORMSGBOX)));
        case WM_TIMER:
            OnTimer(wParam);
            return TRUE;
        case WM_PAINT:
            return OnPaint() ? TRUE : FALSE;
        case WM_DRAWITEM: {
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            // For a menu item hwndItem holds a menu handle, not a window that could take the
            // message.
            if (item->CtlType == ODT_MENU) return FALSE;
            return ReflectToControl(item->hwndItem, message, wParam, lParam);
        }
        case WM_MEASUREITEM: {
            auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (item->CtlType == ODT_MENU) return FALSE;
            // MEASUREITEMSTRUCT carries no window handle, so the control is found by its ID.
            return ReflectToControl(Item(static_cast<int>(item->CtlID)), message, wParam, lParam);
        }
        case WM_DESTROY:
            OnDestroy();
            return FALSE;
    }
    return OnMessage(message, wParam, lParam);
}

INT_PTR Dialog::ReflectToControl(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    // A control with no object bound to it would not know the reflected number, so its message
    // stays unhandled.
    if (SubclassedControl::FromHandle(control) == nullptr) return FALSE;
    return SendMessageA(control, ReflectedMessage(message), wParam, lParam) != 0;
}

}  // namespace win
