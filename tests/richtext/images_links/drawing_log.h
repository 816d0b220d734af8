#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace pictures {

// What a drawing did, read back from an enhanced metafile that recorded it:
// every text drawn, with the font, colours and background mode in force, and
// every line.
struct DrawnText {
    std::string text;  // in the process code page
    POINT at{};
    LOGFONTW font{};
    COLORREF textColor = 0;
    COLORREF backColor = 0;
    int backMode = 0;
};

struct DrawnLine {
    POINT from{};
    POINT to{};
    LOGPEN pen{};
};

struct DrawingLog {
    std::vector<DrawnText> texts;
    std::vector<DrawnLine> lines;

    // The first text that holds part; null when none does.
    const DrawnText* Find(const std::string& part) const;
};

// Runs draw on an enhanced metafile device context of the screen's kind and
// reads back what it drew.
DrawingLog RecordDrawing(const std::function<void(HDC)>& draw);

}  // namespace pictures
