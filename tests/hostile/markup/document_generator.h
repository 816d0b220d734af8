#pragma once

#include <random>
#include <string>
#include <vector>

#include "tests/hostile/markup/picture_sources.h"
#include "tests/richtext/layout/markup_generator.h"

namespace hostile_markup {

struct StyleRule {
    std::string selector;
    std::string declarations;
};

// Markup documents and style rules from one seed, over the whole language:
// scopes nested well and badly, every tag with its attributes in every written
// form and with good, bad and extreme values, entities, style-rule tags,
// tables nested and broken, pictures from every kind of source (most of them
// missing or wrong), links, very long words and bytes above 0x7F, Korean lead
// bytes at the very end included. The layout tests' generator adds tag soup
// and byte mutations, the table tests' one broken tables, the scanner tests'
// one style texts.
class DocumentGenerator {
public:
    DocumentGenerator(unsigned seed, const PictureSources& pictures);

    std::string Document();
    // The text with a few bytes inserted, deleted, duplicated or cut off.
    std::string Mutated(const std::string& text) { return soup_.Mutated(text); }
    // Rules a host sets with SetStyleRule before it measures.
    std::vector<StyleRule> StyleRules();

    int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
    bool Chance(int percent) { return Pick(100) < percent; }

private:
    template <std::size_t N>
    const char* OneOf(const char* const (&choices)[N]) {
        return choices[Pick(static_cast<int>(N))];
    }
    const std::string& OneOf(const std::vector<std::string>& choices) {
        return choices[Pick(static_cast<int>(choices.size()))];
    }

    std::string Content(int depth);
    std::string Item(int depth);
    std::string Text();
    std::string LongWord();
    std::string Entity();
    std::string ScopedElement(int depth);
    std::string Closing(const std::string& name);
    std::string SingleTag();
    std::string Picture();
    std::string Link(int depth);
    std::string Table(int depth);
    std::string Extreme();

    // One attribute in one of the forms the scanner reads (and some it does not).
    std::string Attribute(const std::string& name, const std::string& value);
    std::string FontAttributes();
    std::string TableAttributes(bool table, bool cell);
    std::string PictureSource(bool strip);

    std::string Length();
    std::string Colour();
    std::string Face();
    std::string Letters(const char* alphabet, int most);
    std::string Id();
    std::string Background();
    std::string Declarations();

    std::mt19937 random_;
    layout_testing::MarkupGenerator soup_;
    const PictureSources& pictures_;
    int budget_ = 0;  // items a document may still get, to bound its size
};

}  // namespace hostile_markup
