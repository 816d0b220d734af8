// Generated and mutated markup, measured and drawn into rectangles narrower and
// wider than measured: the renderer must survive all of it, never read past
// its stored lines (the library is built with the standard library's bounds
// checks), leave the device context as it found it, and keep no GDI object.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// The bounds of the ink outside rect, each side on its own: left holds the
// leftmost column of ink left of rect (rect.left when none), and so on.
struct InkOutside {
    int left, top, right, bottom;
    int pixels = 0;
};

InkOutside FindInkOutside(const Canvas& canvas, const RECT& rect) {
    InkOutside found{rect.left, rect.top, rect.right, rect.bottom};
    // White is all ones in either byte order.
    constexpr std::uint32_t kWhitePixel = 0xFFFFFF;
    const std::uint32_t* pixels = canvas.Pixels();
    for (int y = 0; y < canvas.Height(); ++y) {
        const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * canvas.Width();
        for (int x = 0; x < canvas.Width(); ++x) {
            const bool inside =
                x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            if (inside || (row[x] & kWhitePixel) == kWhitePixel) continue;
            ++found.pixels;
            found.left = std::min(found.left, x);
            found.top = std::min(found.top, y);
            found.right = std::max(found.right, x + 1);
            found.bottom = std::max(found.bottom, y + 1);
        }
    }
    return found;
}

// Where the renderer puts ink outside the measured rectangle on purpose.
struct InkAllowance {
    // Left and right: a glyph whose ink passes its advance width (the slant
    // of italics, a bracket of a large font), up to a quarter of the tallest line.
    int sides = 0;
    // Below: text set on the line's bottom edge (sub, bottom) hangs its
    // descent under it, and an underline the font puts below its descent,
    // up to a third of the tallest line.
    int below = 0;
    // Measure answers at most maxWidth: a line or a table that cannot be cut
    // (a picture, a rule or tab stop of a fixed width, a cell that does not
    // wrap) wider than that passes either side, as far as it reaches.
    bool widerThanWrapping = false;
};

InkAllowance AllowanceFor(const richtext::MarkupRenderer& renderer, SIZE measured) {
    const int maxWidth = renderer.Settings().maxWidth;
    InkAllowance allowance;
    int tallest = 0;
    bool wider = false;
    for (const richtext::LineRecord& line : renderer.LineRecords()) {
        tallest = std::max(tallest, line.lineHeight);
        wider = wider || line.lineWidth > maxWidth;
    }
    for (const richtext::TableLayout& table : renderer.TableRecords()) {
        long long width = table.ColumnCount() - 1;
        for (int column : table.columnWidths) width += column;
        wider = wider || width > maxWidth;
    }
    allowance.sides = tallest / 4;
    allowance.below = tallest / 3;
    allowance.widerThanWrapping = maxWidth != 0 && measured.cx == maxWidth + 1 && wider;
    return allowance;
}

// What of the ink outside rect no allowance covers; empty when all of it is covered.
std::string InkBeyondAllowance(const InkOutside& ink, const RECT& rect,
                               const InkAllowance& allowance) {
    if (ink.pixels == 0) return std::string();
    const int sides = allowance.widerThanWrapping ? 0x7fffffff : allowance.sides;
    std::string beyond;
    if (rect.top - ink.top > 0) beyond += " above by " + std::to_string(rect.top - ink.top);
    if (ink.bottom - rect.bottom > allowance.below) {
        beyond += " below by " + std::to_string(ink.bottom - rect.bottom);
    }
    if (rect.left - ink.left > sides) beyond += " left by " + std::to_string(rect.left - ink.left);
    if (ink.right - rect.right > sides) {
        beyond += " right by " + std::to_string(ink.right - rect.right);
    }
    return beyond;
}

// A page with room around the rectangles drawn on it, to see ink outside them.
constexpr int kMargin = 100;

// Measures and draws the markup at (kMargin, kMargin) on a white page;
// answers the rectangle, empty when the text laid out to nothing or the page
// has no room around it.
RECT DrawOnPage(richtext::MarkupRenderer& renderer, Canvas& page, const std::string& markup,
                SIZE& measured) {
    measured = SIZE{-1, -1};
    renderer.Measure(page.Dc(), markup.c_str(), measured);
    page.Fill(testing_support::kWhite);
    const RECT rect{kMargin, kMargin, kMargin + measured.cx, kMargin + measured.cy};
    if (measured.cx == 0 || rect.right + kMargin > page.Width() ||
        rect.bottom + kMargin > page.Height()) {
        return RECT{};
    }
    renderer.Draw(page.Dc(), rect);
    return rect;
}

// Drawn into its measured rectangle, every document takes each line decision
// of its Measure, in order, and ends on its last stored line; and no ink falls
// outside that rectangle beyond the allowances above.
TEST_F(Robustness, DrawIntoTheMeasuredRectangleTakesEveryMeasuredDecision) {
    renderer.SetStyleRule("body", "font-size: 15px; font-family: DejaVu Sans");
    constexpr int kDocuments = 700;
    Canvas page(1400, 1000);
    int drawn = 0;
    int inkChecked = 0;
    for (int seed = 1; seed <= kDocuments; ++seed) {
        MarkupGenerator generator(200000 + seed);
        std::string markup = generator.TagSoup(1 + generator.Pick(60));
        if (seed % 2 == 0) markup += generator.RandomTable() + generator.TagSoup(5);
        static const int kMaxWidths[] = {0, 0, 60, 200, 1000};
        renderer.SetMaxWidth(kMaxWidths[generator.Pick(5)]);
        renderer.SetMultiLine(generator.Pick(4) != 0);
        SIZE size{-1, -1};
        renderer.Measure(page.Dc(), markup.c_str(), size);
        if (size.cx == 0) continue;
        const int x = kMargin + generator.Pick(40) - 10, y = kMargin + generator.Pick(40) - 10;
        const RECT rect{x, y, x + size.cx, y + size.cy};
        page.Fill(testing_support::kWhite);
        renderer.Draw(page.Dc(), rect);
        const std::string name =
            "seed " + std::to_string(200000 + seed) + ": " + testing_support::Printable(markup);
        ASSERT_FALSE(renderer.LastDrawMeasuredAgain()) << name;
        ASSERT_TRUE(renderer.LastDrawUsedEveryDecision()) << name;
        ++drawn;
        // A text too large for the page is not looked at for ink.
        if (rect.right + kMargin > page.Width() || rect.bottom + kMargin > page.Height()) continue;
        ++inkChecked;
        EXPECT_EQ(
            InkBeyondAllowance(FindInkOutside(page, rect), rect, AllowanceFor(renderer, size)), "")
            << name << ", maxWidth " << renderer.Settings().maxWidth << ", into " << Describe(rect);
    }
    EXPECT_GT(drawn, kDocuments / 2) << "most documents lay out to something";
    EXPECT_GT(inkChecked, drawn * 9 / 10) << "nearly all fit on the page";
}

// The causes of ink outside the measured rectangle found in the documents
// above, at their smallest: the faults each draw inside now; what the
// renderer puts outside on purpose stays within its allowance, and needs it.
TEST_F(Robustness, InkOutsideTheMeasuredRectangleFoundInGeneratedDocuments) {
    renderer.SetStyleRule("body", "font-size: 15px; font-family: DejaVu Sans");
    struct Case {
        const char* cause;
        const char* markup;
        int maxWidth;
        bool allowed;  // the ink outside is one of the allowances, and there is some
    };
    const Case cases[] = {
        {"a piece cut after a break character measured without it", "&amp;Hoxa?!;:", 60, false},
        {"a long word's last piece ending in break characters",
         "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm?!;:", 60, false},
        {"a percentage rule after text takes the whole width", "&gt;<hr>", 0, false},
        {"a percentage rule after blanks", "  <hr>", 0, false},
        {"text after a percentage rule", "<hr>(x)", 0, false},
        {"a right-aligned percentage rule counts its own pixel twice", "<right><hr></right>", 200,
         false},
        {"a right-aligned rule beside text", "<right>&lt;&gt;<hr></right>", 0, false},
        {"a thick rule's rounded ends", "<hr size=19>", 0, false},
        {"a thick rule of a fixed width beside text", "abc<hr size=4 width=20>abc", 0, false},
        {"a rule thicker than it is long", "<hr size=12 width=3>", 0, false},
        {"a cell of no rows holding a table",
         "<table><tr border=2><td rowspan=0><table border=1><tr><td>x</td></tr></table>", 0, false},
        {"a cell of no rows holding text",
         "<table bgcolor=#ffcc00 bgeffect=metal><tr><td rowspan=0>&amp;", 200, false},
        {"a cell of no columns over its neighbour",
         "<table border=1><tr><td colspan=0>wide words</td><td>b</td></tr></table>", 0, false},
        {"a tab in a right-aligned line", "<right>word&lt;<t><h6>x</h6></right>", 200, false},
        {"a tab in a justified line",
         "<justify>well-known<t>words to spread, over a line and more words</justify>", 200, false},
        {"a tab after a percentage rule", "a<hr> <t>, ", 0, false},
        {"text on the line's bottom edge", "<sub>&bogus;</sub>", 0, true},
        {"text on the line's bottom edge, by its tag", "<bottom>}]</bottom>", 60, true},
        {"italic overhang", "<i><h4>?!;:</h4></i>", 0, true},
        {"a table wider than the wrapping width",
         "<table border=1><tr><td>well-known words</td></tr></table>", 60, true},
        {"a rule of a fixed width wider than the wrapping width", "<hr width=100>", 60, true},
    };
    Canvas page(800, 400);
    for (const Case& c : cases) {
        renderer.SetMaxWidth(c.maxWidth);
        SIZE measured{};
        const RECT rect = DrawOnPage(renderer, page, c.markup, measured);
        ASSERT_FALSE(IsRectEmpty(&rect)) << c.cause;
        const InkOutside ink = FindInkOutside(page, rect);
        EXPECT_EQ(InkBeyondAllowance(ink, rect, AllowanceFor(renderer, measured)), "") << c.cause;
        if (c.allowed) {
            EXPECT_GT(ink.pixels, 0) << c.cause << ": needs its allowance";
        } else {
            EXPECT_EQ(ink.pixels, 0) << c.cause << ": ink outside " << Describe(rect);
        }
    }
}

}  // namespace
}  // namespace layout_testing
