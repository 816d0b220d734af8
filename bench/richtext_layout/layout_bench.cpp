// Measure plus Draw of a long wrapped paragraph of plain text (one text run),
// against the system's own DrawTextA with DT_WORDBREAK on the same text, font
// and rectangle, and how both grow when the text doubles.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/support/bench_gdi_calls.h"
#include "bench/support/bench_support.h"
#include "richtext/renderer/markup_renderer.h"
#include "tests/support/canvas.h"

namespace {

// Both sides wrap at this width: the renderer through SetMaxWidth, DrawTextA through the right
// edge of its rectangle.
constexpr int kWidth = 420;
constexpr int kFontSize = 15;
constexpr const char* kFace = "DejaVu Sans";

#ifdef HOXA_BENCH_VARIANT
constexpr const char* kVariant = HOXA_BENCH_VARIANT;
#else
// Null leaves the variant line out of the report's heading.
constexpr const char* kVariant = nullptr;
#endif

// Words repeat in a cycle of 20 with single spaces between them and none at the end, so 200 words
// make 10 * 108 - 1 = 1079 bytes. None holds '<' or '&', which lets the same string serve as
// markup and as DrawTextA's plain text.
std::string Paragraph(int words) {
    static const char* const kWords[] = {"removal", "of",     "the",   "components,", "which",
                                         "the",     "wizard", "found", "installed",   "on",
                                         "this",    "system", "-",     "pick",        "some",
                                         "or",      "all",    "of",    "them;",       "then"};
    std::string text;
    for (int i = 0; i < words; ++i) {
        if (i) text += ' ';
        // The 20 is the number of entries in kWords and must change with it.
        text += kWords[i % 20];
    }
    return text;
}

}  // namespace

int main() {
    testing_support::Canvas canvas(kWidth + 2, 8000);
    HDC dc = canvas.Dc();
    const bench::Options options{2, 9};
    bench::Report report(
        std::string("rich text: a paragraph of plain text wrapped at 420 px, DejaVu Sans 15 px; "
                    "Measure + Draw against DT_CALCRECT + DrawTextA") +
            (kVariant ? std::string("\nVARIANT BUILD, not the program: ") + kVariant : ""),
        options);

    LOGFONTA logFont{};
    logFont.lfHeight = kFontSize;
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(logFont.lfFaceName, kFace);
    HFONT font = CreateFontIndirectA(&logFont);
    const UINT flags = DT_WORDBREAK | DT_NOPREFIX | DT_LEFT | DT_TOP;

    const int sizes[] = {200, 400, 800, 1600};
    bench::Pair previous;
    std::uint32_t checksum = 0;
    for (int i = 0; i < 4; ++i) {
        const std::string text = Paragraph(sizes[i]);
        richtext::MarkupRenderer renderer;
        renderer.SetStyleRule(
            "body", "font-size: " + std::to_string(kFontSize) + "px; font-family: " + kFace);
        renderer.SetMaxWidth(kWidth);
        SIZE measured{};
        int drawTextHeight = 0;
        auto render = [&] {
            renderer.Measure(dc, text.c_str(), measured);
            renderer.Draw(dc, RECT{0, 0, measured.cx, measured.cy});
        };
        const bench::Pair pair =
            bench::MeasurePair({render}, {[&] {
                                   HGDIOBJ old = SelectObject(dc, font);
                                   RECT rect{0, 0, kWidth, 0};
                                   const int length = static_cast<int>(text.size());
                                   DrawTextA(dc, text.c_str(), length, &rect, flags | DT_CALCRECT);
                                   DrawTextA(dc, text.c_str(), length, &rect, flags);
                                   SelectObject(dc, old);
                                   drawTextHeight = rect.bottom - rect.top;
                               }},
                               options);
        report.Ratio(std::to_string(sizes[i]) + " words, " + std::to_string(text.size()) + " bytes",
                     pair, 0);
        char heights[80];
        std::snprintf(heights, sizeof heights, "height %ld px, DrawTextA's %d px", measured.cy - 1,
                      drawTextHeight);
        report.Note(heights);
        if (i > 0) {
            report.Growth("  doubled: renderer", pair.program.Median(), previous.program.Median(),
                          0);
            report.Growth("  doubled: DrawTextA", pair.baseline.Median(),
                          previous.baseline.Median(), 0);
        }
        if (i == 2) {
            bench::PrintGdiCalls("one Measure + Draw of 800 words",
                                 bench::CountGdiCalls(render, 3));
        }
        canvas.Fill(testing_support::kWhite);
        render();
        checksum ^= canvas.Checksum();
        previous = pair;
    }
    DeleteObject(font);

    // A grid far past its bound: one row of a thousand columns, then a
    // hundred thousand rows, left open or closed. Each pass must end within a
    // second.
    for (const char* row : {"<tr>", "<tr></tr>"}) {
        std::string table = "<table border=1><tr><td colspan=1000>wide</td></tr>";
        for (int i = 0; i < 100000; ++i) table += row;
        table += "</table>";
        richtext::MarkupRenderer renderer;
        renderer.SetMaxWidth(kWidth);
        SIZE measured{};
        const double measureMs =
            bench::TimeMilliseconds([&] { renderer.Measure(dc, table.c_str(), measured); });
        const double drawMs = bench::TimeMilliseconds([&] {
            renderer.Draw(dc, RECT{0, 0, measured.cx, measured.cy});
        });
        char times[160];
        std::snprintf(times, sizeof times,
                      "1,000 columns, then 100,000 rows %s: Measure %.1f ms, Draw %.1f ms (each at "
                      "most 1000 ms)",
                      row, measureMs, drawMs);
        report.Note(times);
    }

    char line[80];
    std::snprintf(line, sizeof line, "checksum of the renderer's drawings: %08X",
                  static_cast<unsigned>(checksum));
    report.Note(line);
    return 0;
}
