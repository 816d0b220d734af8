// A header label and a link label on a real page, repainted, hovered and
// resized round after round: in the end the same number of GDI objects can be
// made as after the first thousand rounds, the working set stands within 5
// percent of where it stood then, and the labels look exactly as they did at
// the start, hovered and not.
//
// Each round resizes the title and the link label (the link stays where it
// is), repaints the header labels (every tenth round the whole page), moves
// the real pointer onto the link and off it again (onto the label's plain
// text, or every 500th round off the label, which ends the hover through the
// mouse-leave notification), and repaints the hovered link in between. A hook
// watches every hover report the renderer sends and what the label answers.
//
// The default run takes kDefaultRounds; with HOXA_LONG set (scripts/test-long)
// it takes kLongRounds.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "tests/hostile/label/hover_witness.h"
#include "tests/hostile/label/process_memory.h"
#include "tests/support/desktop.h"
#include "tests/support/gdi_objects.h"
#include "tests/support/label_page.h"
#include "tests/support/window_pixels.h"

namespace hostile_label {
namespace {

using label_testing::LabelPage;
using testing_support::Pixels;

constexpr int kWarmUpRounds = 1000;
constexpr int kDefaultRounds = 3000;
constexpr int kLongRounds = 100000;
constexpr int kCheckEvery = 10000;
constexpr int kPageRepaintEvery = 10;
// Wine reports the mouse leaving only when the hover time (400 ms) has passed.
constexpr int kLeaveEvery = 500;
// How much wider the labels get, in steps of a round.
constexpr int kWidthSteps = 4;
constexpr int kWidthStep = 6;
constexpr DWORD kHoverWaitMs = 2000;
constexpr int kMaxFaults = 20;
constexpr double kWorkingSetGrowth = 0.05;

int RoundCount() { return std::getenv("HOXA_LONG") ? kLongRounds : kDefaultRounds; }

struct Place {
    HWND window = nullptr;
    RECT rect{};  // in the page's client coordinates
};

Place PlaceOf(HWND window) {
    Place place{window, {}};
    GetWindowRect(window, &place.rect);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&place.rect), 2);
    return place;
}

void Resize(const Place& place, int extraWidth) {
    MoveWindow(place.window, place.rect.left, place.rect.top,
               place.rect.right - place.rect.left + extraWidth, place.rect.bottom - place.rect.top,
               TRUE);
}

// What the page's header and link labels show, hovered and not.
struct Looks {
    Pixels title;
    Pixels subtitle;
    Pixels link;
    Pixels hoveredLink;
};

class Soak {
public:
    explicit Soak(LabelPage& page)
        : page_(page),
          witness_(page.link.Handle()),
          title_(PlaceOf(page.title.Handle())),
          link_(PlaceOf(page.link.Handle())) {}

    // Finds the link and the plain text on the screen; false when the page
    // does not show them as the round needs them.
    bool Prepare(std::string& why) {
        if (!witness_.Watching()) {
            why = "no hook on the thread";
            return false;
        }
        const Pixels shot = Pixels::OfWindow(page_.link.Handle());
        const RECT linkInk = shot.BoundsOf(label_testing::kLinkBlue);
        const RECT plainInk = shot.BoundsOf(label_testing::kBlack);
        if (testing_support::IsEmpty(linkInk) || plainInk.left >= linkInk.left) {
            why = "link " + testing_support::Describe(linkInk) + ", plain text " +
                  testing_support::Describe(plainInk);
            return false;
        }
        const int middle = (linkInk.top + linkInk.bottom) / 2;
        onLink_ =
            desktop::ClientToScreenPoint(page_.link.Handle(), POINT{linkInk.left + 4, middle});
        onPlainText_ =
            desktop::ClientToScreenPoint(page_.link.Handle(), POINT{plainInk.left + 4, middle});
        offLabels_ = desktop::ClientToScreenPoint(page_.Handle(), POINT{6, 6});
        // No hover yet, so nothing is reported here.
        if (!desktop::MovePointer(onPlainText_)) {
            why = "the pointer did not come onto the plain text";
            return false;
        }
        return true;
    }

    void Round(int i) {
        const int extra = (i % kWidthSteps) * kWidthStep;
        Resize(title_, extra);
        Resize(link_, extra);
        if (i % kPageRepaintEvery == 0) {
            RedrawWindow(page_.Handle(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        } else {
            page_.title.Redraw();
            page_.subtitle.Redraw();
        }
        if (!Hover(onLink_, true)) Fault(i, "no hover on the link");
        page_.link.Redraw();
        const bool leave = i % kLeaveEvery == kLeaveEvery - 1;
        if (!Hover(leave ? offLabels_ : onPlainText_, false)) {
            Fault(i, leave ? "hover kept after leaving the label" : "hover kept over plain text");
        }
        if (witness_.Unanswered() != 0) Fault(i, "a hover report the label did not answer with 1");
    }

    // The looks at the labels' first size; the pointer is on no link, as
    // after a round.
    Looks Capture(int round) {
        Resize(title_, 0);
        Resize(link_, 0);
        RedrawWindow(page_.Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        desktop::PumpMessages(30);
        Looks looks;
        looks.title = Pixels::OfWindow(page_.title.Handle());
        looks.subtitle = Pixels::OfWindow(page_.subtitle.Handle());
        looks.link = Pixels::OfWindow(page_.link.Handle());
        if (!Hover(onLink_, true)) Fault(round, "no hover on the link for its picture");
        looks.hoveredLink = Pixels::OfWindow(page_.link.Handle());
        if (!Hover(onPlainText_, false)) Fault(round, "hover kept after its picture");
        return looks;
    }

    int Faults() const { return faults_; }
    const std::string& FirstFault() const { return firstFault_; }
    long long HoverReports() const { return witness_.Reports(); }

private:
    // Moves the real pointer and waits for the renderer's report of the
    // hover beginning or ending.
    bool Hover(POINT screen, bool onTheLink) {
        const long long before = witness_.Reports();
        desktop::SendPointerMove(screen);
        return desktop::WaitFor(
            [&] { return witness_.Reports() > before && (witness_.LastIndex() >= 0) == onTheLink; },
            kHoverWaitMs);
    }

    void Fault(int round, const char* what) {
        if (faults_++ == 0) firstFault_ = "round " + std::to_string(round) + ": " + what;
    }

    LabelPage& page_;
    HoverWitness witness_;
    Place title_;
    Place link_;
    POINT onLink_{};
    POINT onPlainText_{};
    POINT offLabels_{};
    int faults_ = 0;
    std::string firstFault_;
};

void ExpectSameLooks(const Looks& now, const Looks& start, int round) {
    EXPECT_EQ(now.title.Differences(start.title), 0) << "title after " << round << " rounds";
    EXPECT_EQ(now.subtitle.Differences(start.subtitle), 0)
        << "subtitle after " << round << " rounds";
    EXPECT_EQ(now.link.Differences(start.link), 0) << "link after " << round << " rounds";
    EXPECT_EQ(now.hoveredLink.Differences(start.hoveredLink), 0)
        << "hovered link after " << round << " rounds";
}

std::string Seconds(ULONGLONG since) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", (GetTickCount64() - since) / 1000.0);
    return text;
}

TEST(LabelSoak, RepaintedHoveredAndResizedKeepsNoGdiObjectAndNoMemory) {
    const int rounds = RoundCount();
    ASSERT_GT(rounds, kWarmUpRounds);
    SetCursorPos(700, 700);
    LabelPage page;
    ASSERT_TRUE(page.Open());
    Soak soak(page);
    std::string why;
    ASSERT_TRUE(soak.Prepare(why)) << why;
    const Looks start = soak.Capture(0);
    ASSERT_NE(start.hoveredLink.Differences(start.link), 0) << "the hover shows";
    ASSERT_GT(start.title.Count(label_testing::kBlack), 20) << "the title is drawn";

    const ULONGLONG began = GetTickCount64();
    const int atStart = testing_support::CreatableGdiObjects();
    ASSERT_GT(atStart, 10000);
    std::printf("%d rounds; GDI objects that can be made at the start: %d\n", rounds, atStart);

    int round = 0;
    auto runTo = [&](int end) {
        for (; round < end && soak.Faults() < kMaxFaults; ++round) soak.Round(round);
        desktop::PumpMessages(50);
    };
    runTo(kWarmUpRounds);
    ASSERT_EQ(soak.Faults(), 0) << soak.FirstFault();
    const std::optional<MemoryFigures> warm = ReadProcessMemory();
    ASSERT_TRUE(warm.has_value()) << "no process memory figures";
    const int before = testing_support::CreatableGdiObjects();
    std::printf("after %d rounds (%s): %s; GDI objects that can be made: %d\n", round,
                Seconds(began).c_str(), Describe(*warm).c_str(), before);
    ExpectSameLooks(soak.Capture(round), start, round);

    for (;;) {
        runTo(std::min(rounds, (round / kCheckEvery + 1) * kCheckEvery));
        if (round >= rounds || soak.Faults() >= kMaxFaults) break;
        const std::optional<MemoryFigures> now = ReadProcessMemory();
        ASSERT_TRUE(now.has_value());
        std::printf("after %d rounds (%s): %s\n", round, Seconds(began).c_str(),
                    Describe(*now).c_str());
        std::fflush(stdout);
        ExpectSameLooks(soak.Capture(round), start, round);
    }
    EXPECT_EQ(soak.Faults(), 0) << soak.Faults() << " faults, first " << soak.FirstFault();
    EXPECT_GE(soak.HoverReports(), 2LL * round) << "two hover reports a round";

    const std::optional<MemoryFigures> end = ReadProcessMemory();
    ASSERT_TRUE(end.has_value());
    const int after = testing_support::CreatableGdiObjects();
    std::printf("after %d rounds (%s): %s; GDI objects that can be made: %d\n", round,
                Seconds(began).c_str(), Describe(*end).c_str(), after);
    EXPECT_EQ(after, before) << "GDI objects left behind by " << round - kWarmUpRounds
                             << " rounds: " << before - after;
    EXPECT_LE(end->workingSet, warm->workingSet * (1.0 + kWorkingSetGrowth))
        << "working set after " << kWarmUpRounds << " rounds: " << Describe(*warm) << "; after "
        << round << ": " << Describe(*end);
    ExpectSameLooks(soak.Capture(round), start, round);
    EXPECT_TRUE(desktop::Screenshot(nullptr, "label-soak-end")) << "screenshot after the soak";
}

}  // namespace
}  // namespace hostile_label
