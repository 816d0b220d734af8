#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "win/subclassed_control.h"

namespace app {

// A read-only list box whose items are lines of text wrapped at its width, so
// that a long line shows whole instead of cut off at the list's edge. Each
// item keeps its whole text (a screen reader reads it as one line of the list).
// The list box must be owner-drawn with items of their own heights and keep
// its strings (LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS); LBS_DISABLENOSCROLL
// keeps its scroll bar, and so the width the items wrap at, the same however
// many items there are. Its dialog reflects WM_DRAWITEM to it (win::Dialog does).
// The room around the rows follows the list's scale, which a move to a monitor
// of another scale tells it (win::kScaleChangedMessage).
class WrappedList : public win::SubclassedControl {
public:
    // In pixels at a scale, laid out for 96 dots per inch.
    struct Spacing {
        // Room at the left and right of an item's rows, and above and below them.
        int side = 0;
        int end = 0;
        // Rows after the first start this much further right, so that each
        // item reads as one.
        int hangingIndent = 0;
    };
    static Spacing SpacingAt(int dpi);

    int Count() const;
    // Adds the line at the end, as high as its rows; the new item's index, or
    // LB_ERR.
    int AddLine(const std::string& text);
    void ResetContent();
    // Each item as high as its rows again, after the list's font or width
    // changed (a move to a monitor of another scale).
    void WrapAgain();
    // Empty for an index out of range.
    std::string ItemText(int index) const;

    // Where an item's rows go within its rectangle (list client coordinates).
    static RECT TextArea(const RECT& itemRect, const Spacing& spacing);
    // A line broken into the rows it is drawn in, in the font selected into
    // the context, at that width (the first row's; the others have the hanging
    // indent less): after ": " or ", " where it can, else after a space, never
    // inside a word. A word wider than a row keeps a row of its own. The rows
    // joined give the line back.
    static std::vector<std::string> Rows(HDC dc, const std::string& line, int width,
                                         int hangingIndent);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void DrawItem(const DRAWITEMSTRUCT& item);
    // At the scale the list was last told of, else its window's.
    Spacing CurrentSpacing() const;
    // The height an item needs for its rows at the list's width.
    int ItemHeightFor(const std::string& text) const;

    int dpi_ = 0;
};

}  // namespace app
