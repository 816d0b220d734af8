#pragma once

#include <cstdint>
#include <functional>

#include "richtext/effects/pattern_noise.h"

namespace richtext {

// Yields integers 0 .. 32767, the range of the C run-time's rand(). The
// pattern fills draw their noise from one, so a test can fix the sequence.
using RandomSource = std::function<int()>;

// The C run-time's rand() drawn inline: the same recurrence from the same
// per-thread state, which starts at 1 since the program never seeds it. A call
// of the run-time's rand() costs more than the pixel it colours (a pattern fill
// of 1024 x 768 draws 786,432 times). While nothing else on the thread calls
// rand(), the draws are the run-time's own, fill after fill.
class CrtRandomSequence {
public:
    CrtRandomSequence() : state_(ThreadState()) {}
    ~CrtRandomSequence() { ThreadState() = state_; }
    CrtRandomSequence(const CrtRandomSequence&) = delete;
    CrtRandomSequence& operator=(const CrtRandomSequence&) = delete;

    int operator()() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }
    // The next count draws at once, as the calls above would give them.
    void Draw(std::uint16_t* draws, int count) {
        DrawCrtSequence(state_, draws, count, VectorFormsAvailable());
    }

private:
    static std::uint32_t& ThreadState() {
        thread_local std::uint32_t state = 1;
        return state;
    }

    std::uint32_t state_;
};

}  // namespace richtext
