#pragma once

#include <windows.h>

#include <string>
#include <vector>

// What the measuring pass leaves for the drawing pass, and what the drawing
// pass leaves for the pointer: plain records kept by the renderer between calls.
namespace richtext {

// One laid-out line. The measuring pass writes it; the drawing pass takes the
// line's height, alignment and justification from it and decides nothing of
// these itself.
struct LineRecord {
    int lineWidth = 0;          // pen x at the line's end minus the rectangle's left edge
    int lineHeight = 0;         // open: tallest (ascent + 4) or box; stored: with the descent added
    int lineDescent = 0;        // largest (extent height - ascent) of the line's text
    int percentWidth = 0;       // sum of the percentages of the line's percentage-wide rules
    int percentRulePixels = 0;  // what those rules hold of lineWidth: each its thickness
    int lineAlign = 0;          // 0 left, 1 center, 2 right, 3 justify: the last placed item's
    int blankCount = 0;         // blanks (0x20) in the line's text pieces
    int wrapped = 0;            // 1: ended because the next item did not fit
};

// How the measuring pass cut one piece off a text run: the piece is the run's
// first pieceLength bytes, and the run loses its first consumed bytes (the
// piece and the blanks after its break). A run with bytes left ends its line.
struct PieceRecord {
    std::size_t pieceLength = 0;
    std::size_t consumed = 0;
};

// Every decision of the measuring pass that ends or breaks a line, in the
// order it was taken, so that a drawing pass takes each of them again instead
// of deciding afresh on what it draws (which leaves out trailing blanks, and
// in a cell wider than its content, wraps at another width).
struct LineDecisions {
    std::vector<PieceRecord> pieces;  // one per piece of every text run
    std::vector<char> stretchEnds;    // one per stretch: 1 when its last line was ended
    std::vector<char> pictureWraps;   // one per picture: 1 when the line wrapped before it
    // One per tab: how far it moved the pen. An aligned, justified or ruled line
    // starts or runs elsewhere in the drawing pass; its tabs keep their widths.
    std::vector<int> tabAdvances;
};

// The box of one drawn piece of link content.
struct HotArea {
    RECT rect{};
    int linkKind = 0;   // 1 "href" link, 2 "msg" link
    int linkIndex = 0;  // the a tag's number in its pass: all pieces of a link share it
    std::string target;
};

// Frame counter of one animated image strip, in order of appearance.
struct AnimationRecord {
    int frame = 0;
    int frameCount = 0;
    int tick = 0;
    int ticksPerFrame = 0;
};

// Index of the first area, in drawing order, whose rectangle holds the point
// with all four edges included; -1 when none does.
int HitTest(const std::vector<HotArea>& areas, POINT point);

// One tick for every record: a record whose tick count reaches its ticks per
// frame shows its next frame (after the last, the first again). True when a
// frame changed.
bool TickAnimations(std::vector<AnimationRecord>& records);

// The record after cursor, which moves on to it; null, with the cursor left
// where it was, when the records are used up.
const AnimationRecord* NextAnimationRecord(const std::vector<AnimationRecord>& records,
                                           int& cursor);

}  // namespace richtext
