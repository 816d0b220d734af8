#pragma once

// The label tests' page: a header like the wizard's selection page (title 1018
// and subtitle 1019 on white) and labels of other static kinds below it.
#define IDD_LABEL_PAGE 950

#define IDC_LABEL_TITLE 1018
#define IDC_LABEL_SUBTITLE 1019
#define IDC_LABEL_LINK 1020
#define IDC_LABEL_WRAP 1021
#define IDC_LABEL_NOWRAP 1022
#define IDC_LABEL_CENTRED 1023
#define IDC_LABEL_DISABLED 1024
#define IDC_LABEL_SCROLLED 1025
#define IDC_PLAIN_TEXT 1030
