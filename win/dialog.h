#pragma once

#include <windows.h>

namespace win {

class DataExchange;

// A dialog from a numbered template of the program's own resources.
//
// One static dialog procedure serves every dialog: WM_INITDIALOG carries the
// object's address, which the procedure keeps in the window (DWLP_USER) and uses
// for every later message. The procedure routes each message it knows to one
// virtual handler (see Dispatch) and leaves the rest to the dialog manager.
// The object does not own its window's lifetime beyond its own: a dialog object
// destroyed while its window exists destroys the window.
class Dialog {
public:
    explicit Dialog(int templateId, HWND parent = nullptr);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Runs the dialog modally; its result is End's, or -1 when the window
    // could not be created.
    INT_PTR DoModal();
    // Creates the dialog modeless as a window of parent (the constructor's
    // parent when null); false when the window could not be created or
    // exists already.
    bool Create(HWND parent = nullptr);
    // Destroys the window, if there is one.
    void Destroy();
    // Ends a modal run with the result; a modeless dialog is destroyed.
    void End(INT_PTR result);

    HWND Handle() const { return handle_; }
    // A control of the dialog by its ID; null when there is none.
    HWND Item(int id) const;

    // Only the low 16 bits name the template.
    int TemplateId() const { return templateId_; }
    void SetTemplateId(int templateId) { templateId_ = templateId; }

    // Moves the data of DoDataExchange to the controls, or back from them.
    void UpdateData(bool fromControls);

protected:
    // Dialog data first goes to the controls here. True lets the system set the focus.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(DataExchange& exchange);
    // A WM_COMMAND; true when handled. By default IDOK reaches OnOK and IDCANCEL
    // (also Escape and the close box) reaches OnCancel.
    virtual bool OnCommand(int id, int code, HWND control);
    // Takes the controls' data back, then ends the dialog with IDOK.
    virtual void OnOK();
    // Ends the dialog with IDCANCEL.
    virtual void OnCancel();
    // kind is one of CTLCOLOR_EDIT, CTLCOLOR_STATIC, ...; a null brush leaves
    // the colours to the dialog manager.
    virtual HBRUSH OnCtlColor(HDC dc, HWND control, int kind);
    virtual void OnTimer(UINT_PTR id);
    // True when the handler painted (or validated) the window itself.
    virtual bool OnPaint();
    // The window is going; its controls still exist.
    virtual void OnDestroy();
    // Every message Dispatch does not route; FALSE gives it to the dialog manager.
    virtual INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    // Sends an owner-drawn control's WM_DRAWITEM or WM_MEASUREITEM on to the
    // control, when a SubclassedControl serves it.
    static INT_PTR ReflectToControl(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
    // The application forgets its main window when that goes; true when this was it.
    bool LeaveApplication();

    int templateId_;
    HWND parent_;
    HWND handle_ = nullptr;
    bool modal_ = false;
};

}  // namespace win
