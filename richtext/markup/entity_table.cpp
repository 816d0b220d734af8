/*
 * Readies markup text in two stages: entity replacement, then line feeds, carriage returns and
 * tabs. The order of the entities comes from the map's sorted keys, not from the list in the
 * constructor.
 */
#include "richtext/markup/entity_table.h"

namespace richtext {

namespace {

void ReplaceEvery(std::string& text, const std::string& from, const std::string& to) {
    // An empty search text would match at every position without moving on, and the loop would not
    // end.
    if (from.empty()) return;
    std::string result;
    std::size_t start = 0;
    for (std::size_t found = text.find(from); found != std::string::npos;
         found = text.find(from, start)) {
        result.append(text, start, found - start);
        result += to;
        start = found + from.size();
    }
    // Since from is not empty, start is still 0 only when nothing was found, and the text is left
    // untouched.
    if (start == 0) return;
    result.append(text, start, std::string::npos);
    text.swap(result);
}

}  // namespace

EntityTable::EntityTable() {
    // The less-than entity becomes a doubled sign because NextTextRun reads that as a literal
    // character, where a single one would open a tag.
    entries_ = {
        {"&amp;", "&"},
        {"&bull;", "\x95"},
        {"&copy;", "\xA9"},
        {"&euro;", "\x88"},
        {"&gt;", ">"},
        {"&iquest;", "\xBF"},
        {"&lt;", "<<"},
        // An ordinary blank: it breaks lines and takes justification like any other.
        {"&nbsp;", " "},
        {"&para;", "\xB6"},
        {"&pound;", "\xA3"},
        {"&quot;", "\""},
        {"&reg;", "\xAE"},
        {"&trade;", "\x99"},
    };
}

void EntityTable::ReplaceAll(std::string& text) const {
    for (const auto& [entity, replacement] : entries_) ReplaceEvery(text, entity, replacement);
}

// With multiLine set, "a\r\nb" becomes "a<br>b"; with 0 it becomes "ab", with no blank put in
// between.
void Preprocess(std::string& text, const EntityTable& entities, int multiLine) {
    entities.ReplaceAll(text);
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\r':
                break;
            case '\n':
                if (multiLine) result += "<br>";
                break;
            case '\t':
                if (multiLine) result += "<t>";
                break;
            default:
                result += c;
        }
    }
    text.swap(result);
}

}  // namespace richtext
