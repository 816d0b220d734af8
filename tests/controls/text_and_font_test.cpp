// The label's window text is its markup (WM_SETTEXT, WM_GETTEXT and its
// length, in code page 949 bytes), the system's own copy of the text stays the
// template's, and WM_SETFONT gives the body font that WM_GETFONT hands back.
#include <string>
#include <vector>

#include "tests/controls/page_fixture.h"
#include "win/control.h"
#include "win/unique_handle.h"

namespace label_testing {
namespace {

using TextAndFont = PageTest;

// The text the system keeps for the window, read without sending it a message.
std::string SystemKeptText(HWND window) {
    // At most 511 characters and the zero come back. In code page 949 each takes at most two
    // bytes, 1022 in all, which fits the narrow buffer.
    WCHAR wide[512] = {};
    const int length = InternalGetWindowText(window, wide, 512);
    char narrow[1024] = {};
    // With an explicit length the conversion writes no terminator. The buffer starts zeroed and
    // its last byte is held back, so the result is terminated, and an empty window text comes out
    // as an empty string.
    WideCharToMultiByte(949, 0, wide, length, narrow, sizeof narrow - 1, nullptr, nullptr);
    return narrow;
}

TEST_F(TextAndFont, WindowTextRoundTripsAsBytes) {
    HWND label = page.subtitle.Handle();
    // Read before the first WM_SETTEXT, as the reference that each later round must still match.
    const std::string systemText = SystemKeptText(label);
    ASSERT_EQ(systemText, "Hoxa ActiveX를 제거하기") << "the template's text";
    // Neighbouring entries have to look different when drawn, because every round expects at least
    // one changed pixel against the round before. The empty text comes between two visible ones
    // for that reason too, and the last entry is longer than the fixed buffers used above.
    const std::string cases[] = {
        kTitleMarkup,
        "<font face='gulim' size='12'>Hoxa ActiveX를 제거하는 동안 잠시 기다려 주세요.</font>",
        "&lt;b&gt; 그대로 &amp; <b>굵게</b>",
        std::string(),
        std::string(1500, 'x') + "끝",
    };
    Pixels previous = Capture(label);
    for (const std::string& markup : cases) {
        SCOPED_TRACE(markup.substr(0, 40));
        EXPECT_TRUE(SetWindowTextA(label, markup.c_str()));
        // Sixteen bytes more than the markup, so a copy that is too long shows up instead of being
        // cut to fit. The 'Z' filling means that the terminating zero has to come from the call.
        std::vector<char> buffer(markup.size() + 16, 'Z');
        const int copied = GetWindowTextA(label, buffer.data(), static_cast<int>(buffer.size()));
        EXPECT_EQ(copied, static_cast<int>(markup.size()));
        EXPECT_EQ(std::string(buffer.data()), markup);
        EXPECT_EQ(GetWindowTextLengthA(label), static_cast<int>(markup.size()));
        EXPECT_EQ(win::WindowText(label), markup);
        // The label answers text queries from its own copy, so the system's copy must stay at the
        // template's text however often the markup changes.
        EXPECT_EQ(SystemKeptText(label), systemText) << "WM_SETTEXT is not passed on";
        const Pixels shot = Capture(label);
        EXPECT_GT(shot.Differences(previous), 0) << "the new text is painted at once";
        previous = shot;
    }
    // A null text is an empty one: nothing but the background.
    SendMessageA(label, WM_SETTEXT, 0, 0);
    // The last case left 1502 bytes in the label, so a length of 0 shows that the null pointer
    // replaced the text and was not ignored.
    EXPECT_EQ(GetWindowTextLengthA(label), 0);
    EXPECT_EQ(Capture(label).CountOtherThan(kWhite), 0);
}

TEST_F(TextAndFont, GetTextCopiesAtMostTheBufferLessOne) {
    HWND label = page.subtitle.Handle();
    const std::string markup = "가나다 abc";  // 6 bytes of Hangul, then 4 more
    SetWindowTextA(label, markup.c_str());
    struct Case {
        WPARAM bufferSize;
        LRESULT copied;
    };
    // The expected count is the smaller of the buffer size less one and the 10 bytes of markup.
    // The cut is made by bytes, not characters: size 2 yields one byte, the first half of a Hangul
    // character. Size 11 is the first that holds everything.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {7, 6}, {10, 9}, {11, 10}, {12, 10}, {64, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bufferSize);
        // Larger than the biggest size passed, 64, so the byte after the terminator can be
        // inspected in each case.
        char buffer[80];
        std::fill(std::begin(buffer), std::end(buffer), 'Z');
        const LRESULT copied =
            SendMessageA(label, WM_GETTEXT, c.bufferSize, reinterpret_cast<LPARAM>(buffer));
        EXPECT_EQ(copied, c.copied);
        // With no room even for a terminator nothing may be written, so the checks on the content
        // and its ending don't apply.
        if (c.bufferSize == 0) {
            EXPECT_EQ(buffer[0], 'Z') << "a buffer of no size is not written";
            continue;
        }
        EXPECT_EQ(std::string(buffer, copied), markup.substr(0, copied));
        EXPECT_EQ(buffer[copied], '\0');
        EXPECT_EQ(buffer[copied + 1], 'Z') << "nothing written past the terminating zero";
    }
    EXPECT_EQ(SendMessageA(label, WM_GETTEXT, 10, 0), 0) << "no buffer";
}

// A rough measure of drawn text: the height of the box round everything that isn't background, and
// the number of such pixels. Height tells font sizes apart, pixel count tells weights apart.
struct InkOf {
    int height;
    int pixels;
};

InkOf Ink(const Pixels& shot, COLORREF background) {
    const RECT bounds = shot.BoundsOfAllBut(background);
    return InkOf{bounds.bottom - bounds.top, shot.CountOtherThan(background)};
}

TEST_F(TextAndFont, SetFontGivesTheBodyFont) {
    HWND label = page.wrap.Handle();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    SetWindowTextA(label, "Hg 글자");
    // Shows that the text leaves ink before any font is set here, so that the later comparisons
    // don't rest on an empty picture.
    const InkOf stockInk = Ink(Capture(label), face);
    ASSERT_GT(stockInk.pixels, 0);

    // The three fonts share a face and differ only in height or weight, so a change in the ink
    // comes from that one property. A negative height asks for a character height rather than a
    // cell height.
    win::UniqueGdiObject small(CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                           DEFAULT_CHARSET, 0, 0, 0, 0, "DejaVu Sans"));
    win::UniqueGdiObject large(CreateFontA(-24, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                           DEFAULT_CHARSET, 0, 0, 0, 0, "DejaVu Sans"));
    win::UniqueGdiObject bold(CreateFontA(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                                          DEFAULT_CHARSET, 0, 0, 0, 0, "DejaVu Sans"));
    // WM_SETFONT has no result, hence the 0, and WM_GETFONT must return the very same handle. The
    // TRUE asks for a repaint, and the picture is taken after it.
    auto setFont = [&](const win::UniqueGdiObject& font) {
        EXPECT_EQ(SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE), 0);
        EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)), font.Get());
        return Capture(label);
    };
    const Pixels smallShot = setFont(small);
    const InkOf smallInk = Ink(smallShot, face);
    const InkOf largeInk = Ink(setFont(large), face);
    const InkOf boldInk = Ink(setFont(bold), face);
    // More than 1.6 times as high, in whole numbers: small ink of 10 rows needs at least 17. The
    // nominal ratio is 2, and the slack allows for rounding of the glyphs.
    EXPECT_GT(largeInk.height * 10, smallInk.height * 16)
        << largeInk.height << " against " << smallInk.height;
    // More than a tenth more ink: 100 pixels in the normal weight need at least 111 in bold.
    EXPECT_GT(boldInk.pixels * 100, smallInk.pixels * 110)
        << boldInk.pixels << " against " << smallInk.pixels;
    EXPECT_GT(smallShot.Count(GetSysColor(COLOR_WINDOWTEXT)), 0)
        << "the body is in the window-text colour";

    // No font: stored, nothing else changes.
    setFont(small);
    // The small font was set again just above because bold was the last one in use; this picture
    // is the reference for the null font.
    const Pixels before = Capture(label);
    SendMessageA(label, WM_SETFONT, 0, TRUE);
    EXPECT_EQ(SendMessageA(label, WM_GETFONT, 0, 0), 0);
    // Ask for a fresh drawing while the stored font is null, so that equal pictures say something
    // about painting and not just about pixels left from before.
    page.wrap.Redraw();
    EXPECT_EQ(Capture(label).Differences(before), 0);
}

}  // namespace
}  // namespace label_testing
