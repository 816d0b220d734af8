#pragma once

#include <map>
#include <string>

namespace richtext {

// Character entities of the markup and the bytes they stand for (code page
// bytes, drawn with the font's character set).
class EntityTable {
public:
    EntityTable();

    // Replaces every entity in the text, entity by entity in ascending byte order
    // of their names, one left-to-right pass each. Text an entity produced is not
    // scanned again by that entity, but later entities see it: "&amp;lt;" ends as
    // the escaped less-than sign "<<".
    void ReplaceAll(std::string& text) const;

    const std::map<std::string, std::string>& Entries() const { return entries_; }

private:
    std::map<std::string, std::string> entries_;
};

// Readies a markup text for the layout passes: entities replaced, carriage
// returns removed, and line feeds and tabs turned into "<br>" and "<t>" (or
// removed when multiLine is 0).
void Preprocess(std::string& text, const EntityTable& entities, int multiLine);

}  // namespace richtext
