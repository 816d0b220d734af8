// The finish page on a real frame under X, for each kind of outcome a removal
// comes to: its title, its text and the list of components concerned read
// back from the windows, each text measured with the font its control draws
// with, and the text and list placed within the page beside the side picture.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_wizard_dialog.h"
#include "app/finish_page.h"
#include "app/wizard_frame.h"
#include "app/wrapped_list.h"
#include "components/component_remains.h"
#include "resources/resource_ids.h"
#include "tests/app/wizard/modal_run.h"
#include "tests/support/desktop.h"
#include "tests/support/window_pixels.h"
#include "tests/support/wizard_windows.h"
#include "win/device_contexts.h"
#include "win/screen_scale.h"
#include "win/unique_handle.h"

namespace {

using components::ComponentRemains;
using components::Remnant;
using components::RemovalOutcome;
using wizard_testing::ModalRun;

constexpr char kGoneTitle[] = "제거 완료";
constexpr char kGoneBody[] = "선택하신 Hoxa ActiveX의 제거가 완료되었습니다.";
constexpr char kRestartTitle[] = "다시 시작 필요";
constexpr char kRestartBody[] =
    "사용 중인 파일은 Windows를 다시 시작할 때 삭제됩니다.\r\n제거를 마치려면 Windows를 다시 "
    "시작해 주세요.";
constexpr char kStayedTitle[] = "일부 항목 남음";
constexpr char kStayedBody[] = "선택하신 Hoxa ActiveX 중 다음 항목이 남았습니다.";
constexpr char kStayedAndRestartBody[] =
    "선택하신 Hoxa ActiveX 중 다음 항목이 남았습니다.\r\n괄호 안의 항목은 Windows를 다시 시작할 "
    "때 삭제됩니다.";

// The frame of the program with the finish page alone, which it shows at once,
// run modally on a thread of its own.
struct FinishWizard {
    explicit FinishWizard(RemovalOutcome shown) : outcome(std::move(shown)) {
        frame = run.Window();
        desktop::WaitFor([this] {
            return wizard_windows::PageOnDisplay(frame) == wizard_windows::Page::kFinish &&
                   wizard_windows::Buttons(frame) == "back=off next=off finish=on cancel=hidden,on";
        });
        page = wizard_windows::PageWindowOnDisplay(frame);
    }
    ~FinishWizard() {
        if (frame != nullptr) {
            SendMessageA(frame, WM_COMMAND, MAKEWPARAM(IDC_FINISH, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(frame, IDC_FINISH)));
        }
    }

    RemovalOutcome outcome;
    app::AppWizardDialog dialog;
    app::FinishPage finish{outcome};
    ModalRun run{[this] {
        dialog.AddPage(finish, IDD_FINISH);
        return static_cast<int>(dialog.DoModal());
    }};
    HWND frame = nullptr;
    HWND page = nullptr;
};

RECT RectOnPage(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::string Describe(const RECT& rect) {
    return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + ")-(" +
           std::to_string(rect.right) + "," + std::to_string(rect.bottom) + ")";
}

// A device context of a window with the font the window draws with.
struct FontDc {
    explicit FontDc(HWND window)
        : dc(window),
          font(dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageA(window, WM_GETFONT, 0, 0))) {}
    HDC Get() const { return dc.Get(); }
    win::WindowDc dc;
    win::SelectionScope font;
};

int TextWidth(HDC dc, const std::string& text) {
    std::size_t end = text.find_last_not_of(' ');
    SIZE size{};
    if (end != std::string::npos) {
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(end + 1), &size);
    }
    return size.cx;
}

int RowHeight(HDC dc) {
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    return metrics.tmHeight;
}

std::vector<std::string> Paragraphs(const std::string& text) {
    std::vector<std::string> paragraphs;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        paragraphs.push_back(text.substr(start, end - start));
    }
    paragraphs.push_back(text.substr(start));
    return paragraphs;
}

// A static's text is whole in its window: each paragraph on one line (so no
// word is cut or broken), and every line above the window's bottom.
void ExpectTextFits(HWND control, const char* what) {
    RECT client{};
    GetClientRect(control, &client);
    FontDc dc(control);
    std::vector<std::string> paragraphs = Paragraphs(desktop::Text(control));
    for (const std::string& paragraph : paragraphs) {
        EXPECT_LE(TextWidth(dc.Get(), paragraph), client.right)
            << what << ": \"" << paragraph << "\" is wider than its control";
    }
    int height = static_cast<int>(paragraphs.size()) * RowHeight(dc.Get());
    EXPECT_LE(height, client.bottom) << what << " needs " << height << " px, has " << client.bottom;
}

// A list line is whole in its item: its rows joined give it back, each row
// breaks after a space and fits the item's width, and the item is as high as
// its rows, with the room around them at the list's scale.
void ExpectLineFits(HWND list, int index, const std::string& line, int dpi) {
    const app::WrappedList::Spacing spacing = app::WrappedList::SpacingAt(dpi);
    RECT client{};
    GetClientRect(list, &client);
    RECT item = desktop::ListItemRect(list, index);
    EXPECT_EQ(item.right - item.left, client.right) << "an item as wide as the list";
    EXPECT_LE(item.bottom - item.top, client.bottom) << "an item higher than the list";
    RECT area = app::WrappedList::TextArea(item, spacing);
    int width = area.right - area.left;
    FontDc dc(list);
    std::vector<std::string> rows =
        app::WrappedList::Rows(dc.Get(), line, width, spacing.hangingIndent);
    std::string joined;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE("row " + std::to_string(row) + ": " + rows[row]);
        joined += rows[row];
        int indent = row == 0 ? 0 : spacing.hangingIndent;
        EXPECT_LE(TextWidth(dc.Get(), rows[row]) + indent, width) << "wider than the item";
        if (row + 1 < rows.size()) {
            EXPECT_EQ(rows[row].back(), ' ') << "broken inside a word";
        }
    }
    EXPECT_EQ(joined, line);
    EXPECT_EQ(static_cast<int>(rows.size()) * RowHeight(dc.Get()), area.bottom - area.top)
        << rows.size() << " rows in an item " << item.bottom - item.top << " px high";
}

// The side picture: the page's bitmap static.
HWND SidePicture(HWND page) {
    for (HWND child = GetWindow(page, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) return child;
    }
    return nullptr;
}

struct OutcomeCase {
    const char* name;
    RemovalOutcome outcome;
    const char* title;
    const char* body;
    // The list's lines; none when the list is not shown.
    std::vector<std::string> lines;
};

ComponentRemains Remains(int index, std::vector<Remnant> remnants,
                         std::vector<Remnant> awaitingRestart = {}) {
    return ComponentRemains{index, std::move(remnants), std::move(awaitingRestart)};
}

const std::vector<Remnant> kEverything = {Remnant::kZelkModuleFolder, Remnant::kActiveXModuleFolder,
                                          Remnant::kModuleFile,       Remnant::kClassKey,
                                          Remnant::kUninstallEntry,   Remnant::kSavedFile,
                                          Remnant::kSavedFile,        Remnant::kSavedValue,
                                          Remnant::kCompanionClass,   Remnant::kCompanionFile};

// Every filled slot of the catalogue kept everything, the companion owner's
// files waiting for a restart besides.
RemovalOutcome EverythingStayed() {
    RemovalOutcome outcome;
    for (int slot = 0; slot < components::kFilledSlots; ++slot) {
        outcome.components.push_back(
            Remains(slot, kEverything,
                    slot == components::kCompanionOwnerSlot
                        ? std::vector<Remnant>{Remnant::kModuleFile, Remnant::kCompanionFile}
                        : std::vector<Remnant>{}));
    }
    return outcome;
}

const char kEverythingText[] =
    "Zelk 모듈 폴더, ActiveX 모듈 폴더, 모듈 파일, 클래스 등록, 프로그램 목록 항목, 저장 파일, "
    "저장 값, 동반 클래스 등록, 동반 모듈 파일";

std::vector<std::string> EverythingStayedLines() {
    const char* names[] = {"Hoxa 키보드 보안",
                           "Hoxa 공인인증 모듈",
                           "Hoxa 파일 업로드 컨트롤",
                           "Hoxa 파일 다운로드 관리자",
                           "Hoxa 전자서명 모듈",
                           "Hoxa 웹 인쇄 컨트롤",
                           "Hoxa 메신저 연동 모듈",
                           "Hoxa 통합 설치 관리자",
                           "Hoxa 동영상 플레이어",
                           "Hoxa 화면 캡처 도구",
                           "Hoxa 개인 방화벽",
                           "Hoxa 원격 지원 에이전트",
                           "Hoxa 툴바",
                           "HOXA 툴바 검색창",
                           "Hoxa 메일 첨부 도우미",
                           "Hoxa 전자문서 뷰어",
                           "Hoxa 결제 보안 모듈",
                           "Hoxa 자동 업데이트",
                           "Hoxa 글꼴 설치 도우미",
                           "Hoxa 브라우저 도우미 개체"};
    std::vector<std::string> lines;
    for (int slot = 0; slot < components::kFilledSlots; ++slot) {
        std::string line = std::string(names[slot]) + ": " + kEverythingText;
        if (slot == components::kCompanionOwnerSlot) {
            line += " (다시 시작할 때 삭제: 모듈 파일, 동반 모듈 파일)";
        }
        lines.push_back(line);
    }
    return lines;
}

const std::vector<OutcomeCase>& Cases() {
    static const std::vector<OutcomeCase> cases = {
        {"gone", {{Remains(0, {}), Remains(12, {})}}, kGoneTitle, kGoneBody, {}},
        {"restart",
         {{Remains(0, {}, {Remnant::kModuleFile}), Remains(5, {}),
           Remains(7, {}, {Remnant::kZelkModuleFolder, Remnant::kCompanionFile})}},
         kRestartTitle,
         kRestartBody,
         {"Hoxa 키보드 보안: 모듈 파일", "Hoxa 통합 설치 관리자: Zelk 모듈 폴더, 동반 모듈 파일"}},
        {"stayed",
         {{Remains(3, {Remnant::kZelkModuleFolder}), Remains(4, {}),
           Remains(13, {Remnant::kModuleFile, Remnant::kClassKey})}},
         kStayedTitle,
         kStayedBody,
         {"Hoxa 파일 다운로드 관리자: Zelk 모듈 폴더", "HOXA 툴바 검색창: 모듈 파일, 클래스 등록"}},
        // A component that only waits for a restart is named beside those
        // that kept something: the restart completes its removal.
        {"stayed_and_restart",
         {{Remains(1, {}, {Remnant::kActiveXModuleFolder, Remnant::kSavedFile}),
           Remains(7, {Remnant::kClassKey, Remnant::kCompanionClass, Remnant::kCompanionClass},
                   {Remnant::kModuleFile, Remnant::kCompanionFile})}},
         kStayedTitle,
         kStayedAndRestartBody,
         {"Hoxa 공인인증 모듈: (다시 시작할 때 삭제: ActiveX 모듈 폴더, 저장 파일)",
          "Hoxa 통합 설치 관리자: 클래스 등록, 동반 클래스 등록 (다시 시작할 때 삭제: 모듈 "
          "파일, 동반 모듈 파일)"}},
        {"long_list", EverythingStayed(), kStayedTitle, kStayedAndRestartBody,
         EverythingStayedLines()},
    };
    return cases;
}

// The page shows the case's title, text and lines, each whole at the scale,
// the text and the list within the page beside the side picture.
void ExpectOutcomeShownWhole(const FinishWizard& wizard, const OutcomeCase& c, int dpi) {
    HWND title = GetDlgItem(wizard.page, IDC_TITLE);
    HWND body = GetDlgItem(wizard.page, IDC_BODY);
    HWND list = GetDlgItem(wizard.page, IDC_OUTCOME_LIST);
    HWND picture = SidePicture(wizard.page);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(picture, nullptr);

    EXPECT_EQ(desktop::Text(title), c.title);
    EXPECT_EQ(desktop::Text(body), c.body);
    ExpectTextFits(title, "the title");
    ExpectTextFits(body, "the text");
    RECT page{};
    GetClientRect(wizard.page, &page);
    RECT pictureRect = RectOnPage(picture);
    RECT bodyRect = RectOnPage(body);
    EXPECT_GE(bodyRect.left, pictureRect.right) << "the text over the side picture";

    EXPECT_EQ(IsWindowVisible(list) != FALSE, !c.lines.empty());
    EXPECT_EQ(desktop::ListItems(list), c.lines);
    if (c.lines.empty()) return;
    RECT listRect = RectOnPage(list);
    EXPECT_GE(listRect.top, bodyRect.bottom) << "the list over the text";
    EXPECT_GE(listRect.left, pictureRect.right) << "the list over the side picture";
    EXPECT_LE(listRect.right, page.right) << Describe(listRect) << " beyond the page";
    EXPECT_LE(listRect.bottom, page.bottom) << Describe(listRect) << " beyond the page";
    RECT client{};
    GetClientRect(list, &client);
    for (int index = 0; index < static_cast<int>(c.lines.size()); ++index) {
        SCOPED_TRACE("line " + std::to_string(index) + ": " + c.lines[index]);
        ExpectLineFits(list, index, c.lines[index], dpi);
    }
    // The whole list can be read: a long one scrolls to its last line.
    int last = static_cast<int>(c.lines.size()) - 1;
    SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(last), 0);
    RECT lastItem = desktop::ListItemRect(list, last);
    EXPECT_LE(lastItem.bottom, client.bottom) << "the last line cannot be scrolled to";
    EXPECT_GE(lastItem.top, 0);
    if (std::string(c.name) == "long_list") {
        EXPECT_GT(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0) << "the long list scrolled";
    }
    SendMessageA(list, LB_SETTOPINDEX, 0, 0);
}

// The window and its controls painted anew, as they are on the screen.
testing_support::Pixels PaintedPicture(HWND window) {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return testing_support::Pixels::OfWindow(window);
}

class FinishPageOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(FinishPageOutcome, SaysWhatTheRemovalCameToAndEveryTextFits) {
    const OutcomeCase& c = GetParam();
    FinishWizard wizard(c.outcome);
    ASSERT_NE(wizard.page, nullptr) << "the finish page is not on display";
    ExpectOutcomeShownWhole(wizard, c, win::WindowDpi(wizard.frame));
    EXPECT_TRUE(desktop::Screenshot(wizard.frame, std::string("finish_page_") + c.name));
}

// The frame moved to a monitor of twice the scale, as the system tells it
// (with the size the frame asked for): the text and the list are placed and
// the lines wrapped again for the new font and width; moved back, the page is
// the one it was, pixel for pixel.
TEST_P(FinishPageOutcome, AMoveToAnotherScaleWrapsAndPlacesItAgain) {
    const OutcomeCase& c = GetParam();
    FinishWizard wizard(c.outcome);
    ASSERT_NE(wizard.page, nullptr) << "the finish page is not on display";
    RECT start{};
    GetWindowRect(wizard.frame, &start);
    const int startDpi = win::WindowDpi(wizard.frame);
    auto moveTo = [&](int dpi) {
        SIZE size{start.right - start.left, start.bottom - start.top};
        SendMessageA(wizard.frame, win::kGetDpiScaledSizeMessage, static_cast<WPARAM>(dpi),
                     reinterpret_cast<LPARAM>(&size));
        RECT offered{0, 0, size.cx, size.cy};
        SendMessageA(wizard.frame, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&offered));
    };
    const testing_support::Pixels before = PaintedPicture(wizard.page);
    moveTo(2 * startDpi);
    {
        SCOPED_TRACE("at twice the scale");
        ExpectOutcomeShownWhole(wizard, c, 2 * startDpi);
    }
    EXPECT_TRUE(desktop::Screenshot(wizard.frame, std::string("finish_page_moved_") + c.name));
    moveTo(startDpi);
    {
        SCOPED_TRACE("back at the start's scale");
        ExpectOutcomeShownWhole(wizard, c, startDpi);
    }
    // The page's window thread paints the controls on its own time.
    testing_support::Pixels after;
    desktop::WaitFor([&] { return (after = PaintedPicture(wizard.page)) == before; });
    EXPECT_EQ(after.Differences(before), 0);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, FinishPageOutcome, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<OutcomeCase>& info) {
                             return std::string(info.param.name);
                         });

// The rows of a list line: after ": " or ", " first, after a space when a
// piece is too wide for a row, and a word wider than a row whole on a row of
// its own.
// The widths are made from the font's own extents, so each case sits exactly
// at the edge it tests.
TEST(WrappedListRows, BreakAfterSeparatorsThenSpacesAndNeverInsideAWord) {
    win::MemoryDc dc(CreateCompatibleDC(nullptr));
    win::UniqueGdiObject font(CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                          DEFAULT_QUALITY, DEFAULT_PITCH, "Gulim"));
    win::SelectionScope selected(dc.Get(), font.Get());
    ASSERT_TRUE(selected.Selected());
    auto extent = [&](const std::string& text) { return TextWidth(dc.Get(), text); };
    const int indent = app::WrappedList::SpacingAt(96).hangingIndent;
    struct Case {
        const char* name;
        std::string line;
        int width;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"whole", "가나다: 라마 바사", extent("가나다: 라마 바사"), {"가나다: 라마 바사"}},
        // Filling the row word by word would take "라마" onto the first row.
        {"a piece that fits a row goes whole",
         "가나다라: 라마 바사",
         extent("가나다라: 라마"),
         {"가나다라: ", "라마 바사"}},
        {"a piece too wide for any row goes word by word",
         "가나: 라마 바사 아자 차카 타파",
         extent("가나: 라마 바사"),
         {"가나: 라마 바사 ", "아자 차카 ", "타파"}},
        {"the rows after the first are indented",
         "가나다: 라마 바사, 아자 차카",
         indent + extent("아자 차카") - 1,
         {"가나다: ", "라마 ", "바사, ", "아자 ", "차카"}},
        {"a word too wide keeps a row of its own",
         "가: 나다라마바사아자차카, 타",
         extent("가: 나다"),
         {"가: ", "나다라마바사아자차카, ", "타"}},
        {"empty", "", 50, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::WrappedList::Rows(dc.Get(), c.line, c.width, indent), c.rows);
    }
}

}  // namespace
