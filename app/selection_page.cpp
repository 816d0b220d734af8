#include "app/selection_page.h"

#include "app/wizard_frame.h"
#include "components/catalogue.h"
#include "components/component_listing.h"
#include "components/detection.h"
#include "components/process_flags.h"
#include "components/selection_picks.h"
#include "resources/resource_ids.h"
#include "win/data_exchange.h"
#include "win/device_contexts.h"

namespace app {

namespace {

constexpr char kCaption[] = "Hoxa ActiveX 매니저";
constexpr char kExplanation[] =
    "시스템에서 Hoxa ActiveX 및 구성요소를 제거하려고 합니다.\r\n제거를 원하는 프로그램을 "
    "선택하시고서 "
    "'다음' 버튼을 누르시면 제거가 시작됩니다.";
// The line break is LF then CR, as the maker's text has it.
constexpr char kNothingFoundExplanation[] =
    "시스템에 설치된 Hoxa ActiveX 및 구성요소가 없습니다.\n\r'종료' 버튼을 누르시면 프로그램이 "
    "종료됩니다.";
constexpr char kNothingRemovable[] = "삭제 가능한 Hoxa ActiveX 및 구성요소가 없습니다.";
constexpr char kNothingSelected[] = "선택된 ActiveX가 없습니다.";
constexpr char kTitleMarkup[] =
    "<font face='gulim' color='#000000' size='14'><b>Hoxa ActiveX 제거</b></font>";
constexpr char kSubtitleMarkup[] =
    "<font face='gulim' color='#000000' size='12'>Hoxa ActiveX를 제거하기</font>";

}  // namespace

SelectionPage::SelectionPage() : WizardPage(IDD_SELECTION) {}

bool SelectionPage::OnInitDialog() {
    WizardPage::OnInitDialog();
    registryReading_.emplace(components::TheCatalogue());
    checkList_.SetCheckStyle(BS_AUTOCHECKBOX);
    checkList_.ResetContent();
    entryCount_ = 0;
    headerLabels_.SetUp(Handle(), kTitleMarkup, kSubtitleMarkup);
    return true;
}

void SelectionPage::DoDataExchange(win::DataExchange& exchange) {
    WizardPage::DoDataExchange(exchange);
    exchange.Attach(IDC_COMPONENT_LIST, checkList_);
    exchange.Attach(IDC_NOTICE_LIST, noticeList_);
    headerLabels_.Exchange(exchange);
    exchange.Attach(IDC_SELECT_ALL, selectAllBox_);
    exchange.Text(IDC_EXPLANATION, explanation_);
    exchange.Text(IDC_INFO_LINE, info_);
    // Never taken back from the box: every transfer to the controls unchecks it.
    int selectAll = BST_UNCHECKED;
    exchange.Check(IDC_SELECT_ALL, selectAll);
}

void SelectionPage::OnPageShown() {
    if (components::componentsScanned == 0) {
        components::SelectionView view{components::TheCatalogue(), checkList_.Handle(), entryCount_,
                                       registryReading_ ? &*registryReading_ : nullptr};
        components::ListInstalledComponents(view);
        components::componentsScanned = 1;
    }
    // Shown again without a scan, the page still leaves every version read.
    registryReading_.reset();
    if (entryCount_ != 0) {
        explanation_ = kExplanation;
        OwnerFrame()->EnableBack(true);
        OwnerFrame()->EnableNext(false);
        UpdateNext();
    } else {
        ShowNothingFound();
    }
    UpdateData(false);
    // The keyboard starts where the user picks, as the pointer does: the
    // first of the page's stops that takes the focus.
    if (entryCount_ != 0) OwnerFrame()->FocusControl(selectAllBox_.Handle());
}

// Turns the page into an end point: Finish takes Cancel's place, Back and Next go off, and a
// disabled one-line notice replaces the check list. The caller's transfer then puts the new
// explanation on the screen.
void SelectionPage::ShowNothingFound() {
    WizardFrame& frame = *OwnerFrame();
    // Finish is made usable before the other buttons go, so that the frame has a button to give
    // the focus to when Cancel is hidden and Next is disabled.
    frame.ShowButton(WizardFrame::kFinishButton, true);
    frame.EnableFinish(true);
    frame.ShowButton(IDCANCEL, false);
    selectAllBox_.Enable(false);
    checkList_.Enable(false);
    explanation_ = kNothingFoundExplanation;
    frame.EnableBack(false);
    frame.EnableNext(false);
    checkList_.Show(false);
    noticeList_.Show(true);
    noticeList_.ResetContent();
    noticeList_.AddString(kNothingRemovable);
    noticeList_.Enable(false);
}

int SelectionPage::BackTarget() {
    // The welcome page expects Next on.
    OwnerFrame()->EnableNext(true);
    // 0 means the previous page in the frame's list.
    return 0;
}

// Hands over all entries with their state, the unchecked ones too: three entries with one checked
// give three items, one of them true. If the marking returns 0, the answer -1 keeps the wizard on
// this page; otherwise 0 moves it to the next one.
int SelectionPage::NextTarget() {
    std::vector<components::ListedEntry> entries;
    for (int index = 0, count = checkList_.Count(); index < count; ++index) {
        entries.push_back({checkList_.ItemText(index), checkList_.Check(index) == BST_CHECKED});
    }
    if (components::MarkPickedComponents(components::TheCatalogue(), entries) == 0) {
        OwnerFrame()->ShowMessageBox(*this, kNothingSelected, kCaption, MB_OK);
        return -1;
    }
    return 0;
}

bool SelectionPage::EnterMeansNext(HWND focus) {
    return focus != nullptr && (focus == checkList_.Handle() || focus == selectAllBox_.Handle());
}

bool SelectionPage::OnCommand(int id, int code, HWND control) {
    // A mere change of the selected line recounts as well, which gives the same result as before.
    if (id == IDC_COMPONENT_LIST && (code == win::CLBN_CHKCHANGE || code == LBN_SELCHANGE)) {
        OnEntryChanged();
        return true;
    }
    if (id == IDC_SELECT_ALL && code == BN_CLICKED) {
        OnSelectAll();
        return true;
    }
    return WizardPage::OnCommand(id, code, control);
}

// Keeps the select-all box in step with the entries: of four entries, four checks set it and three
// clear it. The selectAllChecked flag is not touched here, as on this page only a click on the box
// itself writes it.
void SelectionPage::OnEntryChanged() {
    int checked = checkList_.CheckedCount();
    selectAllBox_.SetCheck(checked == checkList_.Count() ? BST_CHECKED : BST_UNCHECKED);
    UpdateNext();
}

void SelectionPage::OnSelectAll() {
    // The box has toggled itself already.
    int state = selectAllBox_.Check() == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
    for (int index = 0, count = checkList_.Count(); index < count; ++index) {
        checkList_.SetCheck(index, state);
    }
    components::selectAllChecked = state == BST_CHECKED ? 1 : 0;
    // Once, after the whole list has its new state, since Next depends on the total.
    UpdateNext();
}

void SelectionPage::UpdateNext() {
    OwnerFrame()->EnableNext(checkList_.Count() > 0 && checkList_.CheckedCount() > 0);
}

HBRUSH SelectionPage::OnCtlColor(HDC dc, HWND control, int kind) {
    return headerLabels_.ControlColours(Handle(), dc, control, kind);
}

// Opens a paint context and draws nothing in it: what the page shows comes from its child
// controls.
bool SelectionPage::OnPaint() {
    win::PaintDc paint(Handle());
    return true;
}

}  // namespace app
