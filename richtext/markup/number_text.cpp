/*
 * Reads numbers from text that need not end in a zero byte. Both readers skip blanks, then gather
 * digits in a 64-bit value that is capped after each digit, so input of any length cannot overflow
 * it.
 */
#include "richtext/markup/number_text.h"

#include <climits>
#include <cstddef>

namespace richtext {

namespace {

// 99 is above every base in use, so one comparison with the base also stops at bytes that are no
// digits.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

std::size_t SkipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && text[i] == ' ') ++i;
    return i;
}

}  // namespace

int ReadDecimal(std::string_view text) {
    std::size_t i = SkipBlanks(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulated as a negative magnitude so that INT_MIN itself is reachable.
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The cap is INT_MAX + 1, or 2147483648, the magnitude of INT_MIN; a positive result is
        // cut to INT_MAX at the end.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

std::uint32_t ReadUnsigned(std::string_view text) {
    std::size_t i = SkipBlanks(text, 0);
    int base = 10;
    if (i < text.size() && text[i] == '0') {
        const bool hex = i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X');
        // The prefix counts only with a hexadecimal digit behind it: "0x10" is 16, "010" is 8, and
        // "0xg" is read as octal and gives 0.
        if (hex && i + 2 < text.size() && DigitValue(text[i + 2]) < 16) {
            base = 16;
            i += 2;
        } else {
            base = 8;
        }
    }
    unsigned long long value = 0;
    for (; i < text.size() && DigitValue(text[i]) < base; ++i) {
        value = value * base + DigitValue(text[i]);
        // Parked just past the limit, the value stays above it whatever digits follow, even zeros.
        if (value > 0xFFFFFFFFull) value = 0x100000000ull;
    }
    return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
}

}  // namespace richtext
