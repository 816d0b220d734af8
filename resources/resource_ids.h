#pragma once

// Resource and control identifiers shared by the resource script and the code.

// The application icon group: 32x32 and 16x16 images at 4, 8 and 32 bits per
// pixel, 20, 24, 40, 48 and 64 square at 32 bits and 256 square as PNG.
#define IDR_MAINFRAME 128

// Bitmaps: the welcome and finish pages' side picture, and the two parts of the
// selection and removal pages' header.
#define IDB_SIDE_PICTURE 129
#define IDB_HEADER_LEFT 130
#define IDB_HEADER_RIGHT 131
// The same three drawn for screens at 125, 150 and 200 percent scale: the
// 100 percent ID plus 30, 60 and 90.
#define IDB_SIDE_PICTURE_125 159
#define IDB_HEADER_LEFT_125 160
#define IDB_HEADER_RIGHT_125 161
#define IDB_SIDE_PICTURE_150 189
#define IDB_HEADER_LEFT_150 190
#define IDB_HEADER_RIGHT_150 191
#define IDB_SIDE_PICTURE_200 219
#define IDB_HEADER_LEFT_200 220
#define IDB_HEADER_RIGHT_200 221

// Dialog templates: the wizard frame and its pages. 140 is a spare page that
// the wizard never shows.
#define IDD_WIZARD 102
#define IDD_WELCOME 137
#define IDD_SELECTION 138
#define IDD_FINISH 139
#define IDD_SPARE_PAGE 140
#define IDD_REMOVAL 141

// Frame: the control whose rectangle marks where pages go. The buttons have
// the IDs WizardFrame gives them (12323 Back, 12324 Next, 12325 Finish, 2 Cancel).
#define IDC_PAGE_AREA 1010
#define IDC_BACK 12323
#define IDC_NEXT 12324
#define IDC_FINISH 12325

// A control the code never addresses.
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// Pages.
#define IDC_SELECT_ALL 1000
#define IDC_COMPONENT_LIST 1001
#define IDC_LOG_LIST 1001
#define IDC_PROGRESS 1002
#define IDC_STATUS 1003
#define IDC_NOTICE_LIST 1004
#define IDC_EXPLANATION 1005
#define IDC_HEADER_PICTURE 1006
#define IDC_SIDE_PICTURE 1009
#define IDC_HEADER_LEFT_PICTURE 1011
#define IDC_INFO_LINE 1007
#define IDC_OUTCOME_LIST 1008
#define IDC_TITLE 1018
#define IDC_SUBTITLE 1019
#define IDC_BODY 1019
