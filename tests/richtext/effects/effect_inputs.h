#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "win/unique_handle.h"

namespace effects_test {

// A 32-bit bitmap with alpha (the caller deletes it), as the effects get their
// pictures, whose pixel (x, y), y from the top, is pixel(x, y) as 0xAARRGGBB.
HBITMAP MakeBitmap(int width, int height, const std::function<std::uint32_t(int, int)>& pixel);

// A square icon of side size: colour(x, y) where inside(x, y), transparent
// elsewhere.
win::UniqueIcon MakeIcon(int size, const std::function<bool(int, int)>& inside,
                         const std::function<COLORREF(int, int)>& colour);

// Hands out the given values in turn, then `rest` for ever.
struct ScriptedRandom {
    std::vector<int> values;
    int rest = 0;
    std::size_t next = 0;
    int operator()() { return next < values.size() ? values[next++] : rest; }
};

// A fixed sequence that covers 0 .. 32767 evenly, both ends included.
struct SweepRandom {
    int state = 0;
    int operator()() {
        int value = state;
        state = (state + 4099) % 32768;
        return value;
    }
};

}  // namespace effects_test
