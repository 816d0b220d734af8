#pragma once

#include <vector>

#include "richtext/layout_records.h"

// Frame counters of animated image strips.
namespace richtext {

// One tick for every record: a record whose tick count reaches its ticks per
// frame shows its next frame (after the last, the first again). True when a
// frame changed.
bool TickAnimations(std::vector<AnimationRecord>& records);

// The record after cursor, which moves on to it; null, with the cursor left
// where it was, when the records are used up.
const AnimationRecord* NextAnimationRecord(const std::vector<AnimationRecord>& records,
                                           int& cursor);

}  // namespace richtext
