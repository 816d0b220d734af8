#pragma once

// The check list box's test dialog.
#define IDD_CHECK_LIST_TEST 910
#define IDC_CHECK_LIST 1001
