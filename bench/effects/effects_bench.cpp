// Times every fill style on 1024 x 768 against the least any fill of that size
// costs (one memory fill of the pixels plus one block transfer of them), and
// the soft shadow of 512 x 512 with a 31 x 31 blur against a 7 x 7 one, whose
// cost should not differ much: the box filter adds and subtracts a constant
// number of values per pixel whatever its size.
//
// Run under Wine: wine build/bench/bench_effects.exe
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "richtext/bitmap_effects.h"
#include "richtext/gdi_scope.h"

namespace {

constexpr int kRuns = 7;

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (to.QuadPart - from.QuadPart) * 1000.0 / frequency.QuadPart;
}

// The median of kRuns timed calls after one call that is not timed.
double MedianMilliseconds(const std::function<void()>& call) {
    call();
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        LARGE_INTEGER from, to;
        QueryPerformanceCounter(&from);
        call();
        GdiFlush();
        QueryPerformanceCounter(&to);
        times.push_back(Milliseconds(from, to));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

const char* const kStyleNames[] = {"solid",      "hgradient",  "vgradient",  "hcgradient",
                                   "vcgradient", "3hgradient", "3vgradient", "noise",
                                   "diagshade",  "hshade",     "vshade",     "hbump",
                                   "vbump",      "softbump",   "hardbump",   "metal"};

}  // namespace

int main() {
    const int width = 1024, height = 768;
    richtext::Dib32 target = richtext::Dib32::Create(width, height);
    richtext::Dib32 source = richtext::Dib32::Create(width, height);
    richtext::BitmapCanvas targetDc(nullptr, target.Handle());
    richtext::BitmapCanvas sourceDc(nullptr, source.Handle());
    if (!targetDc || !sourceDc) {
        std::printf("cannot make the 1024 x 768 surfaces\n");
        return 1;
    }

    const double baseline = MedianMilliseconds([&] {
        std::fill(source.Pixels(), source.Pixels() + source.PixelCount(), 0x00C0A080u);
        BitBlt(targetDc.Dc(), 0, 0, width, height, sourceDc.Dc(), 0, 0, SRCCOPY);
    });
    std::printf("Fills of %d x %d, median of %d runs after a warm-up\n", width, height, kRuns);
    std::printf("  %-12s %9.3f ms  (one memory fill + one block transfer)\n", "baseline", baseline);

    richtext::BitmapEffects effects;
    const RECT rect{0, 0, width, height};
    for (int style = 0; style <= 15; ++style) {
        double time = MedianMilliseconds([&] {
            effects.FillBackground(targetDc.Dc(), style, rect, RGB(30, 80, 190), RGB(245, 245, 250),
                                   RGB(250, 170, 40), 5, 5);
        });
        std::printf("  %2d %-9s %9.3f ms  %6.2f x baseline\n", style, kStyleNames[style], time,
                    time / baseline);
    }

    // A black disc on white, as DrawBitmap makes a shadow silhouette.
    const int side = 512;
    richtext::Dib32 silhouette = richtext::Dib32::Create(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            int dx = x - side / 2, dy = y - side / 2;
            silhouette.Pixels()[y * side + x] = dx * dx + dy * dy < 200 * 200 ? 0 : 0x00FFFFFF;
        }
    }
    auto shadow = [&](int blur) {
        return MedianMilliseconds([&] {
            effects.DrawShadow(targetDc.Dc(), 0, 0, side, side, silhouette.Handle(), true, blur,
                               blur);
        });
    };
    const double small = shadow(7);
    const double large = shadow(31);
    std::printf("Soft shadow of %d x %d, median of %d runs after a warm-up\n", side, side, kRuns);
    std::printf("  blur  7 x  7 %9.3f ms\n", small);
    std::printf("  blur 31 x 31 %9.3f ms  %6.2f x blur 7\n", large, large / small);
    return 0;
}
