#include "app/wizard_frame.h"

#include <algorithm>

#include "app/wizard_page.h"
#include "win/screen_scale.h"

namespace app {

WizardFrame::WizardFrame(int templateId, HWND parent)
    : win::Dialog(templateId, parent), windows_(frameWindows_) {}

// The implementation passed in is not owned and must outlive the frame.
WizardFrame::WizardFrame(int templateId, WizardWindows& windows)
    : win::Dialog(templateId), windows_(windows) {}

// Pages are not owned. Their order in the list is the order of Back and Next, and the id is what
// another page can answer to jump here.
void WizardFrame::AddPage(WizardPage& page, int templateId) {
    pages_.push_back(&page);
    page.SetTemplateId(templateId);
}

bool WizardFrame::StartWizard() {
    WizardPage* head = HeadPage();
    if (!HideCurrentPage()) return false;
    // The buttons are set before the first page is activated, so that its OnPageShown can still
    // change them. A single page gets Finish and no Next; four pages start with Next and no
    // Finish.
    EnableBack(false);
    if (pages_.size() > 1) {
        EnableFinish(false);
        EnableNext(true);
    } else {
        EnableFinish(true);
        EnableNext(false);
    }
    return head != nullptr && ActivatePage(*head);
}

bool WizardFrame::ActivatePage(WizardPage& page) {
    if (!page.created_) {
        if (!windows_.CreatePageWindow(page)) return false;
        page.created_ = true;
        page.ownerFrame_ = this;
        // The template laid it out at the scale the frame had when it was made.
        win::KeepDialogScalingOurs(page.Handle());
        page.layout_.Record(page.Handle(), templateDpi_);
        if (dpi_ != templateDpi_) {
            RECT rect;
            GetWindowRect(page.Handle(), &rect);
            SetWindowPos(page.Handle(), nullptr, 0, 0,
                         MulDiv(rect.right - rect.left, dpi_, templateDpi_),
                         MulDiv(rect.bottom - rect.top, dpi_, templateDpi_),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            LayOutPageAtScale(page);
        }
        if (!page.OnPageCreated()) return false;
    }
    if (!HideCurrentPage()) return false;
    windows_.PlacePage(page);
    windows_.ShowPage(page);
    page.OnPageShown();
    // Only now: during OnPageShown no page counts as the one on display.
    page.shown_ = true;
    return true;
}

// Having no page on display counts as success, which lets the first activation through. CanLeave
// may refuse, and may also tidy up: the removal page stops its timers there.
bool WizardFrame::HideCurrentPage() {
    WizardPage* current = CurrentPage();
    if (current == nullptr) return true;
    if (!current->CanLeave()) return false;
    windows_.HidePage(*current);
    current->shown_ = false;
    return true;
}

bool WizardFrame::DestroyPage(WizardPage& page) {
    if (!page.created_) return true;
    if (!page.CanLeave()) return false;
    // The page is told while its window and controls still exist.
    page.OnPageDestroy();
    windows_.DestroyPageWindow(page);
    page.created_ = false;
    page.shown_ = false;
    return true;
}

void WizardFrame::OnBack() {
    WizardPage* shown = CurrentPage();
    if (shown == nullptr) return;
    // On the first page the neighbour is null, so an answer of 0 leaves the wizard where it is.
    WizardPage* target = TargetOf(shown->BackTarget(), PreviousPage(*shown));
    if (target == nullptr || !ActivatePage(*target)) return;
    // Next is left alone: the page being left turns it on where it is needed.
    if (target == HeadPage()) {
        EnableBack(false);
        EnableFinish(false);
    }
}

void WizardFrame::OnNext() {
    WizardPage* shown = CurrentPage();
    if (shown == nullptr) return;
    WizardPage* target = TargetOf(shown->NextTarget(), NextPage(*shown));
    if (target == nullptr || !ActivatePage(*target)) return;
    // Runs after the last page's OnPageShown and so has the final word on these three buttons.
    // Pages in between set their own.
    if (target == TailPage()) {
        EnableNext(false);
        EnableBack(false);
        EnableFinish(true);
    }
}

void WizardFrame::OnFinish() {
    WizardPage* shown = CurrentPage();
    if (shown != nullptr && !shown->CanLeave()) return;
    // Pages that were visited are asked even when hidden; one that was never created has no say.
    for (WizardPage* page : pages_) {
        if (page->created_ && !page->CanFinish()) return;
    }
    windows_.EndRun(kFinishResult);
}

// The first refusal keeps the wizard open. The removal page refuses while it still holds its
// worker's thread.
void WizardFrame::OnCancel() {
    for (WizardPage* page : pages_) {
        if (page->created_ && !page->CanCancel()) return;
    }
    windows_.EndRun(IDCANCEL);
}

void WizardFrame::OnOK() {
    WizardPage* shown = CurrentPage();
    if (shown != nullptr && shown->EnterMeansNext(windows_.FocusedWindow())) {
        if (windows_.ButtonEnabled(kNextButton)) OnNext();
        return;
    }
    for (WizardPage* page : pages_) {
        if (page->created_ && !page->CanCancel()) return;
    }
    win::Dialog::OnOK();
}

void WizardFrame::EnableBack(bool enabled) { windows_.EnableButton(kBackButton, enabled); }

void WizardFrame::EnableNext(bool enabled) { windows_.EnableButton(kNextButton, enabled); }

void WizardFrame::EnableFinish(bool enabled) { windows_.EnableButton(kFinishButton, enabled); }

void WizardFrame::ShowButton(int id, bool visible) { windows_.ShowButton(id, visible); }

void WizardFrame::FocusControl(HWND control) { windows_.FocusControl(control); }

// Ends the run without asking any page, unlike OnFinish and OnCancel. The removal page calls it
// once it has settled the matter itself.
void WizardFrame::EndWizard(int result) { windows_.EndRun(result); }

int WizardFrame::ShowMessageBox(WizardPage& owner, const char* text, const char* caption,
                                UINT type) {
    return windows_.ShowMessageBox(owner, text, caption, type);
}

WizardPage* WizardFrame::HeadPage() const { return pages_.empty() ? nullptr : pages_.front(); }

WizardPage* WizardFrame::TailPage() const { return pages_.empty() ? nullptr : pages_.back(); }

WizardPage* WizardFrame::CurrentPage() const {
    auto found = std::find_if(pages_.begin(), pages_.end(),
                              [](const WizardPage* page) { return page->shown_; });
    return found != pages_.end() ? *found : nullptr;
}

WizardPage* WizardFrame::FindPageById(int templateId) const {
    auto found = std::find_if(pages_.begin(), pages_.end(), [templateId](const WizardPage* page) {
        return page->TemplateId() == templateId;
    });
    return found != pages_.end() ? *found : nullptr;
}

WizardPage* WizardFrame::PreviousPage(const WizardPage& page) const {
    auto found = std::find(pages_.begin(), pages_.end(), &page);
    if (found == pages_.end() || found == pages_.begin()) return nullptr;
    return *(found - 1);
}

WizardPage* WizardFrame::NextPage(const WizardPage& page) const {
    auto found = std::find(pages_.begin(), pages_.end(), &page);
    if (found == pages_.end() || found + 1 == pages_.end()) return nullptr;
    return *(found + 1);
}

// Decodes a page's answer: -1 stays, 0 takes the neighbour, and another value is looked up as a
// template id. From the selection page, 0 leads to the removal page, while IDD_FINISH would skip
// it. An id not in the list gives null, and the wizard stays.
WizardPage* WizardFrame::TargetOf(int answer, WizardPage* neighbour) const {
    if (answer == -1) return nullptr;
    if (answer == 0) return neighbour;
    return FindPageById(answer);
}

bool WizardFrame::OnInitDialog() {
    win::Dialog::OnInitDialog();
    templateDpi_ = dpi_ = win::WindowDpi(Handle());
    win::KeepDialogScalingOurs(Handle());
    // The buttons and the page area as the template placed them; the pages are
    // made later, and sized on their own.
    layout_.Record(Handle(), templateDpi_);
    RECT client{};
    GetClientRect(Handle(), &client);
    templateClient_ = SIZE{client.right, client.bottom};
    SetWindowLongPtrA(Handle(), GWL_EXSTYLE,
                      GetWindowLongPtrA(Handle(), GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    StartWizard();
    // The dialog manager's own first focus would leave the button it lands on
    // (Next) an ordinary one, and Enter there would end the wizard instead of
    // pressing it: the focus goes through the dialog manager's Tab path, which
    // makes a push button the default as it reaches it.
    HWND first = GetNextDlgTabItem(Handle(), nullptr, FALSE);
    if (first == nullptr) return true;
    SendMessageA(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
    return false;
}

bool WizardFrame::OnCommand(int id, int code, HWND control) {
    if (code == BN_CLICKED) {
        switch (id) {
            case kFinishButton:
                OnFinish();
                return true;
            case kBackButton:
                OnBack();
                return true;
            case kNextButton:
                OnNext();
                return true;
        }
    }
    // IDCANCEL (the Cancel button, Escape, the close box) reaches OnCancel,
    // IDOK (the dialog manager's default command) OnOK.
    return win::Dialog::OnCommand(id, code, control);
}

namespace {

// Posted to the frame by itself as it becomes active.
constexpr UINT kCheckFocusMessage = WM_APP + 0x20;

}  // namespace

INT_PTR WizardFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) {
        PostMessageA(Handle(), kCheckFocusMessage, 0, 0);
    } else if (message == kCheckFocusMessage) {
        windows_.KeepFocusOnAButton();
        return TRUE;
    } else if (message == WM_DPICHANGED) {
        OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return TRUE;
    } else if (message == win::kGetDpiScaledSizeMessage) {
        // Asked before WM_DPICHANGED, whose suggested rectangle then has this
        // size: the system's own guess scales the frame and caption too.
        *reinterpret_cast<SIZE*>(lParam) = SizeAtScale(static_cast<int>(wParam));
        SetWindowLongPtrA(Handle(), DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    return win::Dialog::OnMessage(message, wParam, lParam);
}

void WizardFrame::OnDpiChanged(int dpi, const RECT& suggested) {
    if (dpi <= 0 || dpi == dpi_) return;
    // From the template's font, so that moves back and forth do not drift.
    auto templateFont = reinterpret_cast<HFONT>(SendMessageA(Handle(), WM_GETFONT, 0, 0));
    win::UniqueGdiObject font(win::CreateRescaledFont(templateFont, templateDpi_, dpi));
    dpi_ = dpi;
    SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    layout_.Apply(dpi);
    if (font.Get() != nullptr) win::SetFontOfChildren(Handle(), static_cast<HFONT>(font.Get()));
    // The controls show the new font before the old one goes.
    std::swap(scaledFont_, font);
    HWND area = Item(PageArea());
    RECT areaRect{};
    if (area != nullptr) GetClientRect(area, &areaRect);
    for (WizardPage* page : pages_) {
        if (!page->created_) continue;
        // Each page covers the page area.
        SetWindowPos(page->Handle(), nullptr, 0, 0, areaRect.right, areaRect.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        LayOutPageAtScale(*page);
        windows_.PlacePage(*page);
    }
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

SIZE WizardFrame::SizeAtScale(int dpi) const {
    const SIZE client{MulDiv(templateClient_.cx, dpi, templateDpi_),
                      MulDiv(templateClient_.cy, dpi, templateDpi_)};
    return win::WindowSizeForClient(Handle(), client, dpi);
}

void WizardFrame::LayOutPageAtScale(WizardPage& page) {
    HWND window = page.Handle();
    if (window == nullptr) return;
    page.layout_.Apply(dpi_);
    HFONT font = scaledFont_.Get() != nullptr
                     ? static_cast<HFONT>(scaledFont_.Get())
                     : reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    win::SetFontOfChildren(window, font);
    win::TellChildrenTheScale(window, dpi_);
    page.OnScaleChanged(dpi_);
}

// A parent gets WM_DESTROY before its children, so the page windows still exist here. A page that
// refuses in CanLeave is passed over and goes with the frame's window.
void WizardFrame::OnDestroy() {
    for (WizardPage* page : pages_) DestroyPage(*page);
}

}  // namespace app
