// Every fill style of the bitmap effects on 1024 x 768, against one memory
// fill of a 32-bit bitmap of that size and one block transfer of it: the least
// that painting that area with pixels made in memory takes. An 8-bit bitmap
// filled and transferred the same way is measured too: it shows what a
// transfer of palette indices, which converts every pixel, costs. The pattern
// fills make their 32-bit pixels themselves, with their indices.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/bench_sampler.h"
#include "bench/support/bench_support.h"
#include "richtext/effects/bitmap_effects.h"
#include "richtext/effects/pattern_noise.h"
#include "tests/support/canvas.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Colours of a label's background, with the parameters the label passes.
constexpr COLORREF kColour1 = RGB(0x33, 0x66, 0x99);
constexpr COLORREF kColour2 = RGB(0xCC, 0xDD, 0xEE);
constexpr COLORREF kColour3 = RGB(0xFF, 0xFF, 0xFF);
constexpr int kParameterA = 5;
constexpr int kParameterB = 5;

constexpr const char* kStyleNames[] = {"solid",      "hgradient",  "vgradient",  "hcgradient",
                                       "vcgradient", "3hgradient", "3vgradient", "noise",
                                       "diagshade",  "hshade",     "vshade",     "hbump",
                                       "vbump",      "softbump",   "hardbump",   "metal"};

// An 8-bit bitmap of the fill's size with a 256-entry palette, made once.
class PaletteBitmap {
public:
    PaletteBitmap(HDC compatible, int width, int height) : width_(width), height_(height) {
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD palette[256];
        } info{};
        info.header.biSize = sizeof info.header;
        info.header.biWidth = width;
        info.header.biHeight = height;
        info.header.biPlanes = 1;
        info.header.biBitCount = 8;
        for (int i = 0; i < 256; ++i) {
            info.palette[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), 0xFF, 0};
        }
        dc_ = CreateCompatibleDC(compatible);
        bitmap_ = CreateDIBSection(dc_, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                   &bits_, nullptr, 0);
        previous_ = SelectObject(dc_, bitmap_);
    }
    ~PaletteBitmap() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    void FillAndBlit(HDC target, BYTE value) {
        GdiFlush();
        std::memset(bits_, value, static_cast<std::size_t>((width_ + 3) & ~3) * height_);
        BitBlt(target, 0, 0, width_, height_, dc_, 0, 0, SRCCOPY);
    }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    void* bits_ = nullptr;
};

// A 32-bit bitmap of the fill's size, made once.
class TrueColourBitmap {
public:
    TrueColourBitmap(int width, int height) : canvas_(width, height) {}
    void FillAndBlit(HDC target, std::uint32_t value) {
        std::uint32_t* pixels = canvas_.Pixels();
        std::fill(pixels, pixels + canvas_.Width() * canvas_.Height(), value);
        BitBlt(target, 0, 0, canvas_.Width(), canvas_.Height(), canvas_.Dc(), 0, 0, SRCCOPY);
    }

private:
    testing_support::Canvas canvas_;
};

}  // namespace

int main() {
    testing_support::Canvas canvas(kWidth, kHeight);
    HDC dc = canvas.Dc();
    PaletteBitmap floor(dc, kWidth, kHeight);
    richtext::BitmapEffects effects;
    const RECT rect{0, 0, kWidth, kHeight};
    const bench::Options options{2, 9};
    bench::Report report(
        "fills: each style on 1024 x 768 against one memory fill and one "
        "block transfer of a 32-bit bitmap",
        options);
    TrueColourBitmap trueColour(kWidth, kHeight);
    std::uint32_t colour = 0;
    const bench::Work baseline{[&] { trueColour.FillAndBlit(dc, colour += 0x010101); }};
    BYTE value = 0;
    const bench::Work paletteFloor{[&] { floor.FillAndBlit(dc, ++value); }};
    for (int style = richtext::kFillSolid; style <= richtext::kFillMetal; ++style) {
        const bool pattern = style >= richtext::kFillNoise;
        const bench::Work fill{[&, style] {
            effects.FillBackground(dc, style, rect, kColour1, kColour2, kColour3, kParameterA,
                                   kParameterB);
        }};
        report.Ratio(std::to_string(style) + " " + kStyleNames[style],
                     bench::MeasurePair(fill, baseline, options), pattern ? 3.0 : 0);
    }
    report.Ratio("  8-bit fill and transfer / 32-bit fill and transfer",
                 bench::MeasurePair(paletteFloor, baseline, options), 0);
    // Where the time goes: the pattern's pixels alone, without putting them on
    // the screen; and the draws of the noise alone.
    report.Ratio("  8 diagshade, RenderPattern alone",
                 bench::MeasurePair({[&] {
                                        effects.RenderPattern(rect, richtext::kFillDiagShade,
                                                              kParameterA, kParameterB, kColour1,
                                                              kColour2, kColour3);
                                    }},
                                    baseline, options),
                 0);
    // The pattern rows' own work (draws, indices and their colours) over the
    // fill's pixels, in each form: what a processor without SSE2 pays.
    std::vector<std::uint16_t> draws(kWidth);
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(kWidth) * kHeight);
    std::vector<std::uint32_t> pixels(indices.size());
    std::uint32_t palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = static_cast<std::uint32_t>(i) * 0x010101u;
    std::uint32_t state = 1;
    for (bool vector : {false, true}) {
        const bench::Work rows{[&, vector] {
            for (int y = 0; y < kHeight; ++y) {
                const std::size_t at = static_cast<std::size_t>(y) * kWidth;
                richtext::DrawCrtSequence(state, draws.data(), kWidth, vector);
                richtext::DrawNoisyRow({nullptr, nullptr, draws.data(), kWidth, 128 - kParameterA,
                                        richtext::DrawQuotient(32767 / (2 * kParameterA)), palette,
                                        indices.data() + at, pixels.data() + at},
                                       vector);
            }
        }};
        report.Ratio(vector ? "  7 noise's rows alone, SSE2 forms"
                            : "  7 noise's rows alone, plain forms (no SSE2)",
                     bench::MeasurePair(rows, baseline, options), 0);
    }
    int sink = 0;
    report.Ratio("  786,432 draws of rand()",
                 bench::MeasurePair({[&] {
                                        for (int i = 0; i < kWidth * kHeight; ++i) sink += rand();
                                    }},
                                    baseline, options),
                 0);
    if (sink == 1) report.Note("");
    bench::PrintProfile("fill style 8, diagshade",
                        bench::Sample(
                            [&] {
                                effects.FillBackground(dc, richtext::kFillDiagShade, rect, kColour1,
                                                       kColour2, kColour3, kParameterA,
                                                       kParameterB);
                            },
                            2000),
                        8);
    return 0;
}
