#pragma once

#include <cstdlib>
#include <functional>

namespace richtext {

// Yields integers 0 .. 32767, the range of the C run-time's rand(). The
// pattern fills draw their noise from one, so a test can fix the sequence.
using RandomSource = std::function<int()>;

// The C run-time's rand(), never seeded: every run draws the same patterns.
inline RandomSource CrtRandomSource() {
    return [] { return std::rand(); };
}

}  // namespace richtext
