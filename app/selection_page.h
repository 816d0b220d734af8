#pragma once

#include <optional>
#include <string>

#include "app/header_labels.h"
#include "app/wizard_page.h"
#include "components/detection.h"
#include "win/check_list_box.h"
#include "win/control.h"
#include "win/list_box.h"

namespace app {

// The page that lists the installed components (template 138). Detection fills
// its check list once per process; the user picks entries, one by one or with
// the select-all box, and Next marks the picked catalogue entries as selected.
// When nothing is installed the page turns into a notice with Finish only.
class SelectionPage : public WizardPage {
public:
    SelectionPage();

    void OnPageShown() override;
    int BackTarget() override;
    int NextTarget() override;
    // Enter in the check list or on the select-all box: a keyboard user who
    // has picked the entries there means to go on.
    bool EnterMeansNext(HWND focus) override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(win::DataExchange& exchange) override;
    bool OnCommand(int id, int code, HWND control) override;
    HBRUSH OnCtlColor(HDC dc, HWND control, int kind) override;
    bool OnPaint() override;

private:
    void OnEntryChanged();
    void OnSelectAll();
    void UpdateNext();
    void ShowNothingFound();

    // Detections (one per listed component, two for one found in both module
    // folders): 0 exactly when nothing was listed.
    int entryCount_ = 0;
    // From the page's making to its showing: the modules' versions are read
    // while the page comes up and detection's scans walk.
    std::optional<components::RegisteredModuleReading> registryReading_;
    win::CheckListBox checkList_;
    win::ListBox noticeList_;
    HeaderLabels headerLabels_;
    win::Button selectAllBox_;
    std::string explanation_;
    std::string info_;
};

}  // namespace app
