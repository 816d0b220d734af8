// The program's resources as Windows reads them: the pictures' sizes and
// depths, the icon's images, the templates' texts (through code page 949 and
// back) and the frame's layout.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "resources/resource_ids.h"
#include "win/common_controls.h"
#include "win/dialog.h"

namespace {

// Checks the resources of the running executable in two ways: pictures and the icon group are read
// as raw bytes, while the dialog templates are turned into real windows and queried. The raw side
// goes through Resource, which returns the bytes that the structs are laid over. The window side
// goes through TheWindows, whose frame and pages several tests share, so a test must leave them as
// it found them. The object below is initialised before a test runs, hence before the first dialog
// is created.
const win::Module commonControls = win::LoadCommonControls(ICC_PROGRESS_CLASS);

// Returns null when the resource does not exist. The bytes belong to the module and are not freed
// by the caller.
const void* Resource(int id, LPCSTR type) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    return found != nullptr ? LockResource(LoadResource(module, found)) : nullptr;
}

TEST(Resources, BitmapsHaveTheirSizesAt8BitsPerPixel) {
    // For example, 191 x 290 at 125 percent is 238.75 x 362.5, so the table expects 239 x 363.
    struct Case {
        int id;
        LONG width;
        LONG height;
    };
    // At 100 percent, and as many times larger as the scales they are drawn
    // for (halves round up).
    for (const Case& test :
         {Case{IDB_SIDE_PICTURE, 191, 290}, Case{IDB_HEADER_LEFT, 191, 53},
          Case{IDB_HEADER_RIGHT, 392, 53}, Case{IDB_SIDE_PICTURE_125, 239, 363},
          Case{IDB_HEADER_LEFT_125, 239, 66}, Case{IDB_HEADER_RIGHT_125, 490, 66},
          Case{IDB_SIDE_PICTURE_150, 287, 435}, Case{IDB_HEADER_LEFT_150, 287, 80},
          Case{IDB_HEADER_RIGHT_150, 588, 80}, Case{IDB_SIDE_PICTURE_200, 382, 580},
          Case{IDB_HEADER_LEFT_200, 382, 106}, Case{IDB_HEADER_RIGHT_200, 784, 106}}) {
        SCOPED_TRACE(test.id);
        // A bitmap resource has no BITMAPFILEHEADER; its data begins with the info header.
        auto* header = static_cast<const BITMAPINFOHEADER*>(Resource(test.id, RT_BITMAP));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->biWidth, test.width);
        // The height is negative in a top-down bitmap, so only its magnitude counts.
        EXPECT_EQ(std::abs(header->biHeight), test.height);
        EXPECT_EQ(header->biBitCount, 8);
    }
}

#pragma pack(push, 2)
// Laid directly over the resource bytes, so the packing matters: an entry takes 14 bytes and the
// first starts at offset 6. With default alignment the DWORD would round these to 16 and 8, and
// every field read from the entries would be wrong.
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    // Names the RT_ICON resource that holds the image itself.
    WORD id;
};
struct IconGroup {
    WORD reserved;
    WORD type;
    WORD count;
    // Stands for as many entries as count says; loops must be bounded by count, not by this
    // array's size.
    IconGroupEntry entries[1];
};
#pragma pack(pop)

// 16 and 32 pixels at every depth; the sizes that the title bar and the task
// switcher take at 125 to 200 percent at 32 bits; 256 (0 in the directory) as
// PNG. Asked for each size, the system picks the image drawn for it.
TEST(Resources, IconHasAnImageForEverySizeTheScalesAskFor) {
    auto* group = static_cast<const IconGroup*>(Resource(IDR_MAINFRAME, RT_GROUP_ICON));
    ASSERT_NE(group, nullptr);
    // A set makes the comparison independent of the directory's order.
    std::set<std::pair<int, int>> images;
    for (WORD i = 0; i < group->count; ++i) {
        images.insert({group->entries[i].width, group->entries[i].bitCount});
    }
    EXPECT_EQ(images, (std::set<std::pair<int, int>>{{16, 4},
                                                     {16, 8},
                                                     {16, 32},
                                                     {32, 4},
                                                     {32, 8},
                                                     {32, 32},
                                                     {20, 32},
                                                     {24, 32},
                                                     {40, 32},
                                                     {48, 32},
                                                     {64, 32},
                                                     {0, 32}}));
    // The small icon's 16 and the large icon's 32 pixels at 100, 125, 150 and 200 percent give 16,
    // 20, 24, 32 and 32, 40, 48, 64; 256 is added to them.
    for (int size : {16, 20, 24, 32, 40, 48, 64, 256}) {
        SCOPED_TRACE(size);
        // The function takes a non-const pointer, hence the cast. It returns an RT_ICON id, or 0
        // on failure.
        const int id = LookupIconIdFromDirectoryEx(
            reinterpret_cast<BYTE*>(const_cast<IconGroup*>(group)), TRUE, size, size, 0);
        ASSERT_NE(id, 0);
        // The id alone tells neither size nor depth, so it is traced back to its directory entry.
        const IconGroupEntry* picked = nullptr;
        for (WORD i = 0; i < group->count; ++i) {
            if (group->entries[i].id == id) picked = &group->entries[i];
        }
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(picked->width == 0 ? 256 : picked->width, size);
        // Sizes 16 and 32 also exist at 4 and 8 bits, so here the depth picked is a real choice;
        // it depends on the display's colour depth too.
        EXPECT_EQ(picked->bitCount, 32);
        // LoadImageA can stretch a neighbouring size, so a handle alone would not prove an exact
        // match; the checks on picked do that. Without LR_SHARED the icon is ours to destroy.
        HICON icon = static_cast<HICON>(LoadImageA(
            GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON, size, size, 0));
        EXPECT_NE(icon, nullptr);
        if (icon != nullptr) DestroyIcon(icon);
    }
    auto* large = static_cast<const BYTE*>(
        Resource(LookupIconIdFromDirectoryEx(reinterpret_cast<BYTE*>(const_cast<IconGroup*>(group)),
                                             TRUE, 256, 256, 0),
                 RT_ICON));
    ASSERT_NE(large, nullptr);
    // The eight bytes are the PNG signature; an image stored as a bitmap would start with a
    // BITMAPINFOHEADER instead.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(large), 8), "\x89PNG\r\n\x1a\n");
}

// Holds up to 511 characters and cuts off the rest. A missing control gives an empty string, just
// as an empty one does.
std::wstring ItemText(HWND dialog, int id) {
    wchar_t text[512] = {};
    GetDlgItemTextW(dialog, id, text, 512);
    return text;
}

// Screen coordinates let windows with different parents be compared directly.
RECT ScreenRect(HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    return bounds;
}

// The frame and every page, made from their templates as the program makes
// them; once for all cases, since each window that goes costs Wine a while.
struct Windows {
    // Declared first, so it is destroyed after the pages, whose parent it is.
    win::Dialog frame{IDD_WIZARD};
    win::Dialog welcome{IDD_WELCOME};
    win::Dialog selection{IDD_SELECTION};
    win::Dialog finish{IDD_FINISH};
    win::Dialog spare{IDD_SPARE_PAGE};
    win::Dialog removal{IDD_REMOVAL};

    // Failures are not reported here; the tests assert on the handles before relying on them.
    Windows() {
        if (!frame.Create()) return;
        ShowWindow(frame.Handle(), SW_HIDE);
        for (win::Dialog* page : {&welcome, &selection, &finish, &spare, &removal}) {
            page->Create(frame.Handle());
        }
    }
};

// Built on the first call, so a run of only the picture tests creates no windows, and destroyed at
// exit before commonControls.
Windows& TheWindows() {
    static Windows windows;
    return windows;
}

TEST(Resources, TemplatesCarryTheirTexts) {
    Windows& windows = TheWindows();
    struct Case {
        // The control ids repeat from page to page (IDC_TITLE is on four), so a case needs its
        // dialog as well.
        const win::Dialog& dialog;
        int id;
        std::wstring text;
    };
    const Case cases[] = {
        {windows.frame, IDC_FINISH, L"종료"},
        {windows.frame, IDC_BACK, L"< 뒤로"},
        {windows.frame, IDC_NEXT, L"다음 >"},
        {windows.frame, IDCANCEL, L"취소"},
        {windows.welcome, IDC_TITLE, L"Hoxa ActiveX 제거를 시작합니다."},
        {windows.welcome, IDC_BODY,
         L"이 프로그램은 당신의 컴퓨터에서 Hoxa ActiveX를 제거할 것입니다.  \r\n\r\n제거를 "
         L"시작하기 전에 열려 있는 모든 인터넷 브라우저를 닫아 주시기 "
         L"바랍니다.\r\n\r\n계속하시려면 "
         L"'다음' 버튼을 눌러 주세요."},
        {windows.finish, IDC_TITLE, L"제거 완료"},
        {windows.finish, IDC_BODY, L"선택하신 Hoxa ActiveX의 제거가 완료되었습니다."},
        {windows.selection, IDC_TITLE, L"Hoxa ActiveX 제거"},
        {windows.selection, IDC_SUBTITLE, L"Hoxa ActiveX를 제거하기"},
        {windows.selection, IDC_EXPLANATION,
         L"시스템에서 Hoxa ActiveX 및 구성요소를 제거하려고 합니다.\r\n제거를 원하는 프로그램을 "
         L"선택하시고서 '다음' 버튼을 누르시면 제거가 시작됩니다."},
        {windows.selection, IDC_SELECT_ALL, L"전체선택"},
        {windows.selection, IDC_INFO_LINE, L""},
        {windows.removal, IDC_TITLE, L"Hoxa ActiveX 제거"},
        {windows.removal, IDC_SUBTITLE, L"Hoxa ActiveX를 제거하는 동안 잠시 기다려 주세요."},
        {windows.removal, IDC_STATUS,
         L"시스템에서 선택하신 Hoxa ActiveX 및 구성요소를 제거하는 중입니다."},
    };
    ASSERT_NE(windows.frame.Handle(), nullptr);
    wchar_t caption[64] = {};
    GetWindowTextW(windows.frame.Handle(), caption, 64);
    EXPECT_EQ(std::wstring(caption), L"Hoxa ActiveX 매니저");
    for (const Case& test : cases) {
        SCOPED_TRACE("template " + std::to_string(test.dialog.TemplateId()) + ", control " +
                     std::to_string(test.id));
        // Without this, the case that expects an empty IDC_INFO_LINE would pass even if the
        // control were missing.
        ASSERT_NE(test.dialog.Item(test.id), nullptr);
        EXPECT_EQ(ItemText(test.dialog.Handle(), test.id), test.text);
    }
}

TEST(Resources, PagesCoverThePageAreaAndStartHiddenAndDisabled) {
    Windows& windows = TheWindows();
    ASSERT_NE(windows.frame.Handle(), nullptr);
    RECT area = ScreenRect(windows.frame.Item(IDC_PAGE_AREA));
    for (const win::Dialog* page : {&windows.welcome, &windows.selection, &windows.finish,
                                    &windows.spare, &windows.removal}) {
        SCOPED_TRACE(page->TemplateId());
        ASSERT_NE(page->Handle(), nullptr);
        LONG style = GetWindowLongA(page->Handle(), GWL_STYLE);
        EXPECT_TRUE(style & WS_CHILD);
        EXPECT_TRUE(style & WS_DISABLED);
        // Reads the page's own style bit. IsWindowVisible would be false for any page here,
        // because the frame is hidden.
        EXPECT_FALSE(style & WS_VISIBLE);
        RECT bounds = ScreenRect(page->Handle());
        EXPECT_EQ(bounds.right - bounds.left, area.right - area.left);
        EXPECT_EQ(bounds.bottom - bounds.top, area.bottom - area.top);
    }
}

TEST(Resources, FinishAndCancelShareOnePlaceAndNoButtonIsTheDefault) {
    Windows& windows = TheWindows();
    ASSERT_NE(windows.frame.Handle(), nullptr);
    RECT finish = ScreenRect(windows.frame.Item(IDC_FINISH));
    RECT cancel = ScreenRect(windows.frame.Item(IDCANCEL));
    // The two can share a place because Finish starts hidden, which the next check confirms.
    EXPECT_TRUE(EqualRect(&finish, &cancel));
    EXPECT_FALSE(GetWindowLongA(windows.frame.Item(IDC_FINISH), GWL_STYLE) & WS_VISIBLE);
    for (int id : {IDC_FINISH, IDC_BACK, IDC_NEXT, IDCANCEL}) {
        SCOPED_TRACE(id);
        // The low four bits hold the button's type as a number, not as flags: BS_AUTOCHECKBOX is 3
        // and contains the bit of BS_DEFPUSHBUTTON, 1. So the masked value is compared whole.
        EXPECT_NE(GetWindowLongA(windows.frame.Item(id), GWL_STYLE) & 0x0F,
                  static_cast<LONG>(BS_DEFPUSHBUTTON));
    }
}

}  // namespace
