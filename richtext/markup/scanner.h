#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Character-level scanning of the markup and of style text. Every routine takes
// the text and a position in it, moves the position and keeps no state. No
// routine ever reads outside the text: positions at or past its end count as the
// end, and a position a routine hands back never exceeds the text's length.
//
// A blank is the space character only; tabs and line breaks are not blanks. A
// letter is an ASCII letter, a digit an ASCII digit; bytes above 0x7F are neither.
namespace richtext {

// The byte at pos, or 0 when pos is at or past the end.
char CharAt(std::string_view text, std::size_t pos);

// Moves pos to the next ASCII letter, ASCII digit or "." at or after it; false,
// with pos at the end, when there is none.
bool SkipToToken(std::string_view text, std::size_t& pos);

// Moves pos to the next byte at or after it that is in set and returns that byte;
// 0, with pos at the end, when there is none.
char ScanTo(std::string_view text, std::size_t& pos, std::string_view set);

// Moves pos past the bytes in set and returns the first other byte (pos at it);
// 0, with pos at the end, when the text ends first.
char SkipChars(std::string_view text, std::size_t& pos, std::string_view set);

// Skips blanks; when the next byte is expected, steps past it and answers true,
// otherwise answers false with pos at that byte.
bool ExpectChar(std::string_view text, std::size_t& pos, char expected);

// The value of a property after its separator (":" in style declarations, with
// the terminators ";"). Without the separator the value is empty and pos stays
// after the blanks. Blanks and terminators before the value are skipped; a value
// in double quotes runs to the closing quote (pos moves past it; an unterminated
// quote gives an empty value and moves pos to the end); any other value runs to
// the next terminator, which pos is left at, and keeps its trailing blanks.
std::string ReadValue(std::string_view text, std::size_t& pos, char separator,
                      std::string_view terminators);

struct TextRun {
    std::string text;  // character data, "<<" already turned into "<"
    std::string tag;   // the inside of the tag that ends the run, or empty
};

// The character data from pos up to the next tag, and the inside of that tag.
// "<<" and a "<" that ends the text give one literal "<" and end the run.
TextRun NextTextRun(std::string_view text, std::size_t& pos);

// With pos at a "<": the text between it and the next ">", pos after the ">".
// Without a ">" or with nothing between the two, the tag is empty and pos stays
// just after the "<", so the rest reads as character data.
std::string ReadTag(std::string_view text, std::size_t& pos);

// Cuts tag to its name (up to the first blank or "=") and returns the rest with
// its leading blanks removed: the attribute text, empty when there is none.
std::string SplitTagName(std::string& tag);

struct Attribute {
    std::string name;  // empty when the attribute text has no more attributes
    std::string value;
};

// The next attribute of an attribute text: name, optional "=" and a bare, single-
// or double-quoted value. A missing closing quote lets the value run to the end.
Attribute NextAttribute(std::string_view attributes, std::size_t& pos);

// Finds the next "<" + name at or after pos (a prefix match, case-sensitive) that
// is not the second half of an escaped "<<"; on success pos is at the "<".
// Without a match pos is at the end and the answer is false.
bool FindTag(std::string_view text, std::size_t& pos, std::string_view name);

}  // namespace richtext
