#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "richtext/markup/scanner.h"
#include "richtext/markup/text_case.h"
#include "richtext/renderer/markup_renderer.h"
#include "richtext/styles/pen_limits.h"

namespace richtext {

namespace {

// A line may be broken after any of these bytes. None of them can be the trail
// byte of a double-byte character of the Korean code page.
constexpr std::string_view kBreakCharacters = " -.,!:;)}]?";

int CountBlanks(std::string_view text) {
    return static_cast<int>(std::count(text.begin(), text.end(), ' '));
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
    std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// Bytes of the character that starts at pos: two for a lead byte with its
// trail byte, else one.
std::size_t CharacterLength(std::string_view text, std::size_t pos) {
    if (pos + 1 < text.size() && IsDBCSLeadByte(static_cast<BYTE>(text[pos]))) return 2;
    return 1;
}

void Capitalize(std::string& run) {
    for (std::size_t i = 0; i < run.size(); ++i) {
        if ((i == 0 || run[i - 1] == ' ') && run[i] >= 'a' && run[i] <= 'z') {
            run[i] = static_cast<char>(run[i] - 'a' + 'A');
        }
    }
}

std::string Transformed(std::string run, int textTransform) {
    switch (textTransform) {
        case 1:
            return UpperCased(run);
        case 2:
            return LowerCased(run);
        case 3:
            Capitalize(run);
            return run;
        default:
            return run;
    }
}

// Where the character that holds byte at - 1 ends: a head cut there holds
// whole characters only.
std::size_t CharacterEnd(std::string_view text, std::size_t at) {
    std::size_t pos = 0;
    while (pos < at) pos += CharacterLength(text, pos);
    return std::min(pos, text.size());
}

SIZE Stacked(SIZE total, SIZE stretch) {
    return SIZE{std::max(total.cx, stretch.cx), ClampedPixels(1LL * total.cy + stretch.cy)};
}

// A table's right border lies on its right edge, one pixel past its width; the
// measured size holds that pixel. A table stretched or aligned in the drawing
// pass takes the rectangle without it, so that a flexible table drawn into
// its measured size keeps its right border inside.
RECT TableRoom(const RECT& rect, int measuring) {
    if (measuring || rect.right <= rect.left) return rect;
    return RECT{rect.left, rect.top, rect.right - 1, rect.bottom};
}

}  // namespace

SIZE MarkupRenderer::RenderText(RECT rect) {
    if (pass_.measuring) {
        hotAreas_.clear();
        lineRecords_.clear();
        animationRecords_.clear();
        decisions_ = LineDecisions{};
    }
    pass_.decisionsMissed = false;
    pass_.pieceCursor = 0;
    pass_.stretchCursor = 0;
    pass_.pictureCursor = 0;
    pass_.tabCursor = 0;
    pass_.lineCount = 0;
    pass_.lineStored = true;
    pass_.hiddenContent = 0;
    pass_.animationCursor = -1;
    pass_.linkCounter = -1;
    pass_.tableCounter = -1;
    pass_.styleStack.clear();
    BeginDeviceContext();

    const std::string& text = storedText_;
    SIZE total{0, 0};
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t tableStart = pos;
        const bool foundTable = FindTag(text, tableStart, "table");
        if (tableStart > pos) {
            SIZE stretch = RenderFlow(std::string_view(text).substr(pos, tableStart - pos), rect);
            total = Stacked(total, stretch);
            if (!pass_.measuring) rect.top = ClampedPixels(1LL * rect.top + stretch.cy);
        }
        if (!foundTable) break;
        const std::size_t tableEnd = FindTableEnd(text, tableStart);
        SIZE table = LayoutTable(std::string_view(text).substr(tableStart, tableEnd - tableStart),
                                 TableRoom(rect, pass_.measuring));
        total = Stacked(total, table);
        if (!pass_.measuring) rect.top = ClampedPixels(1LL * rect.top + table.cy);
        pos = tableEnd;
    }

    // The line a measuring pass starts after its last one holds nothing.
    if (pass_.measuring) lineRecords_.resize(pass_.lineCount);
    CheckDecisionsUsed();
    RestoreDeviceContext();
    return total;
}

bool MarkupRenderer::Decide(std::vector<char>& decisions, std::size_t& cursor, bool decided) {
    if (pass_.measuring) {
        decisions.push_back(decided ? 1 : 0);
        return decided;
    }
    if (cursor < decisions.size()) return decisions[cursor++] != 0;
    pass_.decisionsMissed = true;
    return decided;
}

const PieceRecord* MarkupRenderer::RecordedPiece() {
    if (pass_.measuring) return nullptr;
    if (pass_.pieceCursor < decisions_.pieces.size())
        return &decisions_.pieces[pass_.pieceCursor++];
    pass_.decisionsMissed = true;
    return nullptr;
}

void MarkupRenderer::CheckDecisionsUsed() {
    if (pass_.measuring) return;
    lastDrawUsedAll_ = !pass_.decisionsMissed && pass_.pieceCursor == decisions_.pieces.size() &&
                       pass_.stretchCursor == decisions_.stretchEnds.size() &&
                       pass_.pictureCursor == decisions_.pictureWraps.size() &&
                       pass_.tabCursor == decisions_.tabAdvances.size() &&
                       static_cast<std::size_t>(pass_.lineCount) == lineRecords_.size();
#ifdef _GLIBCXX_ASSERTIONS
    if (!lastDrawUsedAll_) {
        // The checked build stops where the two passes stop agreeing: every later line
        // would take the record of another.
        std::fprintf(stderr, "richtext: a drawing pass left the measured line decisions\n");
        std::abort();
    }
#endif
}

SIZE MarkupRenderer::RenderFlow(std::string_view text, const RECT& rect) {
    pass_.layoutRect = rect;
    FlowState flow;
    flow.pen = POINT{rect.left, rect.top};
    flow.firstLine = pass_.lineCount;
    StartLine(flow);
    pass_.shadowColor = settings_.enabled ? settings_.shadowColor : settings_.disabledColor;

    // Every stretch is a body scope. Opening and closing it here rather than
    // writing the tags around the text keeps a "<" at the stretch's end, or one
    // without a ">", what the language makes of it: itself, or nothing.
    InterpretTag("body", std::string(), flow);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t before = pos;
        TextRun run = NextTextRun(text, pos);
        if (!run.text.empty()) LayOutTextRun(std::move(run.text), flow);
        if (!run.tag.empty()) {
            std::string name = std::move(run.tag);
            std::string attributes = SplitTagName(name);
            if (!name.empty()) InterpretTag(name, attributes, flow);
        }
        if (pos <= before) break;
    }
    InterpretTag("/body", std::string(), flow);
    // The drawing pass moves the pen by what it draws, without a line's
    // trailing blanks: whether the last line holds anything is the measuring
    // pass's to say.
    if (Decide(decisions_.stretchEnds, pass_.stretchCursor, flow.pen.x != flow.lineStartX)) {
        pass_.line.wrapped = 0;
        NewLine(flow, 1);
    }
    SetJustification(0, 0);

    // A rule of a percentage takes that share of the widest line beside it.
    const int lastLine = std::min<int>(pass_.lineCount, static_cast<int>(lineRecords_.size()));
    for (int i = flow.firstLine; i < lastLine; ++i) {
        const LineRecord& line = lineRecords_[i];
        if (line.percentWidth == 0) continue;
        int width =
            ClampedPixels(1LL * line.lineWidth + MulDiv(line.percentWidth, flow.widest, 100));
        if (width >= flow.widest) flow.widest = width;
    }
    return SIZE{flow.widest, ClampedPixels(1LL * flow.pen.y - rect.top)};
}

void MarkupRenderer::LayOutTextRun(std::string run, FlowState& flow) {
    run = Transformed(std::move(run), pass_.style.textTransform);
    UseStyleFont();
    while (!run.empty()) {
        SetJustification(0, 0);
        const RECT& rect = pass_.layoutRect;
        int spaceLeft = ClampedPixels(1LL * rect.right - flow.pen.x);
        std::string piece;
        int pieceWidth;
        int y;
        if (const PieceRecord* recorded = RecordedPiece()) {
            piece = run.substr(0, std::min(recorded->pieceLength, run.size()));
            run.erase(0, std::min(recorded->consumed, run.size()));
            pieceWidth = TextExtent(piece).cx;
            y = PlaceText(flow.pen.y, 0);
        } else {
            const std::size_t runLength = run.size();
            const int fullWidth = rect.right - rect.left;
            // A box of no width (a table cell measured without one) wraps
            // nothing, and neither does one narrower than nothing (a cell inset
            // by more than its size): its lines, a character each, could never
            // be shown.
            const bool wrapping = settings_.maxWidth != 0 && fullWidth > 0;
            const SIZE extent = wrapping ? ExtentUpTo(run, spaceLeft) : TextExtent(run);
            y = PlaceText(flow.pen.y, extent.cy);
            if (wrapping && extent.cx > spaceLeft) {
                pieceWidth = spaceLeft;
                piece = FitWords(run, pieceWidth, flow);
            } else {
                piece.swap(run);
                run.clear();
                pieceWidth = extent.cx;
            }
            if (pass_.measuring) {
                decisions_.pieces.push_back(PieceRecord{piece.size(), runLength - run.size()});
            }
        }

        if (pass_.measuring) {
            pass_.line.lineAlign = pass_.style.align;
            pass_.line.blankCount += CountBlanks(piece);
            flow.pen.x = ClampedPixels(1LL * flow.pen.x + pieceWidth);
        } else if (pieceWidth != 0) {
            DrawPiece(std::move(piece), pieceWidth, spaceLeft, y, flow);
        }
        if (!run.empty()) {
            pass_.line.wrapped = 1;
            NewLine(flow, 1);
        }
    }
}

// The drawing pass's part of a text piece: the line's record decides the
// justification, and the pen moves by what was drawn.
void MarkupRenderer::DrawPiece(std::string piece, int pieceWidth, int spaceLeft, int y,
                               FlowState& flow) {
    HDC dc = pass_.dc;
    std::string_view drawn = piece;
    if (pieceWidth == flow.widthLeft && !drawn.empty() && drawn.back() == ' ') {
        // The last piece of its line: the recorded width keeps its trailing
        // blanks (so that alignment counts them), but they are not drawn.
        drawn = WithoutTrailingBlanks(drawn);
        flow.blanksLeft = CountBlanks(drawn);
        flow.widthLeft -= pieceWidth - TextExtent(drawn).cx;
    }
    if (pass_.line.lineAlign == 3 && pass_.line.wrapped) {
        // What is still open on the line goes to the blanks still to be drawn,
        // so pieces in different fonts are justified together.
        SetJustification(spaceLeft - flow.widthLeft, flow.blanksLeft);
    }
    flow.widthLeft -= pieceWidth;
    const SIZE shown = TextExtent(drawn);
    const int x = flow.pen.x;
    if (Drawing()) {
        AddHotArea(x, y, x + shown.cx, y + shown.cy);
        if (!drawn.empty()) TextOutA(dc, x, y, drawn.data(), static_cast<int>(drawn.size()));
        if (pass_.style.overline) DrawOverline(x, y, shown.cx);
    }
    flow.blanksLeft -= CountBlanks(drawn);
    flow.pen.x = ClampedPixels(1LL * x + shown.cx);
}

// A line of a narrow box meets what is left of a long run again and again;
// measuring all of it each time would make the layout quadratic in the run's
// length. Heads four times longer each time are measured until one is wider
// than width, which the whole then is too: a head is never wider than the
// text it begins.
SIZE MarkupRenderer::ExtentUpTo(std::string_view text, int width) const {
    constexpr std::size_t kFirstHead = 64;
    for (std::size_t length = kFirstHead; length < text.size(); length *= 4) {
        const SIZE head = TextExtent(text.substr(0, CharacterEnd(text, length)));
        if (head.cx > width) return head;
    }
    return TextExtent(text);
}

std::string MarkupRenderer::FitWords(std::string& run, int& spaceLeft,
                                     const FlowState& flow) const {
    std::size_t accepted = std::string::npos;
    for (std::size_t from = 1; from < run.size();) {
        const std::size_t breakAt = run.find_first_of(kBreakCharacters, from);
        if (breakAt == std::string::npos) break;
        // The piece keeps a visible break character: it must fit with it.
        const std::string_view head =
            WithoutTrailingBlanks(std::string_view(run).substr(0, breakAt + 1));
        if (ExtentUpTo(head, spaceLeft).cx > spaceLeft) break;
        accepted = breakAt;
        from = breakAt + 1;
    }

    std::string piece;
    if (accepted != std::string::npos) {
        // A hyphen, comma or other visible break character stays with the piece;
        // blanks around the break go.
        piece = std::string(WithoutTrailingBlanks(std::string_view(run).substr(0, accepted + 1)));
        std::size_t rest = run.find_first_not_of(' ', accepted + 1);
        run.erase(0, rest == std::string::npos ? run.size() : rest);
    } else if (flow.pen.x == flow.lineStartX) {
        // A word wider than the whole line: cut it where it stops fitting, whole
        // characters only, but never less than one character per line.
        std::size_t fits = CharacterLength(run, 0);
        while (fits < run.size()) {
            const std::size_t next = fits + CharacterLength(run, fits);
            if (TextExtent(std::string_view(run).substr(0, next)).cx > spaceLeft) break;
            fits = next;
        }
        piece = run.substr(0, fits);
        run.erase(0, fits);
    } else {
        // Nothing fits after what the line holds: the caller ends the line and
        // tries again on the next one.
        spaceLeft = 0;
        return piece;
    }
    spaceLeft = TextExtent(piece).cx;
    return piece;
}

}  // namespace richtext
