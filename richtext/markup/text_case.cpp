/*
 * Recases a copy of the text byte by byte, shifting one 26-letter range onto the other and
 * stepping over both bytes of a double-byte character.
 */
#include "richtext/markup/text_case.h"

#include <windows.h>

namespace richtext {

namespace {

template <char From, char To>
std::string Recased(std::string_view text) {
    std::string result(text);
    for (std::size_t i = 0; i < result.size(); ++i) {
        const char c = result[i];
        if (c >= From && c <= From + 25) {
            // For 'C' to lower case: 'C' - 'A' is 2, and 'a' + 2 is 'c'.
            result[i] = static_cast<char>(c - From + To);
        } else if (IsDBCSLeadByte(static_cast<BYTE>(c))) {
            ++i;  // a trail byte is no letter, whatever its value
        }
    }
    return result;
}

}  // namespace

std::string LowerCased(std::string_view text) { return Recased<'A', 'a'>(text); }
std::string UpperCased(std::string_view text) { return Recased<'a', 'A'>(text); }

}  // namespace richtext
