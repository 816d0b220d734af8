#pragma once

// A frame whose page area is not at its corner, and pages whose templates put
// them somewhere else again.
#define IDD_OFFSET_FRAME 950
#define IDC_OFFSET_AREA 951
#define IDD_OFFSET_PAGE_ONE 952
#define IDD_OFFSET_PAGE_TWO 953
