// Generated and mutated documents over the whole markup language, measured and
// drawn at random settings into rectangles narrower and wider than measured,
// empty and inverted, with style rules set through the renderer, hover and
// link reports that draw again while they are handled, animation ticks, and
// settings changed between measuring and drawing. Every pass must end within
// seconds (a watchdog ends the run, naming the case, when one does not end at
// all), must not fault or read past its records (the build checks the standard
// library's bounds), must leave the device context as it found it and its
// table records whole grids, and the run must keep no GDI object (counted by
// exhaustion before and after every batch of documents; a batch that keeps
// some is searched for the document that does).
//
// Case i is made from the seed kSeedBase + i alone. The default run takes the
// first kDefaultCases; with HOXA_LONG set (scripts/test-long) it takes
// kLongCases, and HOXA_MARKUP_SHARD=k/n makes it take the k-th of n equal
// parts of them. HOXA_MARKUP_CASE=i runs case i alone and prints its document
// and the time of each pass.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "richtext/renderer/markup_renderer.h"
#include "tests/hostile/markup/case_watch.h"
#include "tests/hostile/markup/picture_sources.h"
#include "tests/support/canvas.h"
#include "tests/support/device_context_state.h"
#include "tests/support/document_generator.h"
#include "tests/support/gdi_objects.h"
#include "tests/support/guarded_memory.h"
#include "tests/support/markup_generator.h"
#include "tests/support/table_records_check.h"

namespace hostile_markup {
namespace {

using layout_testing::DeviceContextState;
using testing_support::Canvas;
using testing_support::DocumentGenerator;
using testing_support::Printable;
using testing_support::StyleRule;

constexpr unsigned kSeedBase = 0x48780000;
constexpr int kDefaultCases = 1000;
constexpr int kLongCases = 100000;
constexpr int kBatch = 500;
// A pass that takes longer than this is a fault (the slowest of a hundred
// thousand documents takes some tenths of a second); a case that does not end
// within the watchdog's limit ends the run.
constexpr DWORD kPassLimitMs = 5000;
constexpr DWORD kCaseLimitMs = 120000;
// Objects a batch may take for good: what the system caches the first time a
// font face or a picture is used.
constexpr int kBatchSlack = 8;
constexpr int kRunSlack = 24;
constexpr std::size_t kMaxDocument = 256 * 1024;
constexpr int kMaxReportedFailures = 20;

constexpr UINT kHoverMessage = WM_APP + 0x64;
constexpr UINT kLinkMessage = WM_APP + 0x65;

// A rectangle whose sides are cut to what an int holds.
RECT Rect(long long left, long long top, long long right, long long bottom) {
    auto side = [](long long v) {
        return static_cast<LONG>(std::clamp<long long>(v, INT_MIN, INT_MAX));
    };
    return RECT{side(left), side(top), side(right), side(bottom)};
}

struct CaseRange {
    int first = 0;
    int end = 0;
};

CaseRange Cases() {
    const int count = std::getenv("HOXA_LONG") ? kLongCases : kDefaultCases;
    int part = 0;
    int parts = 1;
    if (const char* shard = std::getenv("HOXA_MARKUP_SHARD")) {
        if (std::sscanf(shard, "%d/%d", &part, &parts) != 2 || parts < 1 || part < 0 ||
            part >= parts) {
            part = 0;
            parts = 1;
        }
    }
    return CaseRange{static_cast<int>(1LL * count * part / parts),
                     static_cast<int>(1LL * count * (part + 1) / parts)};
}

int SingleCase() {
    const char* value = std::getenv("HOXA_MARKUP_CASE");
    return value ? std::atoi(value) : -1;
}

std::string CaseName(int index) {
    char name[64];
    std::snprintf(name, sizeof name, "case %d (seed 0x%08X)", index, kSeedBase + index);
    return name;
}

// What the hover and link reports find: the renderer and canvas of the case
// that runs, and what they heard.
struct Listening {
    richtext::MarkupRenderer* renderer = nullptr;
    HDC dc = nullptr;
    RECT rect{};
    const char* markup = nullptr;
    bool redraw = false;
    DWORD slowestRedrawMs = 0;
    int hoverReports = 0;
    int linkMessages = 0;
    std::string lastLink;
};

Listening gListening;

// As the label does on a hover report, and as a host may do on a "msg" link:
// measure and draw again while the renderer waits in MouseMove or Click.
LRESULT CALLBACK ListenerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kHoverMessage || message == kLinkMessage) {
        Listening& l = gListening;
        if (message == kHoverMessage) {
            ++l.hoverReports;
        } else {
            ++l.linkMessages;
            l.lastLink = reinterpret_cast<const char*>(wParam);
        }
        if (l.redraw && l.renderer) {
            SIZE size{};
            ULONGLONG started = GetTickCount64();
            l.renderer->Measure(l.dc, l.markup, size);
            ULONGLONG now = GetTickCount64();
            l.slowestRedrawMs = std::max<DWORD>(l.slowestRedrawMs, DWORD(now - started));
            l.renderer->Draw(l.dc, l.rect);
            started = now;
            now = GetTickCount64();
            l.slowestRedrawMs = std::max<DWORD>(l.slowestRedrawMs, DWORD(now - started));
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class ListenerWindow {
public:
    ListenerWindow() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = ListenerProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kClassName;
        RegisterClassA(&windowClass);
        window_ = CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    }
    ~ListenerWindow() {
        if (window_) DestroyWindow(window_);
        UnregisterClassA(kClassName, GetModuleHandleA(nullptr));
    }
    ListenerWindow(const ListenerWindow&) = delete;
    ListenerWindow& operator=(const ListenerWindow&) = delete;
    HWND Get() const { return window_; }

private:
    static constexpr const char* kClassName = "HoxaHostileMarkupListener";
    HWND window_ = nullptr;
};

class CaseRunner {
public:
    CaseRunner() : watch_(kCaseLimitMs) {
        pictures_.AddHandle(GetCurrentObject(canvas_.Dc(), OBJ_BITMAP));
    }

    bool Ready() const {
        return pictures_.Ready() && canvas_.Valid() && text_.Ready() && listener_.Get();
    }
    int SlowPasses() const { return slowPasses_; }
    // Prints how long each step of a case takes (for one case run alone).
    void LogSteps(bool on) { logSteps_ = on; }
    DWORD SlowestPassMs() const { return slowestPassMs_; }
    int SlowestPassCase() const { return slowestPassCase_; }

    // Runs case index; with print set it also prints the case's document, its
    // style rules and the renderer's settings.
    void Run(int index, bool print = false) {
        const unsigned seed = kSeedBase + static_cast<unsigned>(index);
        DocumentGenerator generator(seed, pictures_.Names());
        std::string markup = generator.Document();
        if (markup.size() > kMaxDocument) markup.resize(kMaxDocument);
        const std::vector<StyleRule> rules = generator.StyleRules();
        const std::string name = CaseName(index);
        if (print) {
            std::printf("%s, %zu bytes:\n%s\n", name.c_str(), markup.size(),
                        Printable(markup, markup.size()).c_str());
            for (const StyleRule& rule : rules) {
                std::printf("rule \"%s\": \"%s\"\n", Printable(rule.selector, 200).c_str(),
                            Printable(rule.declarations, 2000).c_str());
            }
        }
        SCOPED_TRACE(name + ": \"" + Printable(markup, 300) + "\"");
        caseIndex_ = index;
        watch_.Begin(name, markup);
        canvas_.Fill(testing_support::kWhite);
        {
            richtext::MarkupRenderer renderer;
            Configure(renderer, generator, rules);
            if (print) PrintSettings(renderer.Settings());
            const DcSettings dcSettings = PrepareDc(generator);
            Passes(renderer, generator, markup);
            RestoreDc(dcSettings);
        }
        gListening = Listening{};
        watch_.End();
    }

    // A few documents with pictures of every kind, so that what the system
    // loads and keeps the first time is there before objects are counted.
    void WarmUp() {
        for (int index = 0; index < 40; ++index) Run(index);
    }

private:
    struct DcSettings {
        HGDIOBJ font;
        int backMode;
        COLORREF textColour;
        COLORREF backColour;
    };

    void Configure(richtext::MarkupRenderer& renderer, DocumentGenerator& generator,
                   const std::vector<StyleRule>& rules) {
        static const int kMaxWidths[] = {0,   0,   0,    1,  7,       33,     60,     120,
                                         200, 640, 1000, -5, -100000, 100000, INT_MAX};
        renderer.SetMaxWidth(kMaxWidths[generator.Pick(static_cast<int>(std::size(kMaxWidths)))]);
        renderer.SetMultiLine(generator.Pick(5) != 0);
        renderer.SetEnabled(generator.Pick(6) != 0);
        if (generator.Chance(20)) {
            renderer.SetDisabledColor(RGB(generator.Pick(256), generator.Pick(256), 0));
        }
        if (generator.Chance(30)) {
            static const int kOffsets[] = {0, 4, -3, 1, 40, -40};
            static const unsigned kDarkness[] = {0, 50, 100, 255, 100000};
            static const int kBlurs[] = {0, 1, 7, 15, -3, 60};
            auto pick = [&](const auto& values) {
                return values[generator.Pick(static_cast<int>(std::size(values)))];
            };
            renderer.SetShadow(pick(kOffsets), pick(kOffsets), pick(kDarkness), generator.Pick(3),
                               pick(kBlurs), pick(kBlurs));
        }
        const HWND listener = listener_.Get();
        if (generator.Chance(60)) renderer.SetHoverNotify(listener, kHoverMessage, 7);
        if (generator.Chance(60)) renderer.SetMessageTarget(listener, kLinkMessage, 9);
        if (generator.Chance(50)) {
            static const SIZE kIconSizes[] = {{16, 16}, {16, 16}, {0, 0}, {-4, 300}, {32, 8}};
            const SIZE icon = kIconSizes[generator.Pick(5)];
            renderer.SetImageList(pictures_.ImageList(), icon.cx, icon.cy);
        }
        if (generator.Chance(30)) {
            renderer.SetResourceModule(pictures_.PictureModule(), 0);
        } else if (generator.Chance(5)) {
            // Owned: the renderer frees it.
            renderer.SetResourceModule(LoadLibraryA(pictures_.PictureModulePath().c_str()), 1);
        }
        for (const StyleRule& rule : rules) renderer.SetStyleRule(rule.selector, rule.declarations);
    }

    static void PrintSettings(const richtext::RendererSettings& s) {
        std::printf(
            "maxWidth %d, multiLine %d, enabled %d, shadow %d %d %u %d %d %d, image list %s, "
            "resource module %s, hover %s, messages %s\n",
            s.maxWidth, s.multiLine, s.enabled, s.shadowOffsetX, s.shadowOffsetY, s.shadowDarkness,
            s.shadowSoft, s.shadowBlurWidth, s.shadowBlurHeight, s.imageList ? "set" : "none",
            s.resourceModule ? "set" : "none", s.hoverNotify.window ? "set" : "none",
            s.messageTarget.window ? "set" : "none");
    }

    // A host's context may hold any font, colours and background mode.
    DcSettings PrepareDc(DocumentGenerator& generator) {
        HDC dc = canvas_.Dc();
        static const int kStockFonts[] = {SYSTEM_FONT, ANSI_VAR_FONT, DEFAULT_GUI_FONT,
                                          OEM_FIXED_FONT};
        DcSettings old{GetCurrentObject(dc, OBJ_FONT), GetBkMode(dc), GetTextColor(dc),
                       GetBkColor(dc)};
        if (generator.Chance(30)) SelectObject(dc, GetStockObject(kStockFonts[generator.Pick(4)]));
        if (generator.Chance(30)) SetBkMode(dc, generator.Chance(50) ? OPAQUE : TRANSPARENT);
        if (generator.Chance(30)) SetTextColor(dc, RGB(generator.Pick(256), 0, 0));
        if (generator.Chance(30)) SetBkColor(dc, RGB(0, generator.Pick(256), 0));
        return old;
    }

    void RestoreDc(const DcSettings& old) {
        HDC dc = canvas_.Dc();
        SelectObject(dc, old.font);
        SetBkMode(dc, old.backMode);
        SetTextColor(dc, old.textColour);
        SetBkColor(dc, old.backColour);
    }

    void ExpectMeasured(const richtext::MarkupRenderer& renderer, SIZE size) {
        EXPECT_GE(size.cx, 0);
        EXPECT_GE(size.cy, 0);
        const bool nothing = size.cx == 0 && size.cy == 0;
        if (nothing) {
            EXPECT_TRUE(renderer.StoredText().empty()) << "0 x 0 is the size of no text only";
        } else {
            EXPECT_GE(size.cx, 1);
            EXPECT_GE(size.cy, 1);
        }
        if (renderer.StoredText().empty() && !nothing) {
            EXPECT_TRUE(size.cx == 1 && size.cy == 1) << size.cx << " x " << size.cy;
        }
        const long long maxWidth = renderer.Settings().maxWidth;
        if (maxWidth > 0) {
            EXPECT_LE(size.cx, maxWidth + 1);
        }
        testing_support::ExpectSoundRecords(renderer.TableRecords(), "");
    }

    // One pass of the renderer (a Measure or a Draw), timed.
    template <typename Call>
    void Pass(const DeviceContextState& before, const std::string& what, Call call) {
        const ULONGLONG started = GetTickCount64();
        call();
        const DWORD elapsed = static_cast<DWORD>(GetTickCount64() - started);
        EXPECT_TRUE(DeviceContextState(canvas_.Dc()) == before) << "after " << what;
        Passed(what, elapsed);
    }

    void Passed(const std::string& what, DWORD elapsed) {
        if (elapsed > slowestPassMs_) {
            slowestPassMs_ = elapsed;
            slowestPassCase_ = caseIndex_;
        }
        if (elapsed > kPassLimitMs) {
            ++slowPasses_;
            ADD_FAILURE() << what << " took " << elapsed << " ms (at most " << kPassLimitMs
                          << " ms)";
        }
        if (logSteps_) {
            std::printf("%6lu ms  %s\n", static_cast<unsigned long>(elapsed), what.c_str());
            std::fflush(stdout);
        }
    }

    void Passes(richtext::MarkupRenderer& renderer, DocumentGenerator& generator,
                const std::string& markup) {
        HDC dc = canvas_.Dc();
        const DeviceContextState before(dc);
        // The text ends right before a page that cannot be read.
        const char* text = text_.CStringAtEnd(markup);

        SIZE size{-1, -1};
        Pass(before, "Measure", [&] { renderer.Measure(dc, text, size); });
        ExpectMeasured(renderer, size);

        const int x = generator.Pick(460) - 60;
        const int y = generator.Pick(360) - 60;
        const long long cx = size.cx;
        const long long cy = size.cy;
        const RECT measured = Rect(x, y, x + cx, y + cy);
        const RECT others[] = {
            Rect(x, y, x + cx / 2, y + cy),
            Rect(x, y, x + 1, y + cy),
            Rect(x, y, x + cx, y + cy / 2),
            Rect(x, y, x, y),
            Rect(x, y, x - 20, y - 5),
            Rect(x + cx, y + cy, x, y),
            Rect(x, y, x + 2 * cx + 30, y + cy),
            Rect(x, y, x + 5000, y + cy + 100),
            Rect(-1000000, -1000000, 1000000, 1000000),
            Rect(INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2),
            Rect(2000000000, 2000000000, 2000000000 + cx, 2000000000 + cy),
        };
        auto draw = [&](const RECT& rect, const std::string& what) {
            Pass(before, what + " into " + testing_support::Describe(rect),
                 [&] { renderer.Draw(dc, rect); });
        };
        draw(measured, "Draw");
        for (int n = 0; n < 2; ++n) {
            draw(others[generator.Pick(static_cast<int>(std::size(others)))], "Draw");
        }

        Pointer(renderer, generator, measured, text);
        EXPECT_TRUE(DeviceContextState(dc) == before) << "after the pointer reports";
        Passed("a pass while a pointer report was handled", gListening.slowestRedrawMs);
        draw(measured, "Draw after the pointer reports");

        if (generator.Chance(30)) {
            for (int n = generator.Pick(3); n >= 0; --n) renderer.TickAnimations();
            draw(measured, "Draw after animation ticks");
        }

        // Settings changed after measuring: the drawing pass no longer meets
        // the lines it recorded, and must not read past them.
        switch (generator.Pick(5)) {
            case 0:
                renderer.SetMaxWidth(generator.Pick(3) * 40);
                break;
            case 1:
                renderer.SetEnabled(!renderer.Settings().enabled);
                break;
            case 2:
                renderer.SetMultiLine(!renderer.Settings().multiLine);
                break;
            case 3:
                renderer.SetStyleRule("body", "font-size: 40px; font-weight: bold");
                break;
            default:
                renderer.SetShadow(0, 0, 0, 0, 0, 0);
        }
        draw(generator.Chance(50) ? measured : others[generator.Pick(std::size(others))],
             "Draw with changed settings");

        // The same renderer measures another text, then none.
        if (generator.Chance(30)) {
            const std::string second = generator.Mutated(markup);
            if (logSteps_) std::printf("second text: \"%s\"\n", Printable(second, 4000).c_str());
            Pass(before, "Measure of a second text",
                 [&] { renderer.Measure(dc, text_.CStringAtEnd(second), size); });
            ExpectMeasured(renderer, size);
            draw(Rect(x, y, 1LL * x + size.cx, 1LL * y + size.cy), "Draw of the second text");
        }

        renderer.Measure(dc, nullptr, size);
        EXPECT_EQ(size.cx, 0);
        EXPECT_EQ(size.cy, 0);
        const std::string picture = canvas_.Snapshot();
        renderer.Draw(dc, measured);
        EXPECT_TRUE(canvas_.Snapshot() == picture) << "a null text draws nothing";
        EXPECT_TRUE(renderer.HotAreas().empty()) << "the links of the last text stay clickable";
    }

    // The pointer over the drawn links, with the reports drawing again, and
    // clicks on "msg" links, whose text must reach the message target.
    void Pointer(richtext::MarkupRenderer& renderer, DocumentGenerator& generator,
                 const RECT& measured, const char* text) {
        gListening = Listening{};
        gListening.renderer = &renderer;
        gListening.dc = canvas_.Dc();
        gListening.rect = measured;
        gListening.markup = text;
        gListening.redraw = generator.Chance(50);
        for (int n = 0; n < 2; ++n) {
            POINT point{generator.Pick(400), generator.Pick(300)};
            const std::vector<richtext::HotArea>& areas = renderer.HotAreas();
            if (!areas.empty() && generator.Chance(70)) {
                const RECT& area = areas[generator.Pick(static_cast<int>(areas.size()))].rect;
                point = POINT{area.left + (area.right - area.left) / 2,
                              area.top + (area.bottom - area.top) / 2};
            }
            renderer.MouseMove(point);
            const int hit = renderer.HitTest(point);
            if (hit < 0) continue;
            const richtext::HotArea area = renderer.HotAreas()[hit];
            // "href" links would start programs: only "msg" links are clicked.
            if (area.linkKind != 2) continue;
            const int heard = gListening.linkMessages;
            renderer.Click(point);
            const bool sent =
                !area.target.empty() && renderer.Settings().messageTarget.window != nullptr;
            EXPECT_EQ(gListening.linkMessages, heard + (sent ? 1 : 0));
            if (sent) {
                EXPECT_EQ(gListening.lastLink, area.target);
            }
        }
        gListening.redraw = false;
    }

    Canvas canvas_{400, 300};
    PictureSources pictures_;
    CaseWatch watch_;
    ListenerWindow listener_;
    testing_support::GuardedMemory text_{kMaxDocument};
    bool logSteps_ = false;
    int caseIndex_ = -1;
    int slowPasses_ = 0;
    DWORD slowestPassMs_ = 0;
    int slowestPassCase_ = -1;
};

int FailedParts() {
    const ::testing::TestResult* result =
        ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;
    for (int i = 0; i < result->total_part_count(); ++i) {
        if (result->GetTestPartResult(i).failed()) ++failed;
    }
    return failed;
}

// The first document of first .. last that keeps GDI objects when it runs again
// and again; -1 when none does alone.
int FindKeepingCase(CaseRunner& runner, int first, int last) {
    while (last - first > 1) {
        const int middle = first + (last - first) / 2;
        const int before = testing_support::CreatableGdiObjects();
        for (int repeat = 0; repeat < 3; ++repeat) {
            for (int i = first; i < middle; ++i) runner.Run(i);
        }
        const int after = testing_support::CreatableGdiObjects();
        if (before - after > kBatchSlack) {
            last = middle;
        } else {
            first = middle;
        }
    }
    const int before = testing_support::CreatableGdiObjects();
    for (int repeat = 0; repeat < 20; ++repeat) runner.Run(first);
    const int after = testing_support::CreatableGdiObjects();
    return before - after >= 10 ? first : -1;
}

TEST(HostileMarkup, DocumentsEndKeepTheirContextAndKeepNoGdiObject) {
    CaseRunner runner;
    ASSERT_TRUE(runner.Ready());

    if (const int single = SingleCase(); single >= 0) {
        runner.LogSteps(true);
        runner.Run(single, true);
        return;
    }

    const CaseRange cases = Cases();
    runner.WarmUp();
    const int capacityBefore = testing_support::CreatableGdiObjects();
    ASSERT_GT(capacityBefore, 60000) << "the bench should allow some 65,000 GDI objects";
    const ULONGLONG started = GetTickCount64();
    int ran = 0;
    for (int first = cases.first; first < cases.end && FailedParts() < kMaxReportedFailures;
         first += kBatch) {
        const int last = std::min(first + kBatch, cases.end);
        const int before = testing_support::CreatableGdiObjects();
        for (int i = first; i < last && FailedParts() < kMaxReportedFailures; ++i, ++ran) {
            runner.Run(i);
        }
        const int after = testing_support::CreatableGdiObjects();
        if (before - after > kBatchSlack) {
            const int keeping = FindKeepingCase(runner, first, last);
            ADD_FAILURE() << "cases " << first << " to " << last - 1 << " keep " << before - after
                          << " GDI objects; "
                          << (keeping >= 0 ? CaseName(keeping) + " keeps some each time it runs"
                                           : std::string("no case alone keeps any"));
        }
    }
    const double seconds = (GetTickCount64() - started) / 1000.0;
    const int capacityAfter = testing_support::CreatableGdiObjects();
    std::printf(
        "hostile markup: %d documents (cases %d to %d) in %.1f s; slowest pass %lu ms (%s); "
        "%d passes over %lu ms; GDI objects creatable before %d, after %d\n",
        ran, cases.first, cases.end - 1, seconds,
        static_cast<unsigned long>(runner.SlowestPassMs()),
        CaseName(runner.SlowestPassCase()).c_str(), runner.SlowPasses(),
        static_cast<unsigned long>(kPassLimitMs), capacityBefore, capacityAfter);
    EXPECT_EQ(ran, cases.end - cases.first)
        << "the run stopped after " << kMaxReportedFailures << " failures";
    EXPECT_GE(capacityAfter, capacityBefore - kRunSlack)
        << "GDI objects kept: " << capacityBefore - capacityAfter;
}

}  // namespace
}  // namespace hostile_markup
