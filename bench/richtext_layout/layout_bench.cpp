// Measure plus Draw of a long wrapped paragraph, against the system's own
// DrawTextA with DT_WORDBREAK on the same text, font and rectangle, and how
// both grow when the text doubles. Figures are medians of several runs after
// a warm-up.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "richtext/markup_renderer.h"

namespace {

constexpr int kWidth = 420;
constexpr int kFontSize = 15;
constexpr const char* kFace = "DejaVu Sans";
constexpr int kWarmUps = 2;
constexpr int kRuns = 9;

std::string Paragraph(int words) {
    static const char* const kWords[] = {"removal", "of",     "the",   "components,", "which",
                                         "the",     "wizard", "found", "installed",   "on",
                                         "this",    "system", "-",     "pick",        "some",
                                         "or",      "all",    "of",    "them;",       "then"};
    std::string text;
    for (int i = 0; i < words; ++i) {
        if (i) text += ' ';
        text += kWords[i % 20];
    }
    return text;
}

double MedianMilliseconds(const std::function<void()>& work) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    for (int i = 0; i < kWarmUps; ++i) work();
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        work();
        QueryPerformanceCounter(&end);
        times.push_back(1000.0 * double(end.QuadPart - start.QuadPart) /
                        double(frequency.QuadPart));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Canvas {
    Canvas(int width, int height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        previous = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, width, height, WHITENESS);
    }
    ~Canvas() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

struct Figures {
    double renderer;      // Measure + Draw
    double drawText;      // DT_CALCRECT + DrawTextA
    double drawTextOnly;  // DrawTextA alone
    SIZE measured;
    int drawTextHeight;
};

Figures Run(HDC dc, const std::string& text) {
    Figures figures{};
    richtext::MarkupRenderer renderer;
    renderer.SetStyleRule("body",
                          "font-size: " + std::to_string(kFontSize) + "px; font-family: " + kFace);
    renderer.SetMaxWidth(kWidth);
    figures.renderer = MedianMilliseconds([&] {
        SIZE size{};
        renderer.Measure(dc, text.c_str(), size);
        renderer.Draw(dc, RECT{0, 0, size.cx, size.cy});
        figures.measured = size;
    });

    LOGFONTA logFont{};
    logFont.lfHeight = kFontSize;
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(logFont.lfFaceName, kFace);
    HFONT font = CreateFontIndirectA(&logFont);
    HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    const UINT flags = DT_WORDBREAK | DT_NOPREFIX | DT_LEFT | DT_TOP;
    figures.drawText = MedianMilliseconds([&] {
        RECT rect{0, 0, kWidth, 0};
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, flags | DT_CALCRECT);
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, flags);
        figures.drawTextHeight = rect.bottom - rect.top;
    });
    figures.drawTextOnly = MedianMilliseconds([&] {
        RECT rect{0, 0, kWidth, 4000};
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, flags);
    });
    SelectObject(dc, previous);
    DeleteObject(font);
    return figures;
}

}  // namespace

int main() {
    Canvas canvas(kWidth + 2, 8000);
    std::printf("paragraph wrapped at %d px, %s %d px, median of %d runs after %d warm-ups\n",
                kWidth, kFace, kFontSize, kRuns, kWarmUps);
    std::printf("%7s %7s %12s %14s %16s %8s %12s\n", "words", "bytes", "renderer ms", "DrawText ms",
                "DrawText-only ms", "ratio", "height r/dt");
    const int sizes[] = {200, 400, 800, 1600};
    Figures previous{};
    for (int i = 0; i < 4; ++i) {
        const std::string text = Paragraph(sizes[i]);
        Figures f = Run(canvas.dc, text);
        std::printf("%7d %7zu %12.3f %14.3f %16.3f %8.2f %6ld/%d\n", sizes[i], text.size(),
                    f.renderer, f.drawText, f.drawTextOnly, f.renderer / f.drawText,
                    f.measured.cy - 1, f.drawTextHeight);
        if (i > 0) {
            std::printf("        doubled: renderer x%.2f, DrawText x%.2f\n",
                        f.renderer / previous.renderer, f.drawText / previous.drawText);
        }
        previous = f;
    }
    return 0;
}
