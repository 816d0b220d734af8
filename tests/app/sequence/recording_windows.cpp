#include "tests/app/sequence/recording_windows.h"

namespace wizard_test {

namespace {

std::string Name(const app::WizardPage& page) { return std::to_string(page.TemplateId()); }

}  // namespace

RecordingWindows::RecordingWindows(std::vector<std::string>& log) : log_(log) {
    buttons[app::WizardFrame::kBackButton] = {};
    buttons[app::WizardFrame::kNextButton] = {};
    buttons[app::WizardFrame::kFinishButton] = {true, false};
    buttons[IDCANCEL] = {};
}

bool RecordingWindows::CreatePageWindow(app::WizardPage& page) {
    // A failing creation is logged too, but windows stays as it was.
    bool fails = failingTemplates.count(page.TemplateId()) != 0;
    log_.push_back("create " + Name(page) + (fails ? " fails" : ""));
    if (!fails) windows.insert(page.TemplateId());
    return !fails;
}

void RecordingWindows::DestroyPageWindow(app::WizardPage& page) {
    log_.push_back("destroy " + Name(page));
    windows.erase(page.TemplateId());
}

void RecordingWindows::PlacePage(app::WizardPage& page) { log_.push_back("place " + Name(page)); }

void RecordingWindows::ShowPage(app::WizardPage& page) { log_.push_back("show " + Name(page)); }

void RecordingWindows::HidePage(app::WizardPage& page) { log_.push_back("hide " + Name(page)); }

void RecordingWindows::EnableButton(int id, bool enabled) {
    log_.push_back("enable " + std::to_string(id) + (enabled ? " on" : " off"));
    // Uses find, so an ID that the constructor did not enter is logged without gaining an entry in
    // buttons.
    auto found = buttons.find(id);
    if (found != buttons.end()) found->second.enabled = enabled;
}

void RecordingWindows::ShowButton(int id, bool visible) {
    log_.push_back("button " + std::to_string(id) + (visible ? " shown" : " hidden"));
    auto found = buttons.find(id);
    if (found != buttons.end()) found->second.visible = visible;
}

bool RecordingWindows::ButtonEnabled(int id) {
    auto found = buttons.find(id);
    return found != buttons.end() && found->second.enabled;
}

HWND RecordingWindows::FocusedWindow() { return focus; }

void RecordingWindows::FocusControl(HWND control) {
    log_.push_back("focus");
    focus = control;
}

void RecordingWindows::EndRun(int runResult) {
    log_.push_back("end " + std::to_string(runResult));
    result = runResult;
}

int RecordingWindows::ShowMessageBox(app::WizardPage& owner, const char* text, const char*, UINT) {
    log_.push_back("message " + Name(owner) + " " + text);
    ++messageBoxes;
    return IDOK;
}

ScriptedPage::ScriptedPage(int templateId, std::vector<std::string>& log)
    : app::WizardPage(templateId), log_(log) {}

void ScriptedPage::Log(const char* hook) { log_.push_back(Name(*this) + " " + hook); }

bool ScriptedPage::OnPageCreated() {
    Log("OnPageCreated");
    return createdAnswer;
}

void ScriptedPage::OnPageDestroy() { Log("OnPageDestroy"); }

bool ScriptedPage::CanLeave() {
    Log("CanLeave");
    if (onLeave) onLeave(*OwnerFrame());
    return leaveAnswer;
}

void ScriptedPage::OnPageShown() {
    Log("OnPageShown");
    // Read before onShown runs, since that callback may move the frame on. The page must have its
    // owner frame by now.
    currentDuringShown = OwnerFrame()->CurrentPage();
    if (onShown) onShown(*OwnerFrame());
}

bool ScriptedPage::CanCancel() {
    Log("CanCancel");
    return cancelAnswer;
}

int ScriptedPage::BackTarget() {
    Log("BackTarget");
    if (onBack) onBack(*OwnerFrame());
    return backAnswer;
}

int ScriptedPage::NextTarget() {
    Log("NextTarget");
    // The callback runs before nextAnswer is read, so it can still decide the answer of this very
    // call.
    if (onNext) onNext(*OwnerFrame());
    return nextAnswer;
}

bool ScriptedPage::CanFinish() {
    Log("CanFinish");
    return finishAnswer;
}

bool ScriptedPage::EnterMeansNext(HWND focus) {
    Log("EnterMeansNext");
    return enterWindow != nullptr && focus == enterWindow;
}

}  // namespace wizard_test
