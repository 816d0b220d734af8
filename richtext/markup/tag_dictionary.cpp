/*
 * Builds a lookup table from two constant lists when a dictionary is constructed; after that,
 * lookups search it without changing it. Synonyms such as "i" and "em" are separate rows with the
 * same id and scope class, and the shared class is what lets the closing tag of one close the
 * other.
 */
#include "richtext/markup/tag_dictionary.h"

namespace richtext {

namespace {

struct TagRow {
    const char* name;
    TagId id;
    // Empty for a tag that opens no scope and acts where it stands, such as "br".
    const char* scopeClass;
};

constexpr TagRow kTagRows[] = {
    {"b", TagId::Bold, "bold"},
    {"i", TagId::Italic, "italic"},
    {"em", TagId::Italic, "italic"},
    {"u", TagId::Underline, "underline"},
    {"s", TagId::StrikeOut, "strikeout"},
    {"strike", TagId::StrikeOut, "strikeout"},
    {"font", TagId::Font, "font"},
    {"hr", TagId::HorizontalRule, ""},
    {"br", TagId::LineBreak, ""},
    {"t", TagId::Tab, ""},
    {"left", TagId::AlignLeft, "left"},
    {"center", TagId::AlignCenter, "center"},
    {"right", TagId::AlignRight, "right"},
    {"justify", TagId::AlignJustify, "justify"},
    {"baseline", TagId::VAlignBaseline, "baseline"},
    {"top", TagId::VAlignTop, "top"},
    {"vcenter", TagId::VAlignMiddle, "vcenter"},
    {"middle", TagId::VAlignMiddle, "vcenter"},
    {"bottom", TagId::VAlignBottom, "bottom"},
    {"bmp", TagId::Bitmap, ""},
    {"icon", TagId::Icon, ""},
    {"ilst", TagId::ImageListImage, ""},
    {"string", TagId::ResourceString, ""},
    {"span", TagId::Span, "span"},
    {"a", TagId::Anchor, "link"},
};

// Tags whose effect is the style rule of their own name; the name is their
// scope class as well.
constexpr const char* kStyleRuleTags[] = {
    "body", "h1", "h2", "h3", "h4", "h5", "h6", "code", "pre", "big", "small", "sub", "sup",
};

}  // namespace

TagDictionary::TagDictionary() {
    for (const TagRow& row : kTagRows) entries_[row.name] = TagEntry{row.id, row.scopeClass};
    // Runs after the rows above, so a name put in both lists would end up as a style rule tag.
    for (const char* name : kStyleRuleTags) entries_[name] = TagEntry{TagId::StyleRuleTag, name};
}

const TagEntry* TagDictionary::Find(const std::string& name) const {
    // The result points into the map and must not outlive the dictionary.
    auto found = entries_.find(name);
    return found == entries_.end() ? nullptr : &found->second;
}

}  // namespace richtext
