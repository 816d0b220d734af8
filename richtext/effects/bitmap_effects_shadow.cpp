#include "richtext/effects/bitmap_effects.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "richtext/effects/pixel_helpers.h"
#include "richtext/effects/pixel_image.h"
#include "win/device_contexts.h"
#include "win/dib_section.h"

// The darkening factors are doubles; see pixel_helpers.cpp for why they are
// computed with SSE2.
#pragma GCC target("sse2,fpmath=sse")

namespace richtext {

namespace {

constexpr std::int64_t kOutside = 255;
// The sums and factors take 12 bytes a pixel: beyond 2048 x 2048 pixels a
// 32-bit process could not count on the memory. A box side is held to 2^22, so
// that a row's sum of 255s stays within 32 bits.
constexpr long long kMaxBlurPixels = 2048LL * 2048;
constexpr int kMaxBoxSide = 1 << 22;

int MakeOdd(int size) { return size % 2 == 0 ? size + 1 : size; }

}  // namespace

void BitmapEffects::DrawShadow(HDC dc, int x, int y, int width, int height, HBITMAP silhouette,
                               bool soft, int blurWidth, int blurHeight) {
    if (dc == nullptr || silhouette == nullptr) return;
    DrawShadowPixels(dc, x, y, width, height, ReadBitmapPixels(dc, silhouette), soft, blurWidth,
                     blurHeight);
}

void BitmapEffects::DrawShadowPixels(HDC dc, int x, int y, int width, int height,
                                     const PixelImage& silhouette, bool soft, int blurWidth,
                                     int blurHeight) {
    if (dc == nullptr || !silhouette || width <= 0 || height <= 0) return;
    PixelImage shade;
    if (soft) {
        blurWidth = MakeOdd(std::max(blurWidth, 1));
        blurHeight = MakeOdd(std::max(blurHeight, 1));
        // The silhouette is shrunk by the blur box; when that leaves nothing,
        // every factor is 1 and the destination stays as it is.
        if (width - blurWidth <= 0 || height - blurHeight <= 0) return;
        shade = PixelImage::Create(width, height);
        PixelImage shrunk = CopyBlock(silhouette, 0, 0, silhouette.Width(), silhouette.Height(),
                                      width - blurWidth, height - blurHeight);
        if (!shade || !shrunk) return;
        std::fill(shade.Pixels(), shade.Pixels() + shade.PixelCount(), 0x00FFFFFFu);
        for (int row = 0; row < shrunk.Height(); ++row) {
            std::copy(shrunk.RowFromTop(row), shrunk.RowFromTop(row) + shrunk.Width(),
                      shade.RowFromTop(row + blurHeight / 2) + blurWidth / 2);
        }
    } else {
        shade = CopyBlock(silhouette, 0, 0, width, height, width, height);
        if (!shade) return;
    }
    std::vector<double> factors;
    if (soft) {
        BoxBlur(width, height, shade.Pixels(), blurWidth, blurHeight, factors);
        if (factors.size() != shade.PixelCount()) return;
    }

    win::Dib32 under = win::Dib32::Create(width, height);
    if (!under) return;
    win::BitmapCanvas underDc(dc, under.Handle());
    if (!underDc) return;
    BitBlt(underDc.Dc(), 0, 0, width, height, dc, x, y, SRCCOPY);
    GdiFlush();
    Pixel* pixels = under.Pixels();
    const Pixel* shadePixels = shade.Pixels();
    for (std::size_t i = 0, count = under.PixelCount(); i < count; ++i) {
        const double factor = soft ? factors[i] : (shadePixels[i] & 0xFF) * (1.0 / 255);
        pixels[i] = DarkenPixel(pixels[i], factor);
    }
    BitBlt(dc, x, y, width, height, underDc.Dc(), 0, 0, SRCCOPY);
}

// Separable running sums over the picture padded with 255 on every side: a
// row's window sum moves by adding the entering cell and taking off the
// leaving one, so the cost per pixel does not depend on the box size. Padding
// rows are never stored: each of their horizontal sums is 255 x blurWidth.
void BitmapEffects::BoxBlur(int width, int height, const std::uint32_t* pixels, int blurWidth,
                            int blurHeight, std::vector<double>& factors) {
    factors.clear();
    if (width <= 0 || height <= 0 || pixels == nullptr) return;
    if (static_cast<long long>(width) * height > kMaxBlurPixels) return;
    blurWidth = std::clamp(blurWidth, 1, kMaxBoxSide);
    blurHeight = std::clamp(blurHeight, 1, kMaxBoxSide);
    const std::size_t w = static_cast<std::size_t>(width);
    factors.resize(w * static_cast<std::size_t>(height));

    // The window of output column x covers columns x - blurWidth / 2 ..
    // x - blurWidth / 2 + blurWidth - 1; cells outside 0 .. width - 1 are 255.
    const std::int64_t left = blurWidth / 2;
    auto cell = [&](const std::uint32_t* row, std::int64_t column) -> std::int64_t {
        return column < 0 || column >= width ? kOutside
                                             : static_cast<std::int64_t>(row[column] & 0xFF);
    };
    std::vector<std::int32_t> rowSums(w * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * w;
        std::int32_t* sums = rowSums.data() + static_cast<std::size_t>(y) * w;
        // The first window: its padding counted at once, its picture cells one by one.
        const std::int64_t first = -left;
        const std::int64_t last = first + blurWidth - 1;
        const std::int64_t insideEnd = std::min<std::int64_t>(last, width - 1);
        std::int64_t sum = kOutside * (blurWidth - std::max<std::int64_t>(0, insideEnd + 1));
        for (std::int64_t c = 0; c <= insideEnd; ++c) sum += row[c] & 0xFF;
        sums[0] = static_cast<std::int32_t>(sum);
        for (std::int64_t x = 1; x < width; ++x) {
            sum += cell(row, x - left + blurWidth - 1) - cell(row, x - left - 1);
            sums[x] = static_cast<std::int32_t>(sum);
        }
    }

    const std::int64_t top = blurHeight / 2;
    const std::int64_t paddingRow = kOutside * blurWidth;
    auto rowSum = [&](std::int64_t r, std::size_t x) -> std::int64_t {
        return r < 0 || r >= height ? paddingRow : rowSums[static_cast<std::size_t>(r) * w + x];
    };
    std::vector<std::int64_t> columnSums(w);
    {
        const std::int64_t first = -top;
        const std::int64_t last = first + blurHeight - 1;
        const std::int64_t insideEnd = std::min<std::int64_t>(last, height - 1);
        const std::int64_t padding = blurHeight - std::max<std::int64_t>(0, insideEnd + 1);
        for (std::size_t x = 0; x < w; ++x) columnSums[x] = paddingRow * padding;
        for (std::int64_t r = 0; r <= insideEnd; ++r) {
            for (std::size_t x = 0; x < w; ++x)
                columnSums[x] += rowSums[static_cast<std::size_t>(r) * w + x];
        }
    }
    const double divisor = static_cast<double>(blurWidth) * blurHeight * 255;
    for (int y = 0; y < height; ++y) {
        if (y > 0) {
            const std::int64_t entering = y - top + blurHeight - 1;
            const std::int64_t leaving = y - top - 1;
            for (std::size_t x = 0; x < w; ++x) {
                columnSums[x] += rowSum(entering, x) - rowSum(leaving, x);
            }
        }
        double* out = factors.data() + static_cast<std::size_t>(y) * w;
        for (std::size_t x = 0; x < w; ++x) out[x] = static_cast<double>(columnSums[x]) / divisor;
    }
}

}  // namespace richtext
