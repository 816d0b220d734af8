#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/wizard_frame.h"
#include "app/wizard_page.h"
#include "app/wizard_windows.h"

namespace wizard_test {

// The frame's window operations, recorded: each call becomes a line of the
// shared log, and the buttons keep the state the calls gave them, starting as
// the wizard's template has them (Finish hidden, every button enabled).
class RecordingWindows : public app::WizardWindows {
public:
    struct ButtonState {
        bool enabled = true;
        bool visible = true;
    };

    explicit RecordingWindows(std::vector<std::string>& log);

    bool CreatePageWindow(app::WizardPage& page) override;
    void DestroyPageWindow(app::WizardPage& page) override;
    void PlacePage(app::WizardPage& page) override;
    void ShowPage(app::WizardPage& page) override;
    void HidePage(app::WizardPage& page) override;
    void EnableButton(int id, bool enabled) override;
    void ShowButton(int id, bool visible) override;
    bool ButtonEnabled(int id) override;
    HWND FocusedWindow() override;
    void FocusControl(HWND control) override;
    void KeepFocusOnAButton() override {}
    void EndRun(int result) override;
    int ShowMessageBox(app::WizardPage& owner, const char* text, const char* caption,
                       UINT type) override;

    // Pages whose window creation fails.
    std::set<int> failingTemplates;

    std::map<int, ButtonState> buttons;
    // The window that has the focus, as FocusControl left it.
    HWND focus = nullptr;
    // The result of the run once EndRun was called, else none (-100).
    int result = -100;
    int messageBoxes = 0;
    // The page windows that exist, by template ID.
    std::set<int> windows;

private:
    std::vector<std::string>& log_;
};

// A page whose hooks answer as told, log their calls and may act on the frame
// as a real page would.
class ScriptedPage : public app::WizardPage {
public:
    ScriptedPage(int templateId, std::vector<std::string>& log);

    bool OnPageCreated() override;
    void OnPageDestroy() override;
    bool CanLeave() override;
    void OnPageShown() override;
    bool CanCancel() override;
    int BackTarget() override;
    int NextTarget() override;
    bool CanFinish() override;
    bool EnterMeansNext(HWND focus) override;

    bool createdAnswer = true;
    bool leaveAnswer = true;
    bool cancelAnswer = true;
    bool finishAnswer = true;
    int backAnswer = 0;
    int nextAnswer = 0;
    // EnterMeansNext answers true for this window only.
    HWND enterWindow = nullptr;
    std::function<void(app::WizardFrame&)> onShown;
    std::function<void(app::WizardFrame&)> onBack;
    std::function<void(app::WizardFrame&)> onNext;
    std::function<void(app::WizardFrame&)> onLeave;
    // What CurrentPage() answered during the last OnPageShown.
    app::WizardPage* currentDuringShown = nullptr;

private:
    void Log(const char* hook);
    std::vector<std::string>& log_;
};

}  // namespace wizard_test
