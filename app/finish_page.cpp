#include "app/finish_page.h"

#include <algorithm>

#include "app/wizard_frame.h"
#include "components/catalogue.h"
#include "resources/resource_ids.h"
#include "win/data_exchange.h"
#include "win/device_contexts.h"

namespace app {

namespace {

// Dialog units, as the templates count: the gap between the text and the
// list, and the page's bottom margin.
constexpr int kListGap = 4;
constexpr int kBottomMargin = 7;

RECT RectInParent(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

int DialogUnitsDown(HWND page, int units) {
    RECT rect{0, 0, 0, units};
    MapDialogRect(page, &rect);
    return rect.bottom;
}

// The text's height, wrapped as the static control wraps it at that width.
int WrappedHeight(HWND control, const std::string& text, int width) {
    win::WindowDc dc(control);
    if (dc.Get() == nullptr) return 0;
    win::SelectionScope font(dc.Get(),
                             reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT area{0, 0, width, 0};
    DrawTextA(dc.Get(), text.c_str(), static_cast<int>(text.size()), &area,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    return area.bottom - area.top;
}

}  // namespace

FinishPage::FinishPage(const components::RemovalOutcome& outcome)
    : TitledPage(IDD_FINISH), outcome_(outcome) {}

bool FinishPage::OnInitDialog() {
    TitledPage::OnInitDialog();
    if (body_.Handle() != nullptr) bodyArea_ = RectInParent(body_.Handle());
    return true;
}

void FinishPage::DoDataExchange(win::DataExchange& exchange) {
    TitledPage::DoDataExchange(exchange);
    exchange.Attach(IDC_BODY, body_);
    exchange.Attach(IDC_OUTCOME_LIST, list_);
}

bool FinishPage::OnPageCreated() {
    // The frame makes the page's window when it first goes to the page, which
    // is after the removal, and shows it right after: written now, the texts
    // are there at the page's first paint, and the template's title never
    // shows for a moment when it is not true.
    if (std::optional<FinishTexts> texts = DescribeOutcome(outcome_, components::TheCatalogue())) {
        ShowTexts(*texts);
    }
    return TitledPage::OnPageCreated();
}

void FinishPage::OnPageShown() {
    WizardFrame& frame = *OwnerFrame();
    frame.ShowButton(WizardFrame::kFinishButton, true);
    frame.ShowButton(IDCANCEL, false);
    frame.EnableBack(false);
    frame.EnableNext(false);
    // The frame turns Finish on: this is the last page of the list.
}

void FinishPage::OnScaleChanged(int dpi) {
    TitledPage::OnScaleChanged(dpi);
    if (body_.Handle() != nullptr) bodyArea_ = RectInParent(body_.Handle());
    if (!textsShown_) return;
    PlaceBodyAndList();
    list_.WrapAgain();
}

void FinishPage::ShowTexts(const FinishTexts& texts) {
    textsShown_ = true;
    SetTitle(texts.title.c_str());
    body_.SetText(texts.body.c_str());
    // Placed before it is filled: each line wraps at the list's width.
    PlaceBodyAndList();
    list_.ResetContent();
    for (const std::string& line : texts.lines) list_.AddLine(line);
    list_.Show(!texts.lines.empty());
}

void FinishPage::PlaceBodyAndList() {
    HWND body = body_.Handle();
    if (body == nullptr || list_.Handle() == nullptr) return;
    int width = bodyArea_.right - bodyArea_.left;
    int textHeight = WrappedHeight(body, body_.Text(), width);
    MoveWindow(body, bodyArea_.left, bodyArea_.top, width, textHeight, TRUE);
    RECT page{};
    GetClientRect(Handle(), &page);
    int listTop = bodyArea_.top + textHeight + DialogUnitsDown(Handle(), kListGap);
    int listBottom = page.bottom - DialogUnitsDown(Handle(), kBottomMargin);
    MoveWindow(list_.Handle(), bodyArea_.left, listTop, width, std::max(0, listBottom - listTop),
               TRUE);
}

}  // namespace app
