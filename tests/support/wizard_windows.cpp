/*
 * Tells the wizard's pages apart by the controls they hold and reads the state of the frame's
 * buttons, using window handles alone. PageWindows gathers the frame's dialog-class children, and
 * the page lookups put what it returns through KindOfPage. Nothing is kept between calls, so each
 * answer holds only for the moment it was taken.
 */
#include "tests/support/wizard_windows.h"

#include <vector>

#include "resources/resource_ids.h"
#include "tests/support/desktop.h"

namespace wizard_windows {

namespace {

// Direct children only, in Z order from the top. IsWindowVisible also asks the ancestors, so under
// a hidden frame visibleOnly finds no page.
std::vector<HWND> PageWindows(HWND frame, bool visibleOnly) {
    std::vector<HWND> pages;
    for (HWND child = GetWindow(frame, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsDialogWindow(child) && (!visibleOnly || IsWindowVisible(child))) {
            pages.push_back(child);
        }
    }
    return pages;
}

}  // namespace

const char* PageName(Page page) {
    switch (page) {
        case Page::kNone:
            return "none";
        case Page::kWelcome:
            return "welcome";
        case Page::kSelection:
            return "selection";
        case Page::kRemoval:
            return "removal";
        case Page::kFinish:
            return "finish";
        case Page::kSeveral:
            return "several";
        case Page::kUnknown:
            return "unknown";
    }
    return "?";
}

bool IsDialogWindow(HWND window) { return desktop::ClassName(window) == "#32770"; }

// The finish page has its outcome list, shown or not (its title says what the
// removal came to); the welcome page is told by its title.
Page KindOfPage(HWND page) {
    // The first control found decides, so the order of these checks is part of the answer.
    if (GetDlgItem(page, IDC_PROGRESS) != nullptr) return Page::kRemoval;
    if (GetDlgItem(page, IDC_SELECT_ALL) != nullptr) return Page::kSelection;
    if (GetDlgItem(page, IDC_OUTCOME_LIST) != nullptr) return Page::kFinish;
    std::string title = desktop::Text(GetDlgItem(page, IDC_TITLE));
    if (title == "Hoxa ActiveX 제거를 시작합니다.") return Page::kWelcome;
    return Page::kUnknown;
}

Page PageOnDisplay(HWND frame) {
    std::vector<HWND> pages = PageWindows(frame, true);
    if (pages.empty()) return Page::kNone;
    if (pages.size() > 1) return Page::kSeveral;
    return KindOfPage(pages.front());
}

HWND PageWindowOnDisplay(HWND frame) {
    std::vector<HWND> pages = PageWindows(frame, true);
    // Two visible pages give null just as none does; PageOnDisplay tells the two cases apart.
    return pages.size() == 1 ? pages.front() : nullptr;
}

HWND PageWindow(HWND frame, Page page) {
    for (HWND window : PageWindows(frame, false)) {
        // KindOfPage returns neither kNone nor kSeveral, so asking for those gives null.
        if (KindOfPage(window) == page) return window;
    }
    return nullptr;
}

std::string Buttons(HWND frame) {
    auto state = [frame](const char* name, int id) {
        HWND button = GetDlgItem(frame, id);
        if (button == nullptr) return std::string(name) + "=missing";
        std::string text = std::string(name) + "=";
        if (!IsWindowVisible(button)) text += "hidden,";
        return text + (IsWindowEnabled(button) ? "on" : "off");
    };
    return state("back", IDC_BACK) + " " + state("next", IDC_NEXT) + " " +
           state("finish", IDC_FINISH) + " " + state("cancel", IDCANCEL);
}

}  // namespace wizard_windows
