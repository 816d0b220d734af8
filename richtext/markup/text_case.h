#pragma once

#include <string>
#include <string_view>

// Case changes of 8-bit text in the process code page. Only ASCII letters change;
// the second byte of a double-byte character is never touched, so Korean names
// survive whatever letters their trail bytes look like.
namespace richtext {

std::string LowerCased(std::string_view text);
std::string UpperCased(std::string_view text);

}  // namespace richtext
