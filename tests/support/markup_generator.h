#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// Random markup from a fixed seed, for every randomised run of the renderer's
// tests: tag soup over every tag of the language (and some that are not) with
// attribute values good and bad, texts built of pieces of markup or style
// text, broken tables, and byte-level mutations of such texts. A run that
// keeps its seed and the order of its calls gets the same texts every time.
class MarkupGenerator {
public:
    explicit MarkupGenerator(unsigned seed) : random_(seed) {}

    int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
    bool Chance(int percent) { return Pick(100) < percent; }
    // For checks that draw their own random choices between the texts.
    std::mt19937& Engine() { return random_; }

    // tokens tags and words: text, entities, escapes, broken tags.
    std::string TagSoup(int tokens);
    // The text with a few bytes inserted, deleted, duplicated or cut off.
    std::string Mutated(std::string text);
    // Half the time one of the samples (sometimes followed by the default style
    // sheet's text), else up to 40 random pieces; then a few bytes flipped,
    // inserted, deleted, duplicated or cut off; at most maxSize bytes.
    std::string FromPieces(const std::vector<std::string>& pieces,
                           const std::vector<std::string>& samples, std::size_t maxSize);
    // Markup made of the table's own tags, attributes and contents, in any order.
    std::string RandomTable();

private:
    std::string Word();
    std::string Number();
    std::string AttributeValue();
    std::string Tag();

    std::mt19937 random_;
};

// Pieces of markup and of style text, good and broken, for FromPieces.
extern const std::vector<std::string> kMarkupPieces;
extern const std::vector<std::string> kStylePieces;
// Whole markup texts such as a host writes.
extern const std::vector<std::string> kMarkupSamples;

// Tables nested depth deep, the innermost holding text; closed or left open.
std::string NestedTables(int depth, const std::string& text, bool closed);

// The text's first `most` bytes with every byte outside printable ASCII (and
// the backslash) as \xNN, to name a case in a failure message.
std::string Printable(std::string_view text, std::size_t most = 200);

}  // namespace testing_support
