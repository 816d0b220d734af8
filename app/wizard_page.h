#pragma once

#include <windows.h>

#include "app/page_pictures.h"
#include "win/dialog.h"
#include "win/screen_scale.h"
#include "win/unique_handle.h"

namespace app {

class WizardFrame;

// A page of the wizard: a modeless child dialog over the frame's page area.
// The frame runs the page sequence through the nine hooks below and keeps the
// page's sequence state (owner frame, created, shown). Pages are white, with
// black control text.
class WizardPage : public win::Dialog {
public:
    explicit WizardPage(int templateId, HWND parent = nullptr);

    // Null until the frame first creates the page's window.
    WizardFrame* OwnerFrame() const { return ownerFrame_; }
    // The page's window exists.
    bool IsCreated() const { return created_; }
    // The page is the one on display.
    bool IsShown() const { return shown_; }

    // Right after the frame created the page's window; false aborts the activation.
    virtual bool OnPageCreated();
    // Right before the frame destroys the page's window.
    virtual void OnPageDestroy();
    // Before the page is hidden or destroyed, and before Finish; false vetoes.
    virtual bool CanLeave();
    // After the page has been placed, shown and repainted.
    virtual void OnPageShown();
    // On every created page before Cancel, or the dialog manager's default
    // command (Enter), ends the wizard; false vetoes.
    virtual bool CanCancel();
    // Where Back and Next go: -1 stay, 0 the neighbouring page in the list,
    // otherwise the template ID of the page to show.
    virtual int BackTarget();
    virtual int NextTarget();
    // On every created page before Finish ends the wizard; false vetoes.
    virtual bool CanFinish();
    // On the page on display when the dialog manager's default command comes
    // (Enter where no button takes it), with the window that has the focus:
    // true makes it the page's Next (when Next is enabled; nothing otherwise)
    // instead of the end of the wizard. False by default.
    virtual bool EnterMeansNext(HWND focus);
    // After the frame laid the page's window and controls out again at a new
    // scale (the window moved to a monitor of another DPI): the sizes the page
    // sets in pixels itself follow. By default the side and header pictures.
    virtual void OnScaleChanged(int dpi);

protected:
    bool OnInitDialog() override;
    // The wizard's Cancel is the frame's; a cancel command that reaches a page
    // leaves it as it is.
    void OnCancel() override;
    HBRUSH OnCtlColor(HDC dc, HWND control, int kind) override;

private:
    friend class WizardFrame;

    WizardFrame* ownerFrame_ = nullptr;
    bool created_ = false;
    bool shown_ = false;
    // Its controls as the template placed them, for the frame to lay out again.
    win::ChildLayout layout_;
    win::UniqueGdiObject whiteBrush_;
    PagePictures pictures_;
};

}  // namespace app
