#pragma once

#include <random>
#include <string>
#include <vector>

#include "tests/support/markup_generator.h"

namespace testing_support {

// What the image tags of a document may name: values of "file" attributes and
// of "file:" table backgrounds, of "srcdll" attributes, and of "handle"
// attributes as decimal numbers. The host may add to them between documents.
struct PictureNames {
    std::vector<std::string> files;
    std::vector<std::string> modules;
    std::vector<std::string> handles;
};

struct StyleRule {
    std::string selector;
    std::string declarations;
};

// Markup documents and style rules from one seed, over the whole language:
// scopes nested well and badly, every tag with its attributes in every written
// form and with good, bad and extreme values, entities, style-rule tags,
// tables nested and broken, pictures from every kind of source (most of them
// missing or wrong), links, very long words and bytes above 0x7F, Korean lead
// bytes at the very end included. Tag soup and byte mutations come from a
// MarkupGenerator of a seed of its own, broken tables and style texts from the
// document's own.
class DocumentGenerator {
public:
    DocumentGenerator(unsigned seed, const PictureNames& pictures);

    std::string Document();
    // The text with a few bytes inserted, deleted, duplicated or cut off.
    std::string Mutated(const std::string& text) { return soup_.Mutated(text); }
    // Rules a host sets with SetStyleRule before it measures.
    std::vector<StyleRule> StyleRules();

    int Pick(int below) { return random_.Pick(below); }
    bool Chance(int percent) { return random_.Chance(percent); }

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

    MarkupGenerator random_;
    MarkupGenerator soup_;
    const PictureNames& pictures_;
    int budget_ = 0;  // items a document may still get, to bound its size
};

}  // namespace testing_support
