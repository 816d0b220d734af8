// The renderer's Measure plus Draw of each page header markup and of a 4 KB
// paragraph that mixes tags, against the system's DrawTextA with DT_WORDBREAK
// of the same plain text in the same font and rectangle (DT_CALCRECT to
// measure, then the drawing, as Measure and Draw do); and how the paragraph's
// own time grows from 4 KB to 8 KB.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/support/bench_gdi_calls.h"
#include "bench/support/bench_sampler.h"
#include "bench/support/bench_support.h"
#include "richtext/renderer/markup_renderer.h"
#include "tests/support/canvas.h"

namespace {

// The header labels in pixels (the templates' 127 and 118 dialog units of the
// 9-point dialog font) and a label wide enough for a paragraph.
constexpr int kTitleWidth = 190;
constexpr int kSubtitleWidth = 177;
constexpr int kParagraphWidth = 420;
constexpr int kParagraphFontSize = 12;
constexpr const char* kParagraphFace = "gulim";

struct Header {
    const char* name;
    const char* markup;
    const char* plainText;
    int fontSize;
    int weight;
    int width;
};

constexpr Header kHeaders[] = {
    {"title", "<font face='gulim' color='#000000' size='14'><b>Hoxa ActiveX 제거</b></font>",
     "Hoxa ActiveX 제거", 14, FW_BOLD, kTitleWidth},
    {"selection subtitle",
     "<font face='gulim' color='#000000' size='12'>Hoxa ActiveX를 제거하기</font>",
     "Hoxa ActiveX를 제거하기", 12, FW_NORMAL, kSubtitleWidth},
    {"removal subtitle",
     "<font face='gulim' color='#000000' size='12'>Hoxa ActiveX를 제거하는 동안 잠시 기다려 "
     "주세요.</font>",
     "Hoxa ActiveX를 제거하는 동안 잠시 기다려 주세요.", 12, FW_NORMAL, kSubtitleWidth},
};

// A paragraph of Korean and English words in which every few words open a
// bold, italic, underlined or coloured scope for a few words; the plain text is
// the same words without the tags.
struct Paragraph {
    std::string markup;
    std::string plainText;
};

Paragraph MakeParagraph(std::size_t markupBytes) {
    static const char* const kWords[] = {
        "선택한",     "구성요소를", "제거합니다.", "removal", "of",    "the",        "components,",
        "브라우저를", "닫은",       "뒤",          "module",  "files", "and",        "folders",
        "are",        "deleted;",   "설정",        "파일도",  "함께",  "지워집니다", "-",
        "then",       "the",        "registry",    "entries", "go."};
    static const char* const kOpen[] = {"<b>", "<i>", "<u>", "<font color='#993300'>"};
    static const char* const kClose[] = {"</b>", "</i>", "</u>", "</font>"};
    constexpr int kWordCount = sizeof kWords / sizeof kWords[0];
    Paragraph paragraph;
    int scope = -1;
    for (int i = 0; paragraph.markup.size() < markupBytes; ++i) {
        if (i) {
            paragraph.markup += ' ';
            paragraph.plainText += ' ';
        }
        if (scope < 0 && i % 9 == 4) {
            scope = (i / 9) % 4;
            paragraph.markup += kOpen[scope];
        }
        paragraph.markup += kWords[i % kWordCount];
        paragraph.plainText += kWords[i % kWordCount];
        if (scope >= 0 && i % 9 == 7) {
            paragraph.markup += kClose[scope];
            scope = -1;
        }
    }
    if (scope >= 0) paragraph.markup += kClose[scope];
    return paragraph;
}

class Font {
public:
    Font(const char* face, int height, int weight) {
        LOGFONTA logFont{};
        logFont.lfHeight = height;
        logFont.lfWeight = weight;
        logFont.lfCharSet = DEFAULT_CHARSET;
        std::strncpy(logFont.lfFaceName, face, LF_FACESIZE - 1);
        font_ = CreateFontIndirectA(&logFont);
    }
    ~Font() { DeleteObject(font_); }
    HFONT Get() const { return font_; }

private:
    HFONT font_;
};

// One Measure and Draw as the label does it on a paint; gives the height.
int RenderOnce(richtext::MarkupRenderer& renderer, HDC dc, const std::string& markup) {
    SIZE size{};
    renderer.Measure(dc, markup.c_str(), size);
    renderer.Draw(dc, RECT{0, 0, size.cx, size.cy});
    return size.cy - 1;
}

// DT_CALCRECT then the drawing into the rectangle found; gives the height.
int DrawTextOnce(HDC dc, HFONT font, const std::string& text, int width) {
    constexpr UINT kFlags = DT_WORDBREAK | DT_NOPREFIX | DT_LEFT | DT_TOP;
    HGDIOBJ previous = SelectObject(dc, font);
    RECT rect{0, 0, width, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, kFlags | DT_CALCRECT);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, kFlags);
    SelectObject(dc, previous);
    return rect.bottom - rect.top;
}

// Does the work `repeat` times per timed run, so that a header, which takes a
// few dozen microseconds, is timed well above the counter's resolution.
bench::Work Repeated(int repeat, std::function<void()> once) {
    return {[repeat, once] {
        for (int i = 0; i < repeat; ++i) once();
    }};
}

#ifdef HOXA_BENCH_VARIANT
constexpr const char* kVariant = HOXA_BENCH_VARIANT;
#else
constexpr const char* kVariant = nullptr;
#endif

// A variant build shows what a rule costs; its figures are not the program's.
double Goal(double goal) { return kVariant ? 0 : goal; }

}  // namespace

int main() {
    testing_support::Canvas canvas(kParagraphWidth + 8, 4000);
    HDC dc = canvas.Dc();
    SetBkMode(dc, TRANSPARENT);
    const bench::Options options{2, 9};
    bench::Report report(
        std::string("rich text: Measure + Draw against DT_CALCRECT + DrawTextA (DT_WORDBREAK)") +
            (kVariant ? std::string("\nVARIANT BUILD, not the program: ") + kVariant : ""),
        options);

    constexpr int kRepeat = 200;
    std::uint32_t checksum = 0;
    for (const Header& header : kHeaders) {
        richtext::MarkupRenderer renderer;
        renderer.SetMaxWidth(header.width);
        Font font("gulim", header.fontSize, header.weight);
        int rendered = 0, drawn = 0;
        const bench::Pair pair = bench::MeasurePair(
            Repeated(kRepeat, [&] { rendered = RenderOnce(renderer, dc, header.markup); }),
            Repeated(kRepeat,
                     [&] { drawn = DrawTextOnce(dc, font.Get(), header.plainText, header.width); }),
            options);
        report.Ratio(std::string("header, ") + header.name + " (x200)", pair, Goal(1.5));
        if (rendered <= 0 || drawn <= 0) report.Note("CHECK FAILED: nothing was laid out");
        canvas.Fill(testing_support::kWhite);
        RenderOnce(renderer, dc, header.markup);
        checksum ^= canvas.Checksum();
        if (&header == &kHeaders[0]) {
            bench::PrintGdiCalls(
                "one Measure + Draw of the title",
                bench::CountGdiCalls([&] { RenderOnce(renderer, dc, header.markup); }, kRepeat));
            bench::PrintGdiCalls(
                "one DT_CALCRECT + DrawTextA of the title",
                bench::CountGdiCalls(
                    [&] { DrawTextOnce(dc, font.Get(), header.plainText, header.width); },
                    kRepeat));
            bench::PrintProfile(
                "Measure + Draw of the title",
                bench::Sample([&] { RenderOnce(renderer, dc, header.markup); }, 1500), 6);
        }
    }

    double paragraphTimes[2] = {};
    double drawTextTimes[2] = {};
    const std::size_t kSizes[2] = {4096, 8192};
    for (int i = 0; i < 2; ++i) {
        const Paragraph paragraph = MakeParagraph(kSizes[i]);
        richtext::MarkupRenderer renderer;
        renderer.SetStyleRule("body", "font-size: " + std::to_string(kParagraphFontSize) +
                                          "px; font-family: " + kParagraphFace);
        renderer.SetMaxWidth(kParagraphWidth);
        Font font(kParagraphFace, kParagraphFontSize, FW_NORMAL);
        int rendered = 0, drawn = 0;
        const bench::Pair pair = bench::MeasurePair(
            {[&] { rendered = RenderOnce(renderer, dc, paragraph.markup); }},
            {[&] { drawn = DrawTextOnce(dc, font.Get(), paragraph.plainText, kParagraphWidth); }},
            options);
        paragraphTimes[i] = pair.program.Median();
        drawTextTimes[i] = pair.baseline.Median();
        report.Ratio("paragraph, " + std::to_string(kSizes[i] / 1024) + " KB mixing tags", pair,
                     i == 0 ? Goal(1.5) : 0);
        char heights[120];
        std::snprintf(heights, sizeof heights,
                      "%zu bytes of markup, %zu of plain text; height %d px, DrawTextA's %d px",
                      paragraph.markup.size(), paragraph.plainText.size(), rendered, drawn);
        report.Note(heights);
        canvas.Fill(testing_support::kWhite);
        RenderOnce(renderer, dc, paragraph.markup);
        checksum ^= canvas.Checksum();
        if (i == 0) {
            bench::PrintGdiCalls(
                "one Measure + Draw of the 4 KB paragraph",
                bench::CountGdiCalls([&] { RenderOnce(renderer, dc, paragraph.markup); }, 10));
        }
    }
    report.Growth("paragraph 8 KB / 4 KB, own time", paragraphTimes[1], paragraphTimes[0],
                  Goal(2.2));
    report.Growth("  DrawTextA 8 KB / 4 KB", drawTextTimes[1], drawTextTimes[0], 0);
    char line[80];
    std::snprintf(line, sizeof line, "checksum of the renderer's drawings: %08X",
                  static_cast<unsigned>(checksum));
    report.Note(line);
    return 0;
}
