#pragma once

#include <map>
#include <string>

namespace richtext {

// What a markup tag is; the numbers are part of the markup language.
enum class TagId : int {
    None = 0,
    Bold = 1,
    Italic = 2,
    Underline = 3,
    StrikeOut = 4,
    Font = 5,
    HorizontalRule = 6,
    LineBreak = 7,
    Tab = 8,
    AlignLeft = 9,
    AlignCenter = 10,
    AlignRight = 11,
    AlignJustify = 12,
    VAlignBaseline = 13,
    VAlignTop = 14,
    VAlignMiddle = 15,
    VAlignBottom = 16,
    Bitmap = 17,
    Icon = 18,
    ImageListImage = 19,
    ResourceString = 20,
    StyleRuleTag = 21,
    Span = 22,
    Anchor = 23,
};

inline constexpr int kLastTagId = static_cast<int>(TagId::Anchor);

// A tag with a scope class opens a style scope that its closing tag (or the
// closing tag of any tag of the same class) closes; one without acts where it
// stands.
struct TagEntry {
    TagId id = TagId::None;
    std::string scopeClass;
};

// Tag name to tag. Names are compared byte for byte, so only the lower-case
// spellings are tags.
class TagDictionary {
public:
    TagDictionary();

    // The entry of a name, or null when the name is no tag.
    const TagEntry* Find(const std::string& name) const;

    const std::map<std::string, TagEntry>& Entries() const { return entries_; }

private:
    std::map<std::string, TagEntry> entries_;
};

}  // namespace richtext
