#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win {

// The code page of every text the program shows and of its catalogue's names.
constexpr unsigned kTextCodePage = 949;

// The UTF-16 form of a code page 949 text, converted exactly; empty (no value)
// when the bytes are not valid 949, so that no name is guessed at.
std::optional<std::wstring> WidenText(std::string_view text);

// A name as the list and the log show it: each character code page 949 lacks
// becomes "?". Never a look-alike, which could read as another name or as a
// separator; the text is for display only, never for finding the thing again.
std::string NarrowForDisplay(std::wstring_view text);

// UTF-16 as UTF-8, for files that other programs read.
std::string Utf8(std::wstring_view text);

// A code page 949 text as UTF-8; bytes that are not exactly 949 text come out
// as U+FFFD, so that what is written stays valid UTF-8.
std::string Utf8FromText(std::string_view text);

}  // namespace win
