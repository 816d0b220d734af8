#pragma once

// Resources of the image test program itself.
#define IDB_PHOTO 101  // 40 x 20: red left half, blue right half, magenta 8 x 8 top left
#define IDB_STRIP 102  // 64 x 16: four 16 x 16 frames red, green, blue, yellow
#define IDI_BADGE 110  // 32 x 32 green with a transparent 2-pixel border; 16 x 16 orange
#define IDS_GREETING 120
#define IDS_KOREAN 121

// Resources of the picture module fixture.
#define IDB_MODULE_PHOTO 201  // 30 x 10 cyan
#define IDI_MODULE_BADGE 210
