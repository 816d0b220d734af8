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

void LookUpPlain(const NoisyRow& row, int from) {
    const std::uint8_t* const indices = row.indices;
    const std::uint32_t* const palette = row.palette;
    std::uint32_t* const pixels = row.pixels;
    const int count = row.count;
    for (int x = from; x < count; ++x) pixels[x] = palette[indices[x]];
}

// The low 32 bits of each lane times the same factor (SSE2 multiplies only
// lanes 0 and 2 at once).
__attribute__((target("sse2"))) __m128i MultiplyLanes(__m128i lanes, __m128i factor) {
    const __m128i even = _mm_mul_epu32(lanes, factor);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(lanes, 32), factor);
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// Sixteen draws a step: four vectors hold the states of draws i .. i + 15,
// and each lane jumps sixteen steps at once, so that the four chains of
// multiplications overlap.
__attribute__((target("sse2"))) void DrawCrtSequenceVector(std::uint32_t& state,
                                                           std::uint16_t* draws, int count) {
    constexpr int kStep = 16;
    int i = 0;
    if (count >= kStep) {
        alignas(16) std::uint32_t first[kStep];
        std::uint32_t s = state;
        for (std::uint32_t& lane : first) {
            s = s * kMultiplier + kIncrement;
            lane = s;
        }
        constexpr Jump kJump = JumpOf(kStep);
        const __m128i multiplier = _mm_set1_epi32(static_cast<int>(kJump.multiplier));
        const __m128i increment = _mm_set1_epi32(static_cast<int>(kJump.increment));
        const __m128i low15 = _mm_set1_epi32(0x7FFF);
        const auto* lanes = reinterpret_cast<const __m128i*>(first);
        __m128i a = _mm_load_si128(lanes);
        __m128i b = _mm_load_si128(lanes + 1);
        __m128i c = _mm_load_si128(lanes + 2);
        __m128i d = _mm_load_si128(lanes + 3);
        __m128i last = d;
        for (; i + kStep <= count; i += kStep) {
            // Draws are below 32768: the signed narrowing keeps them.
            auto* out = reinterpret_cast<__m128i*>(draws + i);
            _mm_storeu_si128(out, _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(a, 16), low15),
                                                  _mm_and_si128(_mm_srli_epi32(b, 16), low15)));
            _mm_storeu_si128(out + 1, _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(c, 16), low15),
                                                      _mm_and_si128(_mm_srli_epi32(d, 16), low15)));
            last = d;
            a = _mm_add_epi32(MultiplyLanes(a, multiplier), increment);
            b = _mm_add_epi32(MultiplyLanes(b, multiplier), increment);
            c = _mm_add_epi32(MultiplyLanes(c, multiplier), increment);
            d = _mm_add_epi32(MultiplyLanes(d, multiplier), increment);
        }
        state = static_cast<std::uint32_t>(
            _mm_cvtsi128_si32(_mm_shuffle_epi32(last, _MM_SHUFFLE(3, 3, 3, 3))));
    }
    DrawCrtSequencePlain(state, draws + i, count - i);
}

__attribute__((target("sse2"))) __m128i ColourOf(const std::uint32_t* palette, std::uint8_t index) {
    return _mm_cvtsi32_si128(static_cast<int>(palette[index]));
}

// Sixteen pixels a step, in 16-bit lanes: the reciprocal's product keeps its
// high half, whose shift by the rest finishes the quotient; the sum, below
// 1280, is taken as a byte before the narrowing. The colours go four to a
// store.
__attribute__((target("sse2"))) void DrawNoisyRowVector(const NoisyRow& row) {
    const std::uint8_t* const byColumn = row.byColumn;
    const std::uint8_t* const ownRow = row.ownRow;
    const std::uint16_t* const draws = row.draws;
    const std::uint32_t* const palette = row.palette;
    std::uint8_t* const indices = row.indices;
    std::uint32_t* const pixels = row.pixels;
    const int count = row.count;
    const __m128i reciprocal = _mm_set1_epi16(static_cast<short>(row.quotient.Reciprocal()));
    const __m128i shift = _mm_cvtsi32_si128(row.quotient.Shift() - 16);
    const __m128i add = _mm_set1_epi16(static_cast<short>(row.add & 0xFF));
    const __m128i lowByte = _mm_set1_epi16(0xFF);
    const __m128i zero = _mm_setzero_si128();
    int x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m128i drawsLow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(draws + x));
        const __m128i drawsHigh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(draws + x + 8));
        __m128i low =
            _mm_add_epi16(_mm_srl_epi16(_mm_mulhi_epu16(drawsLow, reciprocal), shift), add);
        __m128i high =
            _mm_add_epi16(_mm_srl_epi16(_mm_mulhi_epu16(drawsHigh, reciprocal), shift), add);
        // The bases' bytes are read before the indices are stored: the row's
        // own may be the indices' row itself.
        if (byColumn != nullptr) {
            const __m128i bases = _mm_loadu_si128(reinterpret_cast<const __m128i*>(byColumn + x));
            low = _mm_add_epi16(low, _mm_unpacklo_epi8(bases, zero));
            high = _mm_add_epi16(high, _mm_unpackhi_epi8(bases, zero));
        }
        if (ownRow != nullptr) {
            const __m128i bases = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ownRow + x));
            low = _mm_add_epi16(low, _mm_unpacklo_epi8(bases, zero));
            high = _mm_add_epi16(high, _mm_unpackhi_epi8(bases, zero));
        }
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(indices + x),
            _mm_packus_epi16(_mm_and_si128(low, lowByte), _mm_and_si128(high, lowByte)));
        if (pixels == nullptr) continue;
        const std::uint8_t* const made = indices + x;
        for (int i = 0; i < 16; i += 4) {
            const __m128i first =
                _mm_unpacklo_epi32(ColourOf(palette, made[i]), ColourOf(palette, made[i + 1]));
            const __m128i second =
                _mm_unpacklo_epi32(ColourOf(palette, made[i + 2]), ColourOf(palette, made[i + 3]));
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
        return;
    }
    DrawNoisyIndicesPlain(row, 0);
    if (row.pixels != nullptr) LookUpPlain(row, 0);
}

}  // namespace richtext
