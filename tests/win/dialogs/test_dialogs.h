/*
 * Numbers the dialog templates and their controls as macros, which C++ and resource scripts can
 * both read.
 */
#pragma once

// Templates of the dialog layer's tests.
#define IDD_TEST_MODAL 900
#define IDD_TEST_CHILD 901
#define IDD_TEST_MODELESS 902
#define IDD_TEST_MISSING 999

#define IDC_TEST_EDIT 301
#define IDC_TEST_CHECK 302
#define IDC_TEST_STATIC 303
#define IDC_TEST_OWNER_DRAWN 304
#define IDC_TEST_BUTTON 305
#define IDC_TEST_CHILD_TEXT 311
