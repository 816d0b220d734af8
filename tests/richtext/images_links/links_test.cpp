// Links against real windows: hover reports, the hover style, the hand cursor
// and "msg" links, through a renderer that measured and drew the markup.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "richtext/renderer/layout_records.h"
#include "tests/support/layout_fixture.h"
#include "tests/support/message_recorder.h"

namespace {

using layout_testing::FontProbe;
using testing_support::MessageRecorder;

// Both messages lie in the WM_APP range, at offsets 100 and 5, and must differ because one window
// receives them both and the tests tell them apart by number.
constexpr UINT kHoverMessage = 0x8064;
constexpr UINT kLinkTextMessage = WM_APP + 5;
// These two must match the style rules set in the fixture's constructor, because the tests find
// out which rule was used by counting pixels of exactly these colours.
constexpr COLORREF kLinkColour = RGB(0, 0, 255);
constexpr COLORREF kHoverColour = RGB(255, 0, 0);

class Links : public layout_testing::LayoutTest {
protected:
    // One recorder window serves as hover window and as message window. The values 77 and 33 come
    // back as lParam, which shows that each report carries the value registered for it.
    Links() : probe(kLinkTextMessage) {
        renderer.SetStyleRule("a:link", "color: #0000ff");
        renderer.SetStyleRule("a:hover", "color: #ff0000");
        renderer.SetHoverNotify(probe.Handle(), kHoverMessage, 77);
        renderer.SetMessageTarget(probe.Handle(), kLinkTextMessage, 33);
    }

    // The first link wraps over two lines at this width.
    void LayOutLinks() {
        // The width holds "Start one two" and 2 pixels more, so "three" has to go to the next line
        // and the first link is split.
        FontProbe font(canvas.Dc(), layout_testing::kFace, layout_testing::kBodySize);
        renderer.SetMaxWidth(font.Width("Start one two") + 2);
        // Links are numbered in markup order: 0 has an href, 1 a msg and 2 neither. The tests rely
        // on these numbers.
        rect = MeasureAndDraw(
            "Start <a href=\"C:\\no such folder\\doc.htm\">one two three four</a> "
            "<a msg=\"hello world\">second</a> <a>third</a>");
    }

    void Redraw() {
        // Without the white fill, pixels of the previous drawing would remain and be counted as if
        // they were new.
        canvas.Fill(testing_support::kWhite);
        renderer.Draw(canvas.Dc(), rect);
    }

    // A link has one rectangle for each of its pieces, in the order of the recorded areas, so
    // front() is its first piece and back() its last.
    std::vector<RECT> AreasOf(int linkIndex) const {
        std::vector<RECT> found;
        for (const richtext::HotArea& area : renderer.HotAreas()) {
            if (area.linkIndex == linkIndex) found.push_back(area.rect);
        }
        return found;
    }

    static POINT Centre(const RECT& r) {
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    int CountIn(const RECT& r, COLORREF colour) const {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            // Only exact matches count, so blended pixels at the edges of letters are left out.
            // The tests therefore ask for more than 0 or exactly 0, never for a certain number.
            for (int x = r.left; x < r.right; ++x) count += canvas.At(x, y) == colour;
        }
        return count;
    }

    std::vector<WPARAM> HoverReports() const {
        std::vector<WPARAM> reports;
        for (const MessageRecorder::Received& r : probe.Messages()) {
            if (r.message == kHoverMessage) {
                reports.push_back(r.wParam);
                EXPECT_EQ(r.lParam, 77);
            }
        }
        return reports;
    }

    MessageRecorder probe;
    RECT rect{};
};

TEST_F(Links, PiecesOfOneLinkShareItsIndex) {
    LayOutLinks();
    const std::vector<RECT> first = AreasOf(0);
    ASSERT_GE(first.size(), 2u);
    std::set<LONG> tops;
    // Pieces on different lines have different tops, so two distinct values show that the link
    // wrapped.
    for (const RECT& r : first) tops.insert(r.top);
    EXPECT_GE(tops.size(), 2u) << "the first link should wrap";
    EXPECT_EQ(AreasOf(1).size(), 1u);
    EXPECT_EQ(AreasOf(2).size(), 1u);
    for (const richtext::HotArea& area : renderer.HotAreas()) {
        // Kind 1 is the href link. The msg link and the a tag without a target both have kind 2,
        // so the kind alone does not tell whether there is something to open.
        EXPECT_EQ(area.linkKind, area.linkIndex == 0 ? 1 : 2);
        // The link colour was drawn inside every area.
        EXPECT_GT(CountIn(area.rect, kLinkColour), 0) << testing_support::Describe(area.rect);
    }
    EXPECT_EQ(renderer.HotAreas()[0].target, "C:\\no such folder\\doc.htm");
    EXPECT_EQ(AreasOf(1).size(), 1u);
    // The plain text before the links records nothing.
    EXPECT_EQ(renderer.HitTest(POINT{2, first[0].top + 2}), -1);
}

TEST_F(Links, HoverIsReportedOncePerChangeAndOnceOnLeaving) {
    LayOutLinks();
    const std::vector<RECT> first = AreasOf(0);
    const RECT second = AreasOf(1).front();
    const POINT outside{rect.right + 50, rect.bottom + 50};

    renderer.MouseMove(Centre(first[0]));
    renderer.MouseMove(Centre(first[0]));
    renderer.MouseMove(Centre(first[1]));  // the same link on its next line
    // Three moves, one report: the index stays 0 within a piece and across the line break.
    EXPECT_EQ(HoverReports(), (std::vector<WPARAM>{0}));
    EXPECT_EQ(renderer.HoverLinkIndex(), 0);

    renderer.MouseMove(Centre(second));  // straight onto the next link
    renderer.MouseMove(outside);
    renderer.MouseMove(outside);
    renderer.MouseMove(POINT{-5, -5});
    // Going straight from link 0 to link 1 sends only the new index, with no leaving report
    // between. The three moves outside send a single -2, which arrives as a large unsigned WPARAM
    // and hence needs the cast.
    EXPECT_EQ(HoverReports(), (std::vector<WPARAM>{0, 1, static_cast<WPARAM>(-2)}));
    EXPECT_EQ(renderer.HoverLinkIndex(), -2);

    // Without a hover window nothing is sent, but the hover is still followed.
    probe.Clear();
    renderer.SetHoverNotify(nullptr, kHoverMessage, 77);
    renderer.MouseMove(Centre(second));
    EXPECT_EQ(renderer.HoverLinkIndex(), 1);
    // A message number of 0 switches the reports off as well, even with a valid window.
    renderer.SetHoverNotify(probe.Handle(), 0, 77);
    renderer.MouseMove(outside);
    EXPECT_TRUE(probe.Messages().empty());
    EXPECT_EQ(renderer.HoverLinkIndex(), -2);
}

TEST_F(Links, EveryPieceOfTheHoveredLinkIsDrawnWithTheHoverRule) {
    LayOutLinks();
    // The pointer is on the last piece, yet the first one, on another line, must change colour
    // too.
    renderer.MouseMove(Centre(AreasOf(0).back()));
    ASSERT_EQ(renderer.HoverLinkIndex(), 0);
    Redraw();
    for (const RECT& r : AreasOf(0)) {
        EXPECT_GT(CountIn(r, kHoverColour), 0) << testing_support::Describe(r);
        EXPECT_EQ(CountIn(r, kLinkColour), 0) << testing_support::Describe(r);
    }
    for (int other : {1, 2}) {
        const RECT r = AreasOf(other).front();
        EXPECT_GT(CountIn(r, kLinkColour), 0) << "link " << other;
        EXPECT_EQ(CountIn(r, kHoverColour), 0) << "link " << other;
    }

    renderer.MouseMove(Centre(AreasOf(1).front()));
    Redraw();
    EXPECT_EQ(CountIn(AreasOf(0).front(), kHoverColour), 0);
    EXPECT_GT(CountIn(AreasOf(1).front(), kHoverColour), 0);
}

TEST_F(Links, TheHandCursorOnlyForALinkWithATarget) {
    LayOutLinks();
    ASSERT_NE(renderer.HandCursor(), nullptr);
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    struct Case {
        int link;
        BOOL hand;
    };
    for (const Case c : {Case{0, TRUE}, Case{1, TRUE}, Case{2, FALSE}}) {
        // The arrow is set again for each case; otherwise the hand left by link 1 would still be
        // there when link 2 is checked.
        SetCursor(arrow);
        EXPECT_EQ(renderer.MouseMove(Centre(AreasOf(c.link).front())), c.hand) << c.link;
        EXPECT_EQ(GetCursor(), c.hand ? renderer.HandCursor() : arrow) << c.link;
    }
    SetCursor(arrow);
    EXPECT_FALSE(renderer.MouseMove(POINT{rect.right + 20, 0}));
    EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(Links, MsgLinksAreSentToTheMessageWindow) {
    LayOutLinks();
    renderer.Click(Centre(AreasOf(1).front()));
    ASSERT_EQ(probe.Messages().size(), 1u);
    EXPECT_EQ(probe.Messages()[0].message, kLinkTextMessage);
    EXPECT_EQ(probe.Messages()[0].text, "hello world");
    EXPECT_EQ(probe.Messages()[0].lParam, 33);

    // An a tag without a target, and a point off the links, do nothing.
    probe.Clear();
    renderer.Click(Centre(AreasOf(2).front()));
    renderer.Click(POINT{rect.right + 20, rect.bottom + 20});
    // These are the nearest indexes outside the list on either side, and both must be ignored.
    renderer.ActivateLink(-1);
    renderer.ActivateLink(static_cast<int>(renderer.HotAreas().size()));
    EXPECT_TRUE(probe.Messages().empty());

    // Without a message window a msg link sends nothing.
    renderer.SetMessageTarget(nullptr, kLinkTextMessage, 33);
    renderer.Click(Centre(AreasOf(1).front()));
    EXPECT_TRUE(probe.Messages().empty());
}

TEST_F(Links, HotAreasStayBoundedWhenTheHostDrawsWithoutMeasuring) {
    LayOutLinks();
    // This is the count after one measure and one draw. The loop below draws 120 times without
    // measuring, 60 times from the hover message and 60 directly, and the count must not grow.
    const std::size_t onePass = renderer.HotAreas().size();
    ASSERT_GT(onePass, 0u);
    // The host draws again whenever the hover changes, as the label does.
    probe.onMessage = [this](const MessageRecorder::Received& r) {
        if (r.message == kHoverMessage) Redraw();
    };
    const POINT points[] = {Centre(AreasOf(0).front()), Centre(AreasOf(1).front()),
                            POINT{rect.right + 9, 0}};
    // The points go round link 0, link 1 and outside, so each move changes the hover and 60 moves
    // give 60 reports.
    for (int i = 0; i < 60; ++i) {
        renderer.MouseMove(points[i % 3]);
        renderer.Draw(canvas.Dc(), rect);
    }
    EXPECT_EQ(HoverReports().size(), 60u);
    EXPECT_EQ(renderer.HotAreas().size(), onePass);
    // A disabled label draws twice, one pixel apart: the areas are those of the
    // drawing in place.
    RECT shifted = rect;
    OffsetRect(&shifted, 1, 1);
    // This is a copy, so it keeps the old position while the two draws below record their areas
    // again.
    const RECT before = renderer.HotAreas()[0].rect;
    renderer.Draw(canvas.Dc(), shifted);
    renderer.Draw(canvas.Dc(), rect);
    EXPECT_EQ(renderer.HotAreas().size(), onePass);
    EXPECT_TRUE(EqualRect(&renderer.HotAreas()[0].rect, &before));
    // A new measure starts over.
    Measure("no links");
    EXPECT_TRUE(renderer.HotAreas().empty());
}

TEST(HitTest, EdgesAreInsideAndTheFirstAreaWins) {
    std::vector<richtext::HotArea> areas = {
        {RECT{10, 10, 20, 20}, 1, 0, "a"},
        {RECT{15, 15, 30, 30}, 1, 1, "b"},
    };
    struct Case {
        POINT point;
        int hit;
    };
    // Right and bottom edges count as inside, unlike with PtInRect. The point 20,20 lies in both
    // areas and gives 0 because the first match wins; 21,15 is one past the first area and gives
    // 1; 31,30 is past both and gives -1.
    const Case cases[] = {
        {{10, 10}, 0}, {{20, 20}, 0}, {{20, 10}, 0},  {{9, 10}, -1}, {{21, 15}, 1},
        {{17, 17}, 0}, {{30, 30}, 1}, {{31, 30}, -1}, {{0, 0}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(richtext::HitTest(areas, c.point), c.hit) << c.point.x << "," << c.point.y;
    }
    EXPECT_EQ(richtext::HitTest({}, POINT{0, 0}), -1);
}

}  // namespace
