// The pointer over a label, moved and clicked through the system's input: a
// link under it shows the hand cursor and the "a:hover" style until the
// pointer leaves, a click on a "msg" link sends its message to a real window,
// and a disabled label draws embossed and opens nothing. Screenshots of the
// three looks go to the build output.
#include <string>

#include "tests/controls/page_fixture.h"

namespace label_testing {
namespace {

constexpr UINT kLinkMessage = WM_APP + 9;

class Pointer : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        normal = Capture(page.link.Handle());
        linkInk = normal.BoundsOf(kLinkBlue);
        ASSERT_FALSE(IsEmpty(linkInk)) << "the link is drawn in the link colour";
        // Over the link's first letter, not the blank inside it.
        onLink = POINT{linkInk.left + 4, (linkInk.top + linkInk.bottom) / 2};
        const RECT plainInk = normal.BoundsOf(kBlack);
        ASSERT_LT(plainInk.left, linkInk.left) << "plain text comes first";
        ASSERT_GT(plainInk.right, linkInk.right) << "and after the link";
        onPlainText = POINT{plainInk.left + 4, onLink.y};
        // Where the plain text after the link begins.
        afterLink = normal.Width();
        for (int x = linkInk.right; x < normal.Width() && afterLink == normal.Width(); ++x) {
            for (int y = 0; y < normal.Height(); ++y) {
                if (normal.At(x, y) == kBlack) {
                    afterLink = x;
                    break;
                }
            }
        }
    }

    POINT OnScreen(POINT client) const {
        return desktop::ClientToScreenPoint(page.link.Handle(), client);
    }
    // A point of the page where no label is.
    POINT OffLabels() const { return desktop::ClientToScreenPoint(page.Handle(), POINT{6, 6}); }
    bool ShowsNormalLook() const { return Pixels::OfWindow(page.link.Handle()) == normal; }

    Pixels normal;
    RECT linkInk{};
    POINT onLink{};
    POINT onPlainText{};
    int afterLink = 0;
};

// The widest run of one colour in a row, over the given rows.
int WidestRun(const Pixels& shot, COLORREF colour, int top, int bottom) {
    int widest = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, shot.Height()); ++y) {
        int run = 0;
        for (int x = 0; x < shot.Width(); ++x) {
            run = shot.At(x, y) == colour ? run + 1 : 0;
            widest = std::max(widest, run);
        }
    }
    return widest;
}

TEST_F(Pointer, HoverShowsTheHoverStyleUntilThePointerLeaves) {
    HWND label = page.link.Handle();
    EXPECT_TRUE(desktop::Screenshot(nullptr, "label-normal")) << "screenshot of the normal look";
    const int linkWidth = linkInk.right - linkInk.left;
    EXPECT_LT(WidestRun(normal, kLinkBlue, 0, normal.Height()), linkWidth * 6 / 10)
        << "no underline before the hover";

    ASSERT_TRUE(desktop::MovePointer(OnScreen(onLink)));
    ASSERT_TRUE(desktop::WaitFor([&] { return !ShowsNormalLook(); }, 3000)) << "no hover repaint";
    const Pixels hovered = Capture(label);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_HAND)) << "hand cursor over the link";
    // Only the underline is new: a line of the link's colour under its text.
    const RECT changed = hovered.BoundsOfDifferences(normal);
    EXPECT_GE(changed.left, linkInk.left - 2) << Describe(changed);
    EXPECT_LT(changed.right, afterLink) << Describe(changed);
    EXPECT_GT(changed.top, (linkInk.top + linkInk.bottom) / 2) << Describe(changed);
    EXPECT_GE(WidestRun(hovered, kLinkBlue, changed.top, changed.bottom), linkWidth * 8 / 10)
        << "the underline spans the link";
    EXPECT_TRUE(desktop::Screenshot(nullptr, "label-hover")) << "screenshot of the hover look";

    // Plain text of the same label is no link: the hover ends there too.
    ASSERT_TRUE(desktop::MovePointer(OnScreen(onPlainText)));
    EXPECT_TRUE(desktop::WaitFor([&] { return ShowsNormalLook(); }, 3000))
        << "hover kept over plain text";
    EXPECT_NE(GetCursor(), LoadCursorA(nullptr, IDC_HAND));

    // Back onto the link, then off the label altogether: the mouse-leave
    // notification ends the hover.
    ASSERT_TRUE(desktop::MovePointer(OnScreen(onLink)));
    ASSERT_TRUE(desktop::WaitFor([&] { return !ShowsNormalLook(); }, 3000));
    ASSERT_TRUE(desktop::MovePointer(OffLabels()));
    EXPECT_TRUE(desktop::WaitFor([&] { return ShowsNormalLook(); }, 3000))
        << "hover kept after leaving";
}

TEST_F(Pointer, AClickOnAMessageLinkSendsItsText) {
    HWND label = page.link.Handle();
    MessageRecorder recorder(kLinkMessage);
    page.link.SetMessageTarget(recorder.Handle(), kLinkMessage, 42);

    // A click opens the hovered link: on a loaded machine the move that makes it
    // hovered may arrive late, so wait for the hover look before pressing.
    ASSERT_TRUE(desktop::MovePointer(OnScreen(onLink)));
    ASSERT_TRUE(desktop::WaitFor([&] { return !ShowsNormalLook(); }, 3000))
        << "the link never showed hovered";
    ASSERT_TRUE(desktop::ClickAt(OnScreen(onLink)));
    ASSERT_TRUE(desktop::WaitFor([&] { return !recorder.Messages().empty(); }, 3000))
        << "no link message";
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Messages()[0].message, kLinkMessage);
    EXPECT_EQ(recorder.Messages()[0].text, kLinkTarget) << "the link's text, as bytes";
    EXPECT_EQ(recorder.Messages()[0].lParam, 42);

    // Plain text, and a point just outside the text rectangle, open nothing.
    ASSERT_TRUE(desktop::ClickAt(OnScreen(onPlainText)));
    const RECT& text = page.link.TextRect();
    SendMessageA(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(text.right, onLink.y));
    SendMessageA(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onLink.x, text.bottom));
    desktop::PumpMessages(200);
    EXPECT_EQ(recorder.Messages().size(), 1u);

    // A disabled label opens nothing, by the system's input or by message.
    EnableWindow(label, FALSE);
    ASSERT_TRUE(desktop::ClickAt(OnScreen(onLink)));
    SendMessageA(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onLink.x, onLink.y));
    desktop::PumpMessages(200);
    EXPECT_EQ(recorder.Messages().size(), 1u);

    EnableWindow(label, TRUE);
    SendMessageA(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onLink.x, onLink.y));
    EXPECT_EQ(recorder.Messages().size(), 2u) << "enabled again, the same message opens it";
}

TEST_F(Pointer, ADisabledLabelIsEmbossed) {
    HWND label = page.link.Handle();
    // Far from the highlight, the shadow and the text colours, so that no
    // smoothed pixel of one comes out as another.
    const COLORREF face = RGB(70, 110, 90);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    page.link.SetBackgroundColor(face);
    const Pixels enabled = Capture(label);

    EnableWindow(label, FALSE);
    const Pixels disabled = Capture(label);
    EXPECT_TRUE(desktop::Screenshot(nullptr, "label-disabled"))
        << "screenshot of the disabled look";
    EXPECT_EQ(disabled.Count(kBlack), 0);
    EXPECT_EQ(disabled.Count(kLinkBlue), 0);

    // With smoothed text only fully covered pixels keep a pure colour, so the
    // two copies are checked where the enabled look has full ink: the shadow
    // copy covers it in place, the highlight copy shows one pixel down and
    // right of it wherever the shadow copy leaves the background.
    auto fullInk = [&](int x, int y) {
        return enabled.Inside(x, y) &&
               (enabled.At(x, y) == kBlack || enabled.At(x, y) == kLinkBlue);
    };
    int full = 0;
    int highlightsShown = 0;
    int faults = 0;
    std::string first;
    auto fault = [&](const char* what, int x, int y) {
        if (faults++ == 0)
            first = std::string(what) + " at " + std::to_string(x) + "," + std::to_string(y);
    };
    for (int y = 0; y < enabled.Height(); ++y) {
        for (int x = 0; x < enabled.Width(); ++x) {
            if (fullInk(x, y)) {
                ++full;
                if (disabled.At(x, y) != shadow) fault("ink not in the shadow colour", x, y);
                if (enabled.Inside(x + 1, y + 1) && enabled.At(x + 1, y + 1) == face) {
                    ++highlightsShown;
                    if (disabled.At(x + 1, y + 1) != highlight)
                        fault("no highlight below", x + 1, y + 1);
                }
            }
            if (disabled.At(x, y) == highlight && !fullInk(x - 1, y - 1)) {
                fault("highlight not below ink", x, y);
            }
            if (disabled.At(x, y) == shadow && !fullInk(x, y)) fault("shadow off the ink", x, y);
        }
    }
    EXPECT_GT(full, 50);
    EXPECT_GT(highlightsShown, 20);
    EXPECT_EQ(faults, 0) << "first: " << first;

    EnableWindow(label, TRUE);
    EXPECT_EQ(Capture(label).Differences(enabled), 0) << "enabled again, the normal look";
}

}  // namespace
}  // namespace label_testing
