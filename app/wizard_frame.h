#pragma once

#include <windows.h>

#include <vector>

#include "app/frame_windows.h"
#include "win/dialog.h"
#include "win/screen_scale.h"
#include "win/unique_handle.h"

namespace app {

class WizardPage;

// A dialog that hosts a list of pages over a page area and moves between them
// with its Back, Next, Finish and Cancel buttons. The pages talk to the frame
// only through their hooks (WizardPage) and the operations below; the frame
// knows nothing of the pages' own resources.
//
// The frame does not own its pages: they must outlive its window. It creates a
// page's window the first time the page is shown and keeps it, hidden, until
// the frame's own window goes.
class WizardFrame : public win::Dialog {
public:
    static constexpr int kBackButton = 12323;
    static constexpr int kNextButton = 12324;
    static constexpr int kFinishButton = 12325;
    // The modal run's result after Finish.
    static constexpr int kFinishResult = kFinishButton;

    // A frame whose window operations are its own dialog window's.
    explicit WizardFrame(int templateId, HWND parent = nullptr);
    // A frame that runs the page sequence on other window operations.
    WizardFrame(int templateId, WizardWindows& windows);

    // Appends the page to the list under that template ID.
    void AddPage(WizardPage& page, int templateId);
    // The control whose rectangle marks where pages go (0 until set).
    void SetPageArea(int controlId) { pageAreaId_ = controlId; }
    int PageArea() const { return pageAreaId_; }

    // Shows the head page with Back off, and Next on when more pages follow
    // (Finish otherwise).
    bool StartWizard();
    // Shows the page, creating its window the first time; false leaves the
    // page on display as it was.
    bool ActivatePage(WizardPage& page);
    // Hides the page on display, if its CanLeave agrees.
    bool HideCurrentPage();
    // Destroys the page's window, if its CanLeave agrees.
    bool DestroyPage(WizardPage& page);

    void OnBack();
    void OnNext();
    void OnFinish();
    // Ends the wizard with IDCANCEL when every created page agrees.
    void OnCancel() override;
    // The default command (IDOK: Enter where no button takes it) is Next when
    // the page on display says so for the focus (EnterMeansNext) and Next is
    // enabled, and nothing when Next is not. Otherwise it ends the run with 1,
    // unless a page holds it back as it holds back Cancel.
    void OnOK() override;

    void EnableBack(bool enabled);
    void EnableNext(bool enabled);
    void EnableFinish(bool enabled);
    void ShowButton(int id, bool visible);
    // Gives a control the focus, as Tab would, while the user is in the frame.
    void FocusControl(HWND control);
    // Ends the modal run with the result, asking no page.
    void EndWizard(int result);
    // A modal message box owned by the page; the button pressed.
    int ShowMessageBox(WizardPage& owner, const char* text, const char* caption, UINT type);

    WizardPage* HeadPage() const;
    WizardPage* TailPage() const;
    // The first page in list order that is on display, or null.
    WizardPage* CurrentPage() const;
    // The first page in list order with that template ID, or null.
    WizardPage* FindPageById(int templateId) const;
    // A page's neighbours in the list, or null.
    WizardPage* PreviousPage(const WizardPage& page) const;
    WizardPage* NextPage(const WizardPage& page) const;

protected:
    // Lets Tab and the arrow keys reach into the pages, starts the wizard and
    // gives its first button the focus as Tab would.
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    // The page windows go before the frame's.
    void OnDestroy() override;
    // When the frame becomes active again, after the dialog manager has given
    // back the focus it had: that control may have been hidden or disabled
    // meanwhile (a button the last page hid, a page left behind).
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // WM_DPICHANGED: the window takes the rectangle the system suggests, and
    // the frame and every created page are laid out again at the new scale.
    void OnDpiChanged(int dpi, const RECT& suggested);
    // WM_GETDPISCALEDSIZE: the window's size at a scale as its layout will be
    // there, the template's client area in proportion inside the frame the
    // system draws at that scale.
    SIZE SizeAtScale(int dpi) const;
    // A page's controls at the frame's scale, with the frame's font for that
    // scale; the page sets its own pixel sizes.
    void LayOutPageAtScale(WizardPage& page);
    // The page a Back or Next answer names, or null to stay.
    WizardPage* TargetOf(int answer, WizardPage* neighbour) const;

    FrameWindows frameWindows_{*this};
    WizardWindows& windows_;
    std::vector<WizardPage*> pages_;
    int pageAreaId_ = 0;
    // The scale the templates were laid out at, and the one the frame shows.
    int templateDpi_ = 96;
    int dpi_ = 96;
    // The client area's size as the template laid it out.
    SIZE templateClient_{};
    win::ChildLayout layout_;
    // The template's font at dpi_, once a move changed the scale.
    win::UniqueGdiObject scaledFont_;
};

}  // namespace app
