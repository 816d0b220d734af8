// The soft drop shadow of a 512 x 512 image with a blur of 31 x 31, against the
// same shadow with a blur of 7 x 7: the box filter's cost must not grow with
// the blur size.
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/support/bench_sampler.h"
#include "bench/support/bench_support.h"
#include "richtext/effects/bitmap_effects.h"
#include "tests/support/canvas.h"

namespace {

constexpr int kSide = 512;

// An opaque picture on a key colour: a disc, so the shadow has edges to blur.
HBITMAP MakePicture(HDC compatible) {
    HDC dc = CreateCompatibleDC(compatible);
    HBITMAP bitmap = CreateCompatibleBitmap(compatible, kSide, kSide);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    RECT all{0, 0, kSide, kSide};
    HBRUSH key = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(dc, &all, key);
    DeleteObject(key);
    HBRUSH body = CreateSolidBrush(RGB(40, 120, 200));
    HGDIOBJ previousBrush = SelectObject(dc, body);
    Ellipse(dc, 64, 64, kSide - 64, kSide - 64);
    SelectObject(dc, previousBrush);
    DeleteObject(body);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return bitmap;
}

}  // namespace

int main() {
    testing_support::Canvas canvas(kSide + 64, kSide + 64);
    HDC dc = canvas.Dc();
    HBITMAP picture = MakePicture(dc);
    richtext::BitmapEffects effects;
    auto shadow = [&](int blur) {
        return bench::Work{[&, blur] {
            effects.DrawBitmap(dc, 0, 0, kSide, kSide, picture, true, RGB(255, 0, 255),
                               richtext::kEffectSoftShadow, true, 4, 4, blur, blur, 0x808080);
        }};
    };
    const bench::Options options{2, 9};
    bench::Report report("soft shadow: DrawBitmap of a 512 x 512 image with its soft shadow",
                         options);
    report.Ratio("blur 31 / blur 7", bench::MeasurePair(shadow(31), shadow(7), options), 1.2);
    report.Ratio("  blur 63 / blur 7", bench::MeasurePair(shadow(63), shadow(7), options), 0);
    // The shadow alone, without the image composed over it.
    HDC silhouetteDc = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(silhouetteDc, picture);
    SelectObject(silhouetteDc, previous);
    DeleteDC(silhouetteDc);
    auto shadowOnly = [&](int blur) {
        return bench::Work{
            [&, blur] { effects.DrawShadow(dc, 4, 4, kSide, kSide, picture, true, blur, blur); }};
    };
    report.Ratio("DrawShadow alone, blur 31 / blur 7",
                 bench::MeasurePair(shadowOnly(31), shadowOnly(7), options), 0);
    bench::PrintProfile("DrawBitmap with a soft shadow of blur 31",
                        bench::Sample([&] { shadow(31).run(); }, 2000), 8);
    DeleteObject(picture);
    return 0;
}
