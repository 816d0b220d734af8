#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace richtext_test {

// Pieces of markup and of style text, good and broken, to build texts from.
extern const std::vector<std::string> kMarkupPieces;
extern const std::vector<std::string> kStylePieces;
// Whole markup texts such as a host writes.
extern const std::vector<std::string> kMarkupSamples;

// Half the time a sample (sometimes followed by the default style sheet's
// text), else up to 40 random pieces; then a few bytes flipped, inserted,
// deleted, duplicated or cut off; at most maxSize bytes.
std::string Generate(std::mt19937& random, const std::vector<std::string>& pieces,
                     const std::vector<std::string>& samples, std::size_t maxSize);

// The text's first 200 bytes with every byte outside printable ASCII as \xNN,
// to name a case in a failure message.
std::string Printable(std::string_view text);

}  // namespace richtext_test
