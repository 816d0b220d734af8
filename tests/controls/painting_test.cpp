// RichLabel on a real page: the markup measured and drawn over the cached
// background, each paint one block transfer of the whole client area, the
// background made anew after a colour, fill or size change, and the text placed
// by the static's kind.
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tests/controls/page_fixture.h"

namespace label_testing {
namespace {

// A colour the labels are not expected to use: Fill stamps it over a window, and a pixel of it
// left after a paint is one the paint missed.
constexpr COLORREF kSentinel = RGB(255, 0, 255);
const std::string kLongMarkup =
    "<font face='gulim' size='13'>시스템에서 Hoxa ActiveX 및 구성요소를 제거하려고 합니다. "
    "제거를 원하는 프로그램을 선택하세요.</font>";

using Painting = PageTest;

// Compares two independent sources: the rectangle the label reports for its text, and the ink,
// which is the bounds of the captured pixels that are not white. The ink must lie inside the
// rectangle, and the rectangle inside the client area.
TEST_F(Painting, HeaderLabelsShowTheirMarkupOverTheirBackground) {
    for (controls::RichLabel* label : {&page.title, &page.subtitle}) {
        SCOPED_TRACE(label->Id());
        const Pixels shot = Capture(label->Handle());
        const SIZE client = ClientSize(label->Handle());
        const RECT& text = label->TextRect();
        const RECT ink = shot.BoundsOfAllBut(kWhite);
        ASSERT_FALSE(IsEmpty(ink)) << "nothing drawn";
        EXPECT_GT(shot.Count(kBlack), 20) << "the markup's colour is black";
        EXPECT_TRUE(Contains(text, ink)) << Describe(ink) << " outside " << Describe(text);
        EXPECT_TRUE(Contains(RECT{0, 0, client.cx, client.cy}, text)) << Describe(text);
        // A left-aligned static puts the text at the top left corner.
        EXPECT_EQ(text.left, 0);
        EXPECT_EQ(text.top, 0);
        // The reported rectangle is the measured text cut to the client area: 300 measured in a
        // client width of 250 gives 250, while 200 stays 200.
        EXPECT_EQ(text.right - text.left, std::min(label->MeasuredSize().cx, client.cx));
        EXPECT_EQ(text.bottom - text.top, std::min(label->MeasuredSize().cy, client.cy));
        // Everything outside the ink is the background, to the last corner.
        EXPECT_EQ(shot.At(client.cx - 1, client.cy - 1), kWhite);
    }
    // The title is bold and larger: its strokes are thicker than the subtitle's.
    const Pixels title = Capture(page.title.Handle());
    const Pixels subtitle = Capture(page.subtitle.Handle());
    const RECT titleInk = title.BoundsOfAllBut(kWhite);
    const RECT subtitleInk = subtitle.BoundsOfAllBut(kWhite);
    EXPECT_GT(titleInk.bottom - titleInk.top, subtitleInk.bottom - subtitleInk.top);
}

// Stamps the sentinel colour over the label, lets it paint again and expects the very picture from
// before. This is done once for an ordinary redraw and once for the hover message, which takes a
// different way to the screen.
TEST_F(Painting, EachPaintReplacesTheWholeClientArea) {
    HWND label = page.link.Handle();
    const Pixels before = Capture(label);
    // The baseline must be free of the sentinel, or counting it later would say nothing about the
    // repaint.
    ASSERT_EQ(before.Count(kSentinel), 0);

    // A paint through WM_PAINT.
    Fill(label, kSentinel);
    // Shows that the stamp is really on screen and outlasts the messages Capture dispatches.
    // Without this, a count of 0 after Redraw could come from a stamp that never held.
    ASSERT_GT(Capture(label).Count(kSentinel), 0);
    page.link.Redraw();
    Pixels after = Capture(label);
    EXPECT_EQ(after.Count(kSentinel), 0) << "parts of the old picture stayed";
    EXPECT_EQ(after.Differences(before), 0);

    // The hover message paints at once on the window's own device context,
    // with no update region left to paint later.
    Fill(label, kSentinel);
    EXPECT_EQ(SendMessageA(label, controls::kHoverChangedMessage, WPARAM(-2), 0), 1);
    EXPECT_FALSE(GetUpdateRect(label, nullptr, FALSE));
    // Read directly and not through Capture: dispatching messages here could let a later WM_PAINT
    // repair the picture and hide that the hover message had not painted it.
    after = Pixels::OfWindow(label);
    EXPECT_EQ(after.Count(kSentinel), 0);
    EXPECT_EQ(after.Differences(before), 0);
}

// A metafile records what reaches a device context: one paint must reach it as
// a single block transfer of the finished picture, nothing drawn piecewise.
struct Recording {
    // Types of all records that are not mere state changes, block transfers included; a single
    // entry here together with a single transfer means that nothing else was drawn.
    std::vector<DWORD> drawingRecords;
    std::vector<EMRBITBLT> transfers;
};

// Called by EnumEnhMetaFile for each record in turn, with the Recording passed through the last
// argument. Returning 1 keeps the enumeration going; 0 would end it early and leave later drawing
// unseen.
int CALLBACK CollectRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    auto* recording = reinterpret_cast<Recording*>(data);
    // Records that only set up the context. Whatever is not listed counts as drawing, so a new
    // kind of state record makes the test fail until it is added here, and an unknown drawing call
    // cannot slip by.
    static const std::set<DWORD> kState = {EMR_HEADER,
                                           EMR_EOF,
                                           EMR_SAVEDC,
                                           EMR_RESTOREDC,
                                           EMR_SELECTOBJECT,
                                           EMR_DELETEOBJECT,
                                           EMR_SETBKMODE,
                                           EMR_SETBKCOLOR,
                                           EMR_SETTEXTCOLOR,
                                           EMR_SETTEXTALIGN,
                                           EMR_SETMAPMODE,
                                           EMR_SETROP2,
                                           EMR_SETSTRETCHBLTMODE,
                                           EMR_SETPOLYFILLMODE,
                                           EMR_SETBRUSHORGEX,
                                           EMR_MOVETOEX,
                                           EMR_SETVIEWPORTORGEX,
                                           EMR_SETWINDOWORGEX,
                                           EMR_SETICMMODE,
                                           EMR_SETLAYOUT,
                                           EMR_SETMITERLIMIT,
                                           EMR_SETARCDIRECTION,
                                           EMR_SETMAPPERFLAGS};
    if (record->iType == EMR_BITBLT) {
        // Copies the fixed part of the record, which is enough for the position, size and raster
        // operation checked later; the bitmap data behind it is not kept.
        recording->transfers.push_back(*reinterpret_cast<const EMRBITBLT*>(record));
        recording->drawingRecords.push_back(record->iType);
    } else if (kState.count(record->iType) == 0) {
        recording->drawingRecords.push_back(record->iType);
    }
    return 1;
}

// Paints each label into a metafile instead of the window, checks that the recording holds one
// copy of the full client area, then plays it into a bitmap and compares that with the window. The
// disabled label is included because it is drawn differently, with a highlight copy beside the
// text.
TEST_F(Painting, PaintingIsOneBlockTransferOfTheComposition) {
    for (controls::RichLabel* label : {&page.title, &page.link, &page.disabled}) {
        SCOPED_TRACE(label->Id());
        const SIZE client = ClientSize(label->Handle());
        const Pixels onScreen = Capture(label->Handle());
        HDC reference = GetDC(label->Handle());
        // No file name keeps the metafile in memory, and no rectangle lets GDI work out the bounds
        // from what is drawn. The label's own context serves as the reference for resolution.
        HDC recorder = CreateEnhMetaFileA(reference, nullptr, nullptr, nullptr);
        ASSERT_NE(recorder, nullptr);
        label->PaintLabel(recorder);
        HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
        ASSERT_NE(metafile, nullptr);

        Recording recording;
        EnumEnhMetaFile(nullptr, metafile, &CollectRecord, &recording, nullptr);
        // Asserted rather than expected, because the code below reads the first transfer and needs
        // it to exist.
        ASSERT_EQ(recording.drawingRecords.size(), 1u)
            << "first drawing record of " << recording.drawingRecords.size() << ": "
            << (recording.drawingRecords.empty() ? 0 : recording.drawingRecords[0]);
        ASSERT_EQ(recording.transfers.size(), 1u);
        const EMRBITBLT& transfer = recording.transfers[0];
        EXPECT_EQ(transfer.xDest, 0);
        EXPECT_EQ(transfer.yDest, 0);
        EXPECT_EQ(transfer.cxDest, client.cx);
        EXPECT_EQ(transfer.cyDest, client.cy);
        EXPECT_EQ(transfer.dwRop, DWORD(SRCCOPY));

        // Played back, the one transfer is the whole picture: the background
        // as the window shows it, the markup at the window's place. (A context
        // made for a metafile draws text unsmoothed, so the glyphs' own pixels
        // may differ.)
        HDC canvas = CreateCompatibleDC(reference);
        HBITMAP bitmap = CreateCompatibleBitmap(reference, client.cx, client.cy);
        HGDIOBJ previous = SelectObject(canvas, bitmap);
        // Playback scales the recorded picture into this rectangle. The client size keeps it at
        // the window's scale, so that the same coordinates can be compared in both pictures.
        RECT frame{0, 0, client.cx, client.cy};
        PlayEnhMetaFile(canvas, metafile, &frame);
        const Pixels played = Pixels::OfDc(canvas, client.cx, client.cy);
        // The bottom right corner stands for the background, which holds as long as the text does
        // not reach it.
        const COLORREF background = onScreen.At(client.cx - 1, client.cy - 1);
        RECT markupArea = label->TextRect();
        markupArea.right += 1;  // the highlight copy of a disabled label
        markupArea.bottom += 1;
        int backgroundChanged = 0;
        for (int y = 0; y < client.cy; ++y) {
            for (int x = 0; x < client.cx; ++x) {
                const POINT point{x, y};
                // PtInRect leaves out the right and bottom edges. With a text rectangle ending at
                // 100, the widening by 1 above makes x = 100 part of the markup area, and the
                // strict comparison starts at 101.
                if (!PtInRect(&markupArea, point)) {
                    backgroundChanged += played.At(x, y) != onScreen.At(x, y);
                }
            }
        }
        EXPECT_EQ(backgroundChanged, 0);
        const RECT playedInk = played.BoundsOfAllBut(background);
        const RECT shownInk = onScreen.BoundsOfAllBut(background);
        ASSERT_FALSE(IsEmpty(playedInk)) << "the markup is part of the one transfer";
        EXPECT_TRUE(Contains(markupArea, playedInk)) << Describe(playedInk);
        // One pixel of play on each side allows for glyph edges that differ between smoothed and
        // unsmoothed text, while a shifted or missing line of text would still be noticed.
        EXPECT_LE(std::abs(playedInk.left - shownInk.left), 1)
            << Describe(playedInk) << Describe(shownInk);
        EXPECT_LE(std::abs(playedInk.top - shownInk.top), 1)
            << Describe(playedInk) << Describe(shownInk);
        EXPECT_LE(std::abs(playedInk.right - shownInk.right), 1)
            << Describe(playedInk) << Describe(shownInk);
        EXPECT_LE(std::abs(playedInk.bottom - shownInk.bottom), 1)
            << Describe(playedInk) << Describe(shownInk);
        // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
        // first.
        SelectObject(canvas, previous);
        DeleteObject(bitmap);
        DeleteDC(canvas);
        DeleteEnhMetaFile(metafile);
        ReleaseDC(label->Handle(), reference);
    }
}

// First a plain colour, then a gradient. The ink's bounds on the original white serve as the
// reference: a new background may change the pixels around the text but must not move it.
TEST_F(Painting, NewBackgroundColoursRefillTheBackground) {
    HWND label = page.link.Handle();
    const SIZE client = ClientSize(label);
    const RECT inkOnWhite = Capture(label).BoundsOfAllBut(kWhite);

    const COLORREF paleBlue = RGB(200, 230, 255);
    page.link.SetBackgroundColor(paleBlue);
    Pixels shot = Capture(label);
    EXPECT_EQ(shot.At(0, 0), paleBlue);
    EXPECT_EQ(shot.At(client.cx - 1, client.cy - 1), paleBlue);
    // White was the old background, so a single white pixel would mean that part of it was kept.
    EXPECT_EQ(shot.Count(kWhite), 0);
    EXPECT_EQ(Describe(shot.BoundsOfAllBut(paleBlue)), Describe(inkOnWhite))
        << "the markup is drawn in the same place over the new background";

    // A horizontal gradient from colour 1 to colour 3 (fill style 1).
    page.link.SetBackgroundColors(RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255));
    page.link.SetFillStyle(1, 5);
    shot = Capture(label);
    // Both samples come from the bottom row, at its two ends. The limits of 240 and 15 leave room
    // for gradient steps that do not hit the end colours exactly. Green, as colour 2, would fail
    // at either end.
    const COLORREF left = shot.At(0, client.cy - 1);
    const COLORREF right = shot.At(client.cx - 1, client.cy - 1);
    EXPECT_GT(GetRValue(left), 240) << Describe(left);
    EXPECT_LT(GetBValue(left), 15) << Describe(left);
    EXPECT_GT(GetBValue(right), 240) << Describe(right);
    EXPECT_LT(GetRValue(right), 15) << Describe(right);
}

// Wraps a long text at the original width, then doubles the width and expects fewer lines and a
// background that reaches the new corners.
TEST_F(Painting, ASizeChangeMakesANewBackgroundAndWrapsAnew) {
    HWND label = page.wrap.Handle();
    const COLORREF cream = RGB(255, 250, 220);
    page.wrap.SetBackgroundColor(cream);
    SetWindowTextA(label, kLongMarkup.c_str());
    const SIZE narrow = ClientSize(label);
    const RECT narrowText = page.wrap.TextRect();
    Pixels shot = Capture(label);
    RECT ink = shot.BoundsOfAllBut(cream);
    // Wrapped at the client width less one pixel: nothing reaches the last column.
    EXPECT_LE(ink.right, narrow.cx - 1) << Describe(ink);
    EXPECT_LE(narrowText.right, narrow.cx);
    // More than 26, twice the markup's size of 13, which a single line of this font should not
    // reach.
    EXPECT_GT(page.wrap.MeasuredSize().cy, 2 * 13) << "the long text takes several lines";

    RECT placed{};
    GetWindowRect(label, &placed);
    // GetWindowRect answers in screen coordinates, but MoveWindow places a child within its
    // parent's client area, so both corners are converted before the label is moved.
    MapWindowPoints(nullptr, page.Handle(), reinterpret_cast<POINT*>(&placed), 2);
    MoveWindow(label, placed.left, placed.top, 2 * narrow.cx, narrow.cy + 10, TRUE);
    const SIZE wide = ClientSize(label);
    shot = Capture(label);
    // This corner lies outside the old client area in both directions, so a background kept at the
    // old size could not supply its colour.
    EXPECT_EQ(shot.At(wide.cx - 1, wide.cy - 1), cream) << "background of the new size";
    EXPECT_EQ(shot.At(wide.cx - 1, 0), cream);
    EXPECT_EQ(shot.Count(kSentinel), 0);
    ink = shot.BoundsOfAllBut(cream);
    EXPECT_LT(page.wrap.TextRect().bottom - page.wrap.TextRect().top,
              narrowText.bottom - narrowText.top)
        << "fewer lines at the wider width";
    // Ink beyond the old width shows that the text was wrapped anew and not just given more empty
    // space.
    EXPECT_GT(ink.right, narrow.cx) << Describe(ink);
    EXPECT_LE(ink.right, wide.cx - 1);
}

// Two texts, one on each side of the client width. With a client 200 wide, the short one gets a
// rectangle of 199, one pixel less than the client, and the long one is cut at 200 although it
// measures more.
TEST_F(Painting, ANoWrapStaticKeepsOneLineAtLeastTheInnerWidth) {
    HWND label = page.noWrap.Handle();
    const SIZE client = ClientSize(label);
    SetWindowTextA(label, "<font face='gulim' size='12'>짧은 글</font>");
    const RECT shortText = page.noWrap.TextRect();
    EXPECT_EQ(shortText.right - shortText.left, client.cx - 1) << "widened to the inner width";
    std::string longMarkup = "<font face='gulim' size='12'>";
    for (int i = 0; i < 12; ++i) longMarkup += "짧은 글 ";
    SetWindowTextA(label, (longMarkup + "</font>").c_str());
    const RECT longText = page.noWrap.TextRect();
    EXPECT_GT(page.noWrap.MeasuredSize().cx, client.cx) << "one unwrapped line";
    EXPECT_EQ(longText.right - longText.left, client.cx) << "cut at the client area";
    // The same height as the short text: the long one has not been broken into a second line.
    EXPECT_EQ(longText.bottom - longText.top, shortText.bottom - shortText.top);
}

// Checks the placement that follows from the static's own style, then sets margins and an
// alignment, which take over from that style.
TEST_F(Painting, TheStaticsKindAndTheAlignmentPlaceTheText) {
    HWND label = page.centred.Handle();
    const SIZE client = ClientSize(label);
    page.centred.SetBackgroundColor(kWhite);
    SetWindowTextA(label, "<font face='gulim' size='12'>가운데</font>");
    const RECT text = page.centred.TextRect();
    const int w = text.right - text.left;
    const int h = text.bottom - text.top;
    // Whole-number division, as the label is expected to do it: 201 wide with a text of 100 gives
    // 50, and the odd pixel ends up on the right.
    EXPECT_EQ(text.left, (client.cx - w) / 2) << "centred static";
    EXPECT_EQ(text.top, (client.cy - h) / 2) << "centre-image static";
    RECT ink = Capture(label).BoundsOfAllBut(kWhite);
    EXPECT_TRUE(Contains(text, ink)) << Describe(ink) << " outside " << Describe(text);

    page.centred.SetMargins(5, 3);
    page.centred.SetAlignment(controls::kAlignRight | controls::kAlignBottom);
    const RECT moved = page.centred.TextRect();
    // The margins count inwards from the edges the text is aligned to: a client width of 200 with
    // a margin of 5 puts the right edge at 195.
    EXPECT_EQ(moved.right, client.cx - 5);
    EXPECT_EQ(moved.bottom, client.cy - 3);
    ink = Capture(label).BoundsOfAllBut(kWhite);
    EXPECT_TRUE(Contains(moved, ink)) << Describe(ink) << " outside " << Describe(moved);
    EXPECT_GT(ink.left, client.cx / 2) << "drawn at the right";
}

// Looks at what attaching a label has changed on the template's statics: scroll bars gone,
// notifications on, text taken over as markup, and font and default colours in place.
TEST_F(Painting, AttachingPreparesTheStatic) {
    HWND scrolled = page.scrolled.Handle();
    // Needed for the checks after it: had the static no scroll bar to begin with, finding none now
    // would prove nothing.
    ASSERT_TRUE(page.scrolledStyleBefore & WS_VSCROLL) << "the template's static has scroll bars";
    const LONG_PTR style = GetWindowLongPtrA(scrolled, GWL_STYLE);
    EXPECT_FALSE(style & (WS_VSCROLL | WS_HSCROLL));
    EXPECT_TRUE(style & SS_NOTIFY);
    RECT window{};
    GetWindowRect(scrolled, &window);
    const SIZE client = ClientSize(scrolled);
    // Clearing a style bit alone does not give the room back. Equal window and client sizes show
    // that the frame was worked out again.
    EXPECT_EQ(client.cx, window.right - window.left) << "no scroll bar is left on screen";
    EXPECT_EQ(client.cy, window.bottom - window.top);

    EXPECT_EQ(page.titleTemplateText, "Hoxa ActiveX 제거");
    EXPECT_EQ(win::WindowText(page.disabled.Handle()), "꺼진 글")
        << "the template's text is the first markup";
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(scrolled, WM_GETFONT, 0, 0)),
              GetStockObject(DEFAULT_GUI_FONT));
    // The template's text in the label's default colours: window text on button face.
    const Pixels shot = Capture(page.disabled.Handle());
    EXPECT_EQ(shot.At(0, 0), GetSysColor(COLOR_BTNFACE));
    // Disabled text is expected in the shadow colour, so no pixel may have the normal text colour,
    // while some must have the shadow's.
    EXPECT_EQ(shot.Count(GetSysColor(COLOR_WINDOWTEXT)), 0) << "a disabled static is embossed";
    EXPECT_GT(shot.Count(GetSysColor(COLOR_BTNSHADOW)), 0);
}

}  // namespace
}  // namespace label_testing
