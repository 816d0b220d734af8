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

void DrawCrtSequencePlain(std::uint32_t& state, std::uint16_t* draws, int count) {
    std::uint32_t s = state;
    for (int i = 0; i < count; ++i) {
        s = s * kMultiplier + kIncrement;
        draws[i] = DrawOf(s);
    }
    state = s;
}

void DrawNoisyRowPlain(const NoisyRow& row) {
    for (int x = 0; x < row.count; ++x) {
        const int base = row.base == nullptr ? 0 : row.base[x];
        row.indices[x] = static_cast<std::uint8_t>(base + row.add + row.quotient(row.draws[x]));
    }
}

// The low 32 bits of each lane times the same factor (SSE2 multiplies only
// lanes 0 and 2 at once).
__attribute__((target("sse2"))) __m128i MultiplyLanes(__m128i lanes, __m128i factor) {
    const __m128i even = _mm_mul_epu32(lanes, factor);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(lanes, 32), factor);
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// Eight draws a step: two vectors hold the states of draws i .. i + 7, and
// each lane jumps eight steps at once, so no lane waits for another.
__attribute__((target("sse2"))) void DrawCrtSequenceVector(std::uint32_t& state,
                                                           std::uint16_t* draws, int count) {
    int i = 0;
    if (count >= 8) {
        alignas(16) std::uint32_t first[8];
        std::uint32_t s = state;
        for (std::uint32_t& lane : first) {
            s = s * kMultiplier + kIncrement;
            lane = s;
        }
        constexpr Jump kEight = JumpOf(8);
        const __m128i multiplier = _mm_set1_epi32(static_cast<int>(kEight.multiplier));
        const __m128i increment = _mm_set1_epi32(static_cast<int>(kEight.increment));
        const __m128i low15 = _mm_set1_epi32(0x7FFF);
        __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(first));
        __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(first + 4));
        __m128i last = high;
        for (; i + 8 <= count; i += 8) {
            const __m128i drawsLow = _mm_and_si128(_mm_srli_epi32(low, 16), low15);
            const __m128i drawsHigh = _mm_and_si128(_mm_srli_epi32(high, 16), low15);
            // Draws are below 32768: the signed narrowing keeps them.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(draws + i),
                             _mm_packs_epi32(drawsLow, drawsHigh));
            last = high;
            low = _mm_add_epi32(MultiplyLanes(low, multiplier), increment);
            high = _mm_add_epi32(MultiplyLanes(high, multiplier), increment);
        }
        state = static_cast<std::uint32_t>(
            _mm_cvtsi128_si32(_mm_shuffle_epi32(last, _MM_SHUFFLE(3, 3, 3, 3))));
    }
    DrawCrtSequencePlain(state, draws + i, count - i);
}

// Sixteen indices a step, in 16-bit lanes: the reciprocal's product keeps its
// high half, whose shift by the rest finishes the quotient; the sum, below
// 1024, is taken as a byte before the narrowing.
__attribute__((target("sse2"))) void DrawNoisyRowVector(const NoisyRow& row) {
    const __m128i reciprocal = _mm_set1_epi16(static_cast<short>(row.quotient.Reciprocal()));
    const __m128i shift = _mm_cvtsi32_si128(row.quotient.Shift() - 16);
    const __m128i add = _mm_set1_epi16(static_cast<short>(row.add & 0xFF));
    const __m128i lowByte = _mm_set1_epi16(0xFF);
    const __m128i zero = _mm_setzero_si128();
    int x = 0;
    for (; x + 16 <= row.count; x += 16) {
        const __m128i drawsLow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.draws + x));
        const __m128i drawsHigh =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.draws + x + 8));
        __m128i low =
            _mm_add_epi16(_mm_srl_epi16(_mm_mulhi_epu16(drawsLow, reciprocal), shift), add);
        __m128i high =
            _mm_add_epi16(_mm_srl_epi16(_mm_mulhi_epu16(drawsHigh, reciprocal), shift), add);
        if (row.base != nullptr) {
            const __m128i base = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.base + x));
            low = _mm_add_epi16(low, _mm_unpacklo_epi8(base, zero));
            high = _mm_add_epi16(high, _mm_unpackhi_epi8(base, zero));
        }
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(row.indices + x),
            _mm_packus_epi16(_mm_and_si128(low, lowByte), _mm_and_si128(high, lowByte)));
    }
    NoisyRow rest = row;
    rest.base = row.base == nullptr ? nullptr : row.base + x;
    rest.draws += x;
    rest.count -= x;
    rest.indices += x;
    DrawNoisyRowPlain(rest);
}

}  // namespace

bool VectorFormsAvailable() {
    static const bool available = IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != 0;
    return available;
}

DrawQuotient::DrawQuotient(int divisor) {
    // With c the bits of the divisor I (I <= 2^c), the reciprocal ceil(2^(15 +
    // c) / I) lies in 2^15 .. 2^16 and exceeds 2^(15 + c) / I by e / I, e < I.
    // A draw d below 2^15 then comes out d / I + d e / (I 2^(15 + c)), which
    // falls short of the next multiple of 1 / I above d / I.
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
        DrawNoisyRowPlain(row);
    }
    // The lookups read the indices just written, still in the cache.
    if (row.pixels == nullptr) return;
    for (int x = 0; x < row.count; ++x) row.pixels[x] = row.palette[row.indices[x]];
}

}  // namespace richtext
