#pragma once

#include <random>
#include <string>

namespace layout_testing {

// Random markup from a fixed seed: text, entities, escapes, broken tags, every
// tag of the language (and some that are not), with attribute values good and
// bad, and byte-level mutations of such texts.
class MarkupGenerator {
public:
    explicit MarkupGenerator(unsigned seed) : random_(seed) {}

    std::string Markup(int tokens);
    // The text with a few bytes inserted, deleted, duplicated or cut off.
    std::string Mutated(std::string text);
    int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

private:
    std::string Word();
    std::string Number();
    std::string AttributeValue();
    std::string Tag();

    std::mt19937 random_;
};

}  // namespace layout_testing
