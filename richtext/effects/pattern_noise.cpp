#include "richtext/effects/pattern_noise.h"

#include <windows.h>

#include <emmintrin.h>

namespace richtext {

namespace {

constexpr std::uint32_t kMultiplier = 214013u;
constexpr std::uint32_t kIncrement = 2531011u;

// The recurrence taken `steps` steps at once: state times the first plus the
// second, both worked out as the steps would make them.
struct Jump {
    std::uint32_t multiplier;
    std::uint32_t increment;
};
constexpr Jump JumpOf(int steps) {
    Jump jump{1, 0};
    for (int i = 0; i < steps; ++i) {
        jump.multiplier *= kMultiplier;
        jump.increment = jump.increment * kMultiplier + kIncrement;
    }
    return jump;
}

std::uint16_t DrawOf(std::uint32_t state) {
    return static_cast<std::uint16_t>((state >> 16) & 0x7FFF);
}

// Two chains, of the even and the odd draws, each jumping two steps: the
// multiplications of one overlap those of the other.
void DrawCrtSequencePlain(std::uint32_t& state, std::uint16_t* draws, int count) {
    constexpr Jump kTwo = JumpOf(2);
    std::uint32_t even = state * kMultiplier + kIncrement;
    std::uint32_t odd = even * kMultiplier + kIncrement;
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        draws[i] = DrawOf(even);
        draws[i + 1] = DrawOf(odd);
        state = odd;
        even = even * kTwo.multiplier + kTwo.increment;
        odd = odd * kTwo.multiplier + kTwo.increment;
    }
    if (i < count) {
        draws[i] = DrawOf(even);
        state = even;
    }
}

// The row's fields are copied out first: stores of bytes may alias anything,
// and the compiler would read the fields again after each one.
void DrawNoisyIndicesPlain(const NoisyRow& row, int from) {
    const std::uint8_t* const byColumn = row.byColumn;
    const std::uint8_t* const ownRow = row.ownRow;
    const std::uint16_t* const draws = row.draws;
    std::uint8_t* const indices = row.indices;
    const int count = row.count;
    const int add = row.add;
    const DrawQuotient quotient = row.quotient;
    for (int x = from; x < count; ++x) {
        int value = add + quotient(draws[x]);
        if (byColumn != nullptr) value += byColumn[x];
        if (ownRow != nullptr) value += ownRow[x];
        indices[x] = static_cast<std::uint8_t>(value);
    }
}

// Apart from the indices: in one loop with them the plain form runs short of
// registers and takes longer.
void LookUpPlain(const NoisyRow& row, int from) {
    const std::uint8_t* const indices = row.indices;
    const std::uint32_t* const palette = row.palette;
    std::uint32_t* const pixels = row.pixels;
    const int count = row.count;
    for (int x = from; x < count; ++x) pixels[x] = palette[indices[x]];
}

// The system calls a window's painting with its stack aligned to four bytes
// only, so the vector code aligns its own before it keeps 16-byte values there.
#define HOXA_SSE2_FUNCTION __attribute__((target("sse2"), force_align_arg_pointer))

// Eight states in two vectors of their 16-bit halves. The draws are the high
// halves, and the recurrence works in halves: with s = H 2^16 + L and the
// factor and addend split alike, s' = (Al L + Cl) mod 2^16 + 2^16 (Al H + Ah L
// + the high half of Al L + Ch + the carry out of the low half), mod 2^32. In
// 16-bit lanes that is eight states to an instruction, where SSE2 multiplies
// only two 32-bit lanes at once.
struct StateHalves {
    __m128i high;
    __m128i low;
};

struct JumpHalves {
    __m128i multiplierLow, multiplierHigh, incrementLow, incrementHigh, incrementLowFlipped, flip;
};

HOXA_SSE2_FUNCTION StateHalves Step(StateHalves s, const JumpHalves& jump) {
    const __m128i lowProduct = _mm_mullo_epi16(s.low, jump.multiplierLow);
    const __m128i lowCarried = _mm_mulhi_epu16(s.low, jump.multiplierLow);
    const __m128i low = _mm_add_epi16(lowProduct, jump.incrementLow);
    // The low half carried where it came out below the addend (an unsigned
    // comparison, made signed by flipping the top bits): the mask is -1 there.
    const __m128i carried =
        _mm_cmpgt_epi16(jump.incrementLowFlipped, _mm_xor_si128(low, jump.flip));
    __m128i high = _mm_add_epi16(_mm_mullo_epi16(s.high, jump.multiplierLow),
                                 _mm_mullo_epi16(s.low, jump.multiplierHigh));
    high = _mm_add_epi16(high, _mm_add_epi16(lowCarried, jump.incrementHigh));
    return {_mm_sub_epi16(high, carried), low};
}

// Sixteen draws a step: two sets of halves hold the states of draws i .. i +
// 15, and each lane jumps sixteen steps at once, so no lane waits for another.
HOXA_SSE2_FUNCTION void DrawCrtSequenceVector(std::uint32_t& state, std::uint16_t* draws,
                                              int count) {
    constexpr int kStep = 16;
    int i = 0;
    if (count >= kStep) {
        alignas(16) std::uint16_t highs[kStep];
        alignas(16) std::uint16_t lows[kStep];
        std::uint32_t s = state;
        for (int lane = 0; lane < kStep; ++lane) {
            s = s * kMultiplier + kIncrement;
            highs[lane] = static_cast<std::uint16_t>(s >> 16);
            lows[lane] = static_cast<std::uint16_t>(s);
        }
        constexpr Jump kJump = JumpOf(kStep);
        auto half = [](std::uint32_t value) { return static_cast<short>(value & 0xFFFF); };
        const JumpHalves jump{_mm_set1_epi16(half(kJump.multiplier)),
                              _mm_set1_epi16(half(kJump.multiplier >> 16)),
                              _mm_set1_epi16(half(kJump.increment)),
                              _mm_set1_epi16(half(kJump.increment >> 16)),
                              _mm_set1_epi16(half(kJump.increment ^ 0x8000)),
                              _mm_set1_epi16(half(0x8000))};
        const __m128i low15 = _mm_set1_epi16(0x7FFF);
        StateHalves first{_mm_load_si128(reinterpret_cast<const __m128i*>(highs)),
                          _mm_load_si128(reinterpret_cast<const __m128i*>(lows))};
        StateHalves second{_mm_load_si128(reinterpret_cast<const __m128i*>(highs + 8)),
                           _mm_load_si128(reinterpret_cast<const __m128i*>(lows + 8))};
        // The state of the step's last draw, followed alongside in plain code.
        std::uint32_t lastOfStep = s;
        for (; i + kStep <= count; i += kStep) {
            auto* out = reinterpret_cast<__m128i*>(draws + i);
            _mm_storeu_si128(out, _mm_and_si128(first.high, low15));
            _mm_storeu_si128(out + 1, _mm_and_si128(second.high, low15));
            state = lastOfStep;
            lastOfStep = lastOfStep * kJump.multiplier + kJump.increment;
            first = Step(first, jump);
            second = Step(second, jump);
        }
    }
    DrawCrtSequencePlain(state, draws + i, count - i);
}

HOXA_SSE2_FUNCTION __m128i ColourOf(const std::uint32_t* palette, std::uint32_t index) {
    return _mm_cvtsi32_si128(static_cast<int>(palette[index]));
}

// Sixteen pixels a step. The quotients are worked in 16-bit lanes: the
// reciprocal's product keeps its high half, whose shift by the rest finishes
// the quotient. Everything after adds modulo 256, in bytes. The colours go
// four to a store, their indices taken from the register four at a time.
HOXA_SSE2_FUNCTION void DrawNoisyRowVector(const NoisyRow& row) {
    const std::uint8_t* const byColumn = row.byColumn;
    const std::uint8_t* const ownRow = row.ownRow;
    const std::uint16_t* const draws = row.draws;
    const std::uint32_t* const palette = row.palette;
    std::uint8_t* const indices = row.indices;
    std::uint32_t* const pixels = row.pixels;
    const int count = row.count;
    const __m128i reciprocal = _mm_set1_epi16(static_cast<short>(row.quotient.Reciprocal()));
    const __m128i shift = _mm_cvtsi32_si128(row.quotient.Shift() - 16);
    const __m128i add = _mm_set1_epi8(static_cast<char>(row.add & 0xFF));
    const __m128i lowByte = _mm_set1_epi16(0xFF);
    int x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m128i drawsLow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(draws + x));
        const __m128i drawsHigh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(draws + x + 8));
        const __m128i low = _mm_srl_epi16(_mm_mulhi_epu16(drawsLow, reciprocal), shift);
        const __m128i high = _mm_srl_epi16(_mm_mulhi_epu16(drawsHigh, reciprocal), shift);
        __m128i sum = _mm_add_epi8(
            _mm_packus_epi16(_mm_and_si128(low, lowByte), _mm_and_si128(high, lowByte)), add);
        // The tables' bytes are read before the indices are stored: the row's
        // own may be the indices' row itself.
        if (byColumn != nullptr) {
            sum =
                _mm_add_epi8(sum, _mm_loadu_si128(reinterpret_cast<const __m128i*>(byColumn + x)));
        }
        if (ownRow != nullptr) {
            sum = _mm_add_epi8(sum, _mm_loadu_si128(reinterpret_cast<const __m128i*>(ownRow + x)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(indices + x), sum);
        if (pixels == nullptr) continue;
        for (int i = 0; i < 16; i += 4) {
            const auto four = static_cast<std::uint32_t>(_mm_cvtsi128_si32(sum));
            sum = _mm_srli_si128(sum, 4);
            const __m128i first = _mm_unpacklo_epi32(ColourOf(palette, four & 0xFF),
                                                     ColourOf(palette, (four >> 8) & 0xFF));
            const __m128i second = _mm_unpacklo_epi32(ColourOf(palette, (four >> 16) & 0xFF),
                                                      ColourOf(palette, four >> 24));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + x + i),
                             _mm_unpacklo_epi64(first, second));
        }
    }
    DrawNoisyIndicesPlain(row, x);
    if (pixels != nullptr) LookUpPlain(row, x);
}

}  // namespace

bool VectorFormsAvailable() {
    static const bool available = IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != 0;
    return available;
}

DrawQuotient::DrawQuotient(int divisor) {
    // With c the bits of the divisor I (I <= 2^c), the reciprocal ceil(2^(15 +
    // c) / I) lies in 2^15 .. 2^16 and exceeds 2^(15 + c) / I by e / I, e < I.
    // A draw d below 2^15 then comes out d / I + d e / (I 2^(15 + c)): short
    // of d / I + 1 / I, and so of the next whole quotient.
    const auto unsignedDivisor = static_cast<std::uint32_t>(divisor);
    int bits = 0;
    while ((1u << bits) < unsignedDivisor) ++bits;
    shift_ = 15 + bits;
    reciprocal_ = static_cast<std::uint32_t>(((std::uint64_t{1} << shift_) + unsignedDivisor - 1) /
                                             unsignedDivisor);
}

void DrawCrtSequence(std::uint32_t& state, std::uint16_t* draws, int count, bool vector) {
    if (vector) {
        DrawCrtSequenceVector(state, draws, count);
    } else {
        DrawCrtSequencePlain(state, draws, count);
    }
}

void DrawNoisyRow(const NoisyRow& row, bool vector) {
    if (vector) {
        DrawNoisyRowVector(row);
    } else {
        DrawNoisyIndicesPlain(row, 0);
        if (row.pixels != nullptr) LookUpPlain(row, 0);
    }
}

}  // namespace richtext
