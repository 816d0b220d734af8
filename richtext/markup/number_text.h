#pragma once

#include <cstdint>
#include <string_view>

// Number reading as the C run-time does it, bounded by the text's length and
// saturating instead of overflowing.
namespace richtext {

// Optional leading blanks and sign, then decimal digits up to the first other
// byte; 0 without digits. Values beyond the int range give INT_MAX or INT_MIN.
int ReadDecimal(std::string_view text);

// Optional leading blanks, then digits in the base the text gives ("0x" or "0X"
// hexadecimal, another leading "0" octal, else decimal) up to the first byte that
// is no digit of that base; 0 without digits; values past 32 bits give 0xFFFFFFFF.
std::uint32_t ReadUnsigned(std::string_view text);

}  // namespace richtext
