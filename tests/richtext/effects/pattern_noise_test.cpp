// The pattern noise's row functions: the quotient against the division it
// stands for, and the SSE2 forms against the plain ones and against the
// recurrence drawn one step at a time, at lengths that leave every kind of
// remainder after the vector steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "richtext/effects/pattern_noise.h"
#include "richtext/effects/random_source.h"

using richtext::DrawCrtSequence;
using richtext::DrawNoisyRow;
using richtext::DrawQuotient;
using richtext::NoisyRow;

namespace {

// The divisors the fills use: 32767 / Q for Q = 1 (parameter A's low byte G
// of 0) and Q = 2G for every other G.
std::vector<int> FillDivisors() {
    std::vector<int> divisors;
    for (int G = 0; G < 256; ++G) divisors.push_back(32767 / (G == 0 ? 1 : 2 * G));
    return divisors;
}

TEST(PatternNoiseQuotient, IsTheDivisionForEveryDrawAndEveryDivisorTheFillsUse) {
    for (int divisor : FillDivisors()) {
        const DrawQuotient quotient(divisor);
        for (int draw = 0; draw < 32768; ++draw) {
            ASSERT_EQ(quotient(draw), draw / divisor) << draw << " / " << divisor;
        }
    }
    // And the ends of the divisors' range, where the reciprocal is largest and
    // smallest.
    for (int divisor : {64, 65, 127, 128, 129, 16383, 16384, 16385, 32767}) {
        const DrawQuotient quotient(divisor);
        for (int draw = 0; draw < 32768; ++draw) {
            ASSERT_EQ(quotient(draw), draw / divisor) << draw << " / " << divisor;
        }
    }
}

TEST(PatternNoiseDraws, BothFormsGiveTheRecurrenceStepByStep) {
    ASSERT_TRUE(richtext::VectorFormsAvailable()) << "the machine of the tests runs SSE2";
    for (std::uint32_t start : {1u, 0u, 0xFFFFFFFFu, 0x12345678u}) {
        for (int count : {0, 1, 7, 8, 9, 15, 16, 17, 63, 1000}) {
            const std::string what =
                "from " + std::to_string(start) + ", " + std::to_string(count) + " draws";
            std::vector<std::uint16_t> expected;
            std::uint32_t stepped = start;
            for (int i = 0; i < count; ++i) {
                stepped = stepped * 214013u + 2531011u;
                expected.push_back(static_cast<std::uint16_t>((stepped >> 16) & 0x7FFF));
            }
            for (bool vector : {false, true}) {
                std::vector<std::uint16_t> draws(count + 1, 0xAAAA);
                std::uint32_t state = start;
                DrawCrtSequence(state, draws.data(), count, vector);
                EXPECT_EQ(state, stepped) << what << (vector ? ", vector" : ", plain");
                EXPECT_EQ(draws.back(), 0xAAAA) << what << ": written past the end";
                draws.pop_back();
                EXPECT_EQ(draws, expected) << what << (vector ? ", vector" : ", plain");
            }
        }
    }
}

// The run-time's sequence drawn a row at a time goes on as its draws one by
// one do, within a fill and into the next fill on the thread. Each run has a
// thread of its own, whose sequence starts afresh.
TEST(PatternNoiseDraws, TheRunTimeSequenceInRowsGoesOnAsOneByOne) {
    auto draws = [](bool inRows) {
        std::vector<int> drawn;
        std::thread thread([&] {
            for (int fill = 0; fill < 2; ++fill) {
                richtext::CrtRandomSequence sequence;
                for (int length : {37, 1, 36, 8, 0, 100}) {
                    if (!inRows) {
                        for (int i = 0; i < length; ++i) drawn.push_back(sequence());
                        continue;
                    }
                    std::vector<std::uint16_t> row(length);
                    sequence.Draw(row.data(), length);
                    drawn.insert(drawn.end(), row.begin(), row.end());
                }
            }
        });
        thread.join();
        return drawn;
    };
    const std::vector<int> oneByOne = draws(false);
    EXPECT_EQ(draws(true), oneByOne);
    EXPECT_EQ(oneByOne.front(), 41) << "rand()'s first draw from seed 1";
}

// Which tables a row adds: none, the columns' or its own, both, and both with
// its own values in the indices' place (as metal's scratches are).
enum class Tables { kNone, kByColumn, kOwnRow, kBoth, kBothOwnRowInPlace };

TEST(PatternNoiseRow, BothFormsGiveTheSumTakenAsAByteAndItsColour) {
    ASSERT_TRUE(richtext::VectorFormsAvailable()) << "the machine of the tests runs SSE2";
    std::uint32_t palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 65793);
    // Every draw once in a row of 32768, with tables that run through every byte.
    constexpr int kLength = 32768 + 5;
    std::vector<std::uint16_t> draws(kLength);
    std::vector<std::uint8_t> byColumn(kLength);
    std::vector<std::uint8_t> ownRow(kLength);
    for (int i = 0; i < kLength; ++i) {
        draws[i] = static_cast<std::uint16_t>((i * 4099) % 32768);
        byColumn[i] = static_cast<std::uint8_t>(i * 7);
        ownRow[i] = static_cast<std::uint8_t>(255 - i * 3);
    }
    for (int G : {0, 1, 5, 127, 128, 200, 255}) {
        const int divisor = 32767 / (G == 0 ? 1 : 2 * G);
        const DrawQuotient quotient(divisor);
        for (int add : {-G, 128 - G, 300, -700}) {
            for (Tables tables : {Tables::kNone, Tables::kByColumn, Tables::kOwnRow, Tables::kBoth,
                                  Tables::kBothOwnRowInPlace}) {
                const bool withColumns = tables == Tables::kByColumn || tables >= Tables::kBoth;
                const bool withOwn = tables >= Tables::kOwnRow;
                const bool inPlace = tables == Tables::kBothOwnRowInPlace;
                for (int count : {0, 1, 15, 16, 17, 31, kLength}) {
                    const std::string what = "G " + std::to_string(G) + ", add " +
                                             std::to_string(add) + ", tables " +
                                             std::to_string(static_cast<int>(tables)) + ", " +
                                             std::to_string(count) + " pixels";
                    std::vector<std::uint8_t> expected(count);
                    for (int x = 0; x < count; ++x) {
                        const int value = (withColumns ? byColumn[x] : 0) +
                                          (withOwn ? ownRow[x] : 0) + add + draws[x] / divisor;
                        expected[x] = static_cast<std::uint8_t>(value);
                    }
                    for (bool vector : {false, true}) {
                        std::vector<std::uint8_t> indices(count + 1, 0xAA);
                        if (inPlace)
                            std::copy(ownRow.begin(), ownRow.begin() + count, indices.begin());
                        std::vector<std::uint32_t> pixels(count + 1, 0xAAAAAAAAu);
                        const std::uint8_t* own = !withOwn  ? nullptr
                                                  : inPlace ? indices.data()
                                                            : ownRow.data();
                        DrawNoisyRow({withColumns ? byColumn.data() : nullptr, own, draws.data(),
                                      count, add, quotient, palette, indices.data(), pixels.data()},
                                     vector);
                        const std::string form = what + (vector ? ", vector" : ", plain");
                        EXPECT_EQ(indices.back(), 0xAA) << form << ": written past the end";
                        EXPECT_EQ(pixels.back(), 0xAAAAAAAAu) << form << ": written past the end";
                        indices.pop_back();
                        pixels.pop_back();
                        ASSERT_EQ(indices, expected) << form;
                        for (int x = 0; x < count; ++x)
                            ASSERT_EQ(pixels[x], palette[expected[x]]) << form << ", x " << x;
                    }
                }
            }
        }
    }
    // Without pixels only the indices are made.
    std::vector<std::uint8_t> indices(40);
    DrawNoisyRow({nullptr, nullptr, draws.data(), 40, 3, DrawQuotient(3276), palette,
                  indices.data(), nullptr},
                 true);
    EXPECT_EQ(indices[39], 3 + draws[39] / 3276);
}

}  // namespace
