// Generated and mutated markup, measured and drawn into rectangles narrower and
// wider than measured: the renderer must survive all of it, never read past
// its stored lines (the library is built with the standard library's bounds
// checks), leave the device context as it found it, and keep no GDI object.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/renderer/font_cache.h"
#include "richtext/renderer/markup_renderer.h"
#include "tests/support/canvas.h"
#include "tests/support/device_context_state.h"
#include "tests/support/gdi_objects.h"
#include "tests/support/markup_generator.h"

namespace layout_testing {
namespace {

using testing_support::Canvas;
using testing_support::Describe;
using testing_support::MarkupGenerator;

class Robustness : public ::testing::Test {
protected:
    // Measures the markup, then draws it into rectangles of other sizes too.
    void Exercise(const std::string& markup, MarkupGenerator& generator, const std::string& name) {
        static const int kMaxWidths[] = {0, 0, 1, 7, 60, 200, 1000, -5};
        renderer.SetMaxWidth(kMaxWidths[generator.Pick(8)]);
        renderer.SetMultiLine(generator.Pick(4) != 0);
        renderer.SetEnabled(generator.Pick(5) != 0);
        HDC dc = canvas.Dc();
        const DeviceContextState before(dc);

        SIZE size{-1, -1};
        renderer.Measure(dc, markup.c_str(), size);
        ASSERT_GE(size.cx, 0) << name;
        ASSERT_GE(size.cy, 0) << name;
        ASSERT_TRUE(DeviceContextState(dc) == before) << name << ": after Measure";
        const int x = generator.Pick(40) - 10, y = generator.Pick(40) - 10;
        const RECT rects[] = {
            {x, y, x + size.cx, y + size.cy},
            {x, y, x + size.cx / 2, y + size.cy},
            {x, y, x + 1, y + size.cy},
            {x, y, x, y},
            {x, y, x - 20, y + 5},
            {x, y, x + 2 * size.cx + 30, y + size.cy},
        };
        for (const RECT& rect : rects) {
            renderer.Draw(dc, rect);
            ASSERT_TRUE(DeviceContextState(dc) == before)
                << name << ": after Draw into " << Describe(rect);
        }
        ++passes;
    }

    void FillFontCache() {
        for (std::size_t i = 0; i < richtext::FontCache::kKeptFonts; ++i) {
            const std::string markup = "<font size=" + std::to_string(21 + i) + ">x</font>";
            SIZE ignored{};
            renderer.Measure(canvas.Dc(), markup.c_str(), ignored);
        }
        ASSERT_EQ(renderer.KeptFontCount(), richtext::FontCache::kKeptFonts);
    }

    Canvas canvas{320, 240};
    richtext::MarkupRenderer renderer;
    int passes = 0;
};

// Fonts are kept, a bounded number of them, and go with their renderer.
TEST_F(Robustness, KeptFontsAreBoundedAndGoWithTheirRenderer) {
    renderer.SetStyleRule("body", "font-size: 15px; font-family: DejaVu Sans");
    FillFontCache();
    const int creatableBefore = testing_support::CreatableGdiObjects();
    {
        richtext::MarkupRenderer other;
        std::string markup;
        for (int size = 10; size < 40; ++size) {
            markup += "<font size=" + std::to_string(size) + ">x</font>";
        }
        for (int pass = 0; pass < 20; ++pass) {
            SIZE size{};
            other.Measure(canvas.Dc(), markup.c_str(), size);
            other.Draw(canvas.Dc(), RECT{0, 0, size.cx, size.cy});
            ASSERT_LE(other.KeptFontCount(), richtext::FontCache::kKeptFonts);
        }
        EXPECT_EQ(other.KeptFontCount(), richtext::FontCache::kKeptFonts);
        EXPECT_GE(testing_support::CreatableGdiObjects(),
                  creatableBefore - static_cast<int>(richtext::FontCache::kKeptFonts) - 8)
            << "kept fonts are bounded";
    }
    EXPECT_GE(testing_support::CreatableGdiObjects(), creatableBefore - 4)
        << "the renderer's fonts go with it";
    // The first renderer's full cache takes another font in place of its oldest.
    SIZE size{};
    renderer.Measure(canvas.Dc(), "<font size=60>x</font>", size);
    EXPECT_EQ(renderer.KeptFontCount(), richtext::FontCache::kKeptFonts);
}

TEST_F(Robustness, GeneratedAndMutatedMarkupLeavesNothingBehind) {
    ASSERT_TRUE(canvas.Valid());
    renderer.SetStyleRule("body", "font-size: 15px; font-family: DejaVu Sans");
    // One pass first, so that whatever the system caches once is already there.
    {
        MarkupGenerator warmUp(0);
        Exercise(warmUp.TagSoup(40), warmUp, "warm-up");
    }
    // The renderer keeps up to FontCache::kKeptFonts fonts for its lifetime:
    // they are all made before the count, which then sees only what the
    // documents leave behind.
    FillFontCache();
    const int creatableBefore = testing_support::CreatableGdiObjects();
    ASSERT_GT(creatableBefore, 1000);

    const std::vector<std::string> seeds = {
        "<font face='굴림' color='#2040a0' size=5><b>설치된 구성 요소</b></font>",
        "<justify>several words <b>to justify</b> over <font size=30>lines</font>, and more "
        "of them.</justify>",
        "<center>a&amp;lt;b &copy;</center><br=2><right>x<t=3>y</right><sub>2</sub><sup>3</sup>",
        "<font style=bo-u bkgnd=yellow>over</font><span class=cpp-comment>comment</span>",
    };
    constexpr int kGenerated = 700;
    constexpr int kMutated = 700;
    for (int seed = 1; seed <= kGenerated; ++seed) {
        MarkupGenerator generator(seed);
        const std::string markup = generator.TagSoup(1 + generator.Pick(60));
        Exercise(markup, generator, "generated seed " + std::to_string(seed));
        if (HasFatalFailure()) return;
    }
    for (int seed = 1; seed <= kMutated; ++seed) {
        MarkupGenerator generator(100000 + seed);
        std::string markup = seeds[seed % seeds.size()];
        if (seed % 3 == 0) markup += generator.TagSoup(10);
        markup = generator.Mutated(markup);
        Exercise(markup, generator, "mutated seed " + std::to_string(seed));
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(passes, 1 + kGenerated + kMutated);

    const int creatableAfter = testing_support::CreatableGdiObjects();
    // Each case makes dozens of fonts and pens: one kept per case would show
    // as hundreds fewer objects.
    EXPECT_GE(creatableAfter, creatableBefore - 8)
        << "GDI objects left behind: " << creatableBefore - creatableAfter;
}

// Drawn into its measured rectangle, every document takes each line decision
// of its Measure, in order, and ends on its last stored line.
TEST_F(Robustness, DrawIntoTheMeasuredRectangleTakesEveryMeasuredDecision) {
    renderer.SetStyleRule("body", "font-size: 15px; font-family: DejaVu Sans");
    constexpr int kDocuments = 700;
    int drawn = 0;
    for (int seed = 1; seed <= kDocuments; ++seed) {
        MarkupGenerator generator(200000 + seed);
        std::string markup = generator.TagSoup(1 + generator.Pick(60));
        if (seed % 2 == 0) markup += generator.RandomTable() + generator.TagSoup(5);
        static const int kMaxWidths[] = {0, 0, 60, 200, 1000};
        renderer.SetMaxWidth(kMaxWidths[generator.Pick(5)]);
        renderer.SetMultiLine(generator.Pick(4) != 0);
        SIZE size{-1, -1};
        renderer.Measure(canvas.Dc(), markup.c_str(), size);
        if (size.cx == 0) continue;
        const int x = generator.Pick(40) - 10, y = generator.Pick(40) - 10;
        renderer.Draw(canvas.Dc(), RECT{x, y, x + size.cx, y + size.cy});
        const std::string name =
            "seed " + std::to_string(200000 + seed) + ": " + testing_support::Printable(markup);
        ASSERT_FALSE(renderer.LastDrawMeasuredAgain()) << name;
        ASSERT_TRUE(renderer.LastDrawUsedEveryDecision()) << name;
        ++drawn;
    }
    EXPECT_GT(drawn, kDocuments / 2) << "most documents lay out to something";
}

}  // namespace
}  // namespace layout_testing
