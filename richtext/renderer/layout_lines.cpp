#include <algorithm>

#include "richtext/renderer/markup_renderer.h"
#include "richtext/styles/pen_limits.h"

namespace richtext {

int MarkupRenderer::LineStart(int x) {
    LineRecord& line = pass_.line;
    if (pass_.measuring) {
        line = LineRecord{};
        line.lineAlign = pass_.style.align;
        if (lineRecords_.size() <= static_cast<std::size_t>(pass_.lineCount)) {
            lineRecords_.resize(pass_.lineCount + 1);
        }
        lineRecords_[pass_.lineCount] = line;
        return x;
    }

    pass_.lineStored = static_cast<std::size_t>(pass_.lineCount) < lineRecords_.size();
    if (!pass_.lineStored) {
        // A line the measuring pass never stored (a drawing pass that left the
        // decisions): it is laid out as an empty record says and nothing of it
        // is drawn.
        line = LineRecord{};
        SetJustification(0, 0);
        return x;
    }
    line = lineRecords_[pass_.lineCount];
    const RECT& rect = pass_.layoutRect;
    const int available = rect.right - rect.left;
    pass_.percentRuleRoom = -1;
    if (line.percentWidth != 0) {
        // The line's percentage rules take their share of the rectangle, but
        // no more than the rest of the line leaves them: a rule beside text
        // never reaches past the edge.
        const long long rest = 1LL * line.lineWidth - line.percentRulePixels;
        const long long room = std::max(0LL, available - rest);
        const long long wanted = MulDiv(available, line.percentWidth, 100);
        if (wanted > room) pass_.percentRuleRoom = static_cast<int>(room);
        line.lineWidth = ClampedPixels(rest + std::min(wanted, room));
    }
    if (line.lineAlign == 3 && line.wrapped) {
        SetJustification(available - line.lineWidth, line.blankCount);
    } else {
        SetJustification(0, 0);
    }
    switch (line.lineAlign) {
        case 1:
            return ClampedPixels(rect.left + (1LL * available - line.lineWidth) / 2);
        case 2:
            return ClampedPixels(1LL * rect.left + available - line.lineWidth);
        default:
            return x;
    }
}

void MarkupRenderer::StartLine(FlowState& flow) {
    flow.pen.x = LineStart(pass_.layoutRect.left);
    if (!pass_.measuring && 1LL * flow.pen.y + pass_.line.lineHeight > pass_.drawnBottom) {
        pass_.lineStored = false;
    }
    flow.lineStartX = flow.pen.x;
    flow.widthLeft = pass_.line.lineWidth;
    flow.blanksLeft = pass_.line.blankCount;
}

void MarkupRenderer::NewLine(FlowState& flow, int count) {
    if (count < 1) count = 1;
    LineRecord& line = pass_.line;
    if (pass_.measuring) {
        if (line.lineHeight == 0) line.lineHeight = pass_.textMetric.tmHeight;
        const int width = ClampedPixels(1LL * flow.pen.x - pass_.layoutRect.left);
        flow.widest = std::max(flow.widest, width);
        line.lineWidth = width;
        line.lineHeight = ClampedPixels(1LL * line.lineHeight + line.lineDescent);
        if (lineRecords_.size() <= static_cast<std::size_t>(pass_.lineCount)) {
            lineRecords_.resize(pass_.lineCount + 1);
        }
        lineRecords_[pass_.lineCount] = line;
    }
    ++pass_.lineCount;
    // Extra lines of a count above 1 are as high as the line just ended.
    flow.pen.y = ClampedPixels(flow.pen.y + 1LL * count * line.lineHeight);
    StartLine(flow);
}

void MarkupRenderer::AdvanceTab(FlowState& flow, int count) {
    if (!pass_.measuring) {
        if (pass_.tabCursor < decisions_.tabAdvances.size()) {
            const int advance = decisions_.tabAdvances[pass_.tabCursor++];
            flow.pen.x = ClampedPixels(1LL * flow.pen.x + advance);
            flow.widthLeft = ClampedPixels(1LL * flow.widthLeft - advance);
            return;
        }
        pass_.decisionsMissed = true;
    }
    const int before = flow.pen.x;
    StepToTabStop(flow, count);
    if (pass_.measuring) decisions_.tabAdvances.push_back(flow.pen.x - before);
}

void MarkupRenderer::StepToTabStop(FlowState& flow, int count) {
    const int tabWidth = AtScale(settings_.tabWidth);
    if (tabWidth <= 0) return;
    if (count < 1) count = 1;
    long long x = flow.pen.x;
    // Stops are multiples of the tab width from the rectangle's left edge, also
    // for a pen left of that edge.
    long long fromLeft = x - pass_.layoutRect.left;
    long long offStop = ((fromLeft % tabWidth) + tabWidth) % tabWidth;
    if (offStop != 0) {
        x += tabWidth - offStop;
        --count;
    }
    flow.pen.x = ClampedPixels(x + 1LL * count * tabWidth);
}

int MarkupRenderer::PlaceText(int y, int textHeight) {
    const TEXTMETRICA& metric = pass_.textMetric;
    LineRecord& line = pass_.line;
    if (pass_.measuring) {
        const int ascent = metric.tmAscent;
        line.lineDescent = std::max(line.lineDescent, textHeight - ascent);
        line.lineHeight = std::max(line.lineHeight, ascent + 4);
        return y;
    }
    switch (pass_.style.verticalAlign) {
        case 1:
            return y + (line.lineHeight - metric.tmHeight) / 2;
        case 2:
            // The baseline sits on the line's bottom edge.
            return y + line.lineHeight - metric.tmAscent;
        case 3:
            // Every text of the line shares one baseline, lineDescent above the bottom.
            return y + line.lineHeight - metric.tmAscent - line.lineDescent;
        default:
            return y;
    }
}

int MarkupRenderer::PlaceBox(int y, int boxHeight) {
    LineRecord& line = pass_.line;
    if (pass_.measuring) {
        line.lineHeight = std::max(line.lineHeight, boxHeight);
        return y;
    }
    switch (pass_.style.verticalAlign) {
        case 1:
            return y + (line.lineHeight - boxHeight) / 2;
        case 2:
            return y + line.lineHeight - boxHeight;
        case 3:
            // The box stands on the baseline.
            return y + line.lineHeight - line.lineDescent - boxHeight;
        default:
            return y;
    }
}

}  // namespace richtext
