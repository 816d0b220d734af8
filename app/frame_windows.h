#pragma once

#include "app/wizard_windows.h"

namespace app {

class WizardFrame;

// The window operations of the page sequence, performed on the frame's dialog
// window: pages are modeless child dialogs placed over the page area.
class FrameWindows final : public WizardWindows {
public:
    explicit FrameWindows(WizardFrame& frame) : frame_(frame) {}

    bool CreatePageWindow(WizardPage& page) override;
    void DestroyPageWindow(WizardPage& page) override;
    void PlacePage(WizardPage& page) override;
    void ShowPage(WizardPage& page) override;
    void HidePage(WizardPage& page) override;
    void EnableButton(int id, bool enabled) override;
    void ShowButton(int id, bool visible) override;
    bool ButtonEnabled(int id) override;
    HWND FocusedWindow() override;
    void FocusControl(HWND control) override;
    // A button that had the focus and is disabled or hidden leaves the frame
    // without a focus, and with it the keyboard (Escape, Enter).
    void KeepFocusOnAButton() override;
    void EndRun(int result) override;
    int ShowMessageBox(WizardPage& owner, const char* text, const char* caption,
                       UINT type) override;

private:
    bool UserInFrame() const;

    WizardFrame& frame_;
};

}  // namespace app
