/*
 * Finds the link area under a point and keeps the frame counters of animated strips, both on
 * records the renderer holds between calls.
 */
#include "richtext/renderer/layout_records.h"

namespace richtext {

int HitTest(const std::vector<HotArea>& areas, POINT point) {
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const RECT& rect = areas[i].rect;
        if (point.x >= rect.left && point.x <= rect.right && point.y >= rect.top &&
            point.y <= rect.bottom) {
            // Where areas overlap or share an edge, the one drawn first wins.
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool TickAnimations(std::vector<AnimationRecord>& records) {
    bool changed = false;
    for (AnimationRecord& record : records) {
        if (record.frameCount <= 0) continue;
        ++record.tick;
        // With 3 ticks per frame the frame changes on every third call; with 1 or less, on every
        // call.
        if (record.tick < record.ticksPerFrame) continue;
        record.tick = 0;
        ++record.frame;
        if (record.frame >= record.frameCount) record.frame = 0;
        changed = true;
    }
    return changed;
}

const AnimationRecord* NextAnimationRecord(const std::vector<AnimationRecord>& records,
                                           int& cursor) {
    // A cursor of -1 stands before the first record, so the first call yields record 0.
    const long long next = 1LL * cursor + 1;
    if (next < 0 || next >= static_cast<long long>(records.size())) return nullptr;
    cursor = static_cast<int>(next);
    return &records[static_cast<std::size_t>(next)];
}

}  // namespace richtext
