#pragma once

#include <cstdint>

namespace richtext {

// The pattern fills' noise, worked a row at a time. The functions that take
// `vector` have two forms that give the same results: plain code, and SSE2
// code that works eight or sixteen pixels at once. The fills take the second
// wherever VectorFormsAvailable(); the noise's recurrence, one multiplication
// and addition on the draw before, would otherwise bound a fill at about four
// cycles a pixel.

// Whether the processor runs SSE2: every one that Windows 8 and later runs on,
// but not every one that Windows 7 does.
bool VectorFormsAvailable();

// A draw (0 .. 32767) divided by a divisor (64 .. 32767), as a multiplication
// by a 16-bit reciprocal and a shift: a division per pixel costs more than the
// rest of the pixel. Exact for every such draw and divisor.
class DrawQuotient {
public:
    explicit DrawQuotient(int divisor);
    int operator()(int draw) const {
        return static_cast<int>((static_cast<std::uint32_t>(draw) * reciprocal_) >> shift_);
    }
    std::uint32_t Reciprocal() const { return reciprocal_; }
    int Shift() const { return shift_; }

private:
    std::uint32_t reciprocal_;  // 32768 .. 65535
    int shift_;                 // 21 .. 30
};

// The next count draws of the C run-time's rand() recurrence after state, as
// its rand() would give them one by one; state moves on past them.
void DrawCrtSequence(std::uint32_t& state, std::uint16_t* draws, int count, bool vector);

// One row of a pattern: index x is byColumn[x] + ownRow[x] + add +
// quotient(draws[x]), taken as a byte, and pixel x the palette's entry of that
// index. A null table adds nothing; a null pixels leaves the pixels out. The
// row's own values may be the indices themselves: each is read before its
// index is written.
struct NoisyRow {
    const std::uint8_t* byColumn;  // the same for every row of a fill
    const std::uint8_t* ownRow;
    const std::uint16_t* draws;
    int count;
    int add;
    DrawQuotient quotient;
    const std::uint32_t* palette;  // 256 entries
    std::uint8_t* indices;
    std::uint32_t* pixels;
};
void DrawNoisyRow(const NoisyRow& row, bool vector);

}  // namespace richtext
