// GDI objects live only as long as they must: after many paints, hover
// changes, size changes, colour and text changes, enabling and disabling, the
// same number of objects can be made as before, and the page's labels leave
// nothing behind when they go.
#include <string>

#include "tests/controls/page_fixture.h"
#include "tests/support/gdi_objects.h"
#include "win/unique_handle.h"

namespace label_testing {
namespace {

constexpr int kRounds = 400;

// Sets the cursor and asks the label for it, as the system does when the
// pointer moves: the renderer follows the hover and the label repaints.
void PointAt(HWND label, POINT screen) {
    SetCursorPos(screen.x, screen.y);
    SendMessageA(label, WM_SETCURSOR, reinterpret_cast<WPARAM>(label),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

class Workload {
public:
    explicit Workload(LabelPage& page) : page_(page) {
        font_.Reset(CreateFontA(-13, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                                0, "DejaVu Sans"));
        const Pixels shot = Pixels::OfWindow(page.link.Handle());
        const RECT link = shot.BoundsOf(kLinkBlue);
        onLink_ = desktop::ClientToScreenPoint(page.link.Handle(),
                                               POINT{link.left + 4, (link.top + link.bottom) / 2});
        GetWindowRect(page.wrap.Handle(), &wrapPlace_);
        MapWindowPoints(nullptr, page.Handle(), reinterpret_cast<POINT*>(&wrapPlace_), 2);
    }

    POINT OnLink() const { return onLink_; }

    void Round(int i) {
        page_.title.Redraw();
        page_.subtitle.Redraw();
        PointAt(page_.link.Handle(), onLink_);
        PointAt(page_.link.Handle(), POINT{700, 700});
        const int grow = (i % 3) * 20;
        MoveWindow(page_.wrap.Handle(), wrapPlace_.left, wrapPlace_.top,
                   wrapPlace_.right - wrapPlace_.left + grow, wrapPlace_.bottom - wrapPlace_.top,
                   TRUE);
        SendMessageA(
            page_.wrap.Handle(), WM_SETFONT,
            reinterpret_cast<WPARAM>(i % 2 ? font_.Get() : GetStockObject(DEFAULT_GUI_FONT)), TRUE);
        SetWindowTextA(page_.subtitle.Handle(),
                       i % 2 ? kSubtitleMarkup.c_str() : "<b>제거</b> <a msg='x'>링크</a>");
        page_.centred.SetBackgroundColor(RGB(i & 0xFF, 200, 100));
        if (i % 4 == 0) EnableWindow(page_.link.Handle(), FALSE);
        if (i % 4 == 2) EnableWindow(page_.link.Handle(), TRUE);
        SendMessageA(page_.link.Handle(), controls::kHoverChangedMessage, WPARAM(-2), 0);
        desktop::PumpMessages(0);
    }

private:
    LabelPage& page_;
    win::UniqueGdiObject font_;
    POINT onLink_{};
    RECT wrapPlace_{};
};

TEST(LabelGdiObjects, NoneLeftBehind) {
    SetCursorPos(700, 700);
    {
        // What the system makes once, for the first page of the process.
        LabelPage first;
        ASSERT_TRUE(first.Open());
    }
    desktop::PumpMessages(100);
    const int withoutPage = testing_support::CreatableGdiObjects();
    ASSERT_GT(withoutPage, 10000);
    {
        LabelPage page;
        ASSERT_TRUE(page.Open());
        Workload work(page);
        // The hover really changes in each round.
        const Pixels normal = Pixels::OfWindow(page.link.Handle());
        PointAt(page.link.Handle(), work.OnLink());
        ASSERT_NE(Pixels::OfWindow(page.link.Handle()).Differences(normal), 0);
        work.Round(0);
        work.Round(1);
        desktop::PumpMessages(100);

        const int before = testing_support::CreatableGdiObjects();
        for (int i = 0; i < kRounds; ++i) work.Round(i);
        desktop::PumpMessages(100);
        const int after = testing_support::CreatableGdiObjects();
        EXPECT_EQ(after, before) << "GDI objects left behind by " << kRounds
                                 << " rounds: " << before - after;
        EXPECT_GT(Pixels::OfWindow(page.title.Handle()).Count(kBlack), 20) << "still painting";
    }
    desktop::PumpMessages(100);
    EXPECT_EQ(testing_support::CreatableGdiObjects(), withoutPage)
        << "the page's labels keep their backgrounds after they went";
}

}  // namespace
}  // namespace label_testing
