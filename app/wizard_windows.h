#pragma once

#include <windows.h>

namespace app {

class WizardPage;

// What the page sequence needs of the window system. WizardFrame performs these
// on its dialog window; a test hands the frame a recorder instead and drives
// the whole sequence without a window.
class WizardWindows {
public:
    virtual ~WizardWindows() = default;

    // Creates the page's window from its template, as a child of the frame.
    virtual bool CreatePageWindow(WizardPage& page) = 0;
    virtual void DestroyPageWindow(WizardPage& page) = 0;
    // Moves the page to the top-left corner of the frame's page area, keeping
    // its size and Z order, without activating it.
    virtual void PlacePage(WizardPage& page) = 0;
    // Enables and shows the page and repaints it at once.
    virtual void ShowPage(WizardPage& page) = 0;
    virtual void HidePage(WizardPage& page) = 0;
    // Both skip a button the frame does not have.
    virtual void EnableButton(int id, bool enabled) = 0;
    virtual void ShowButton(int id, bool visible) = 0;
    // False also for a button the frame does not have.
    virtual bool ButtonEnabled(int id) = 0;
    // The window with the keyboard focus, or null when it is outside the frame.
    virtual HWND FocusedWindow() = 0;
    // Gives a control of the frame or of a page the focus, as Tab would, while
    // the user is in the frame (another window's focus stays where it is).
    virtual void FocusControl(HWND control) = 0;
    // While the user is in the frame, a focus on a disabled or hidden window,
    // or none, moves to the first usable button of Next, Finish, Back and Cancel.
    virtual void KeepFocusOnAButton() = 0;
    // Ends the frame's modal run with the result.
    virtual void EndRun(int result) = 0;
    // A modal message box owned by the page; the button pressed (IDOK, IDCANCEL).
    virtual int ShowMessageBox(WizardPage& owner, const char* text, const char* caption,
                               UINT type) = 0;
};

}  // namespace app
