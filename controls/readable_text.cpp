#include "controls/readable_text.h"

#include "richtext/markup/entity_table.h"
#include "richtext/markup/scanner.h"

namespace controls {

namespace {

// A tag that starts another line, cell or tab stop; the others (fonts, bold,
// links) may sit inside a word.
bool PartsWords(std::string tag) {
    richtext::SplitTagName(tag);
    if (!tag.empty() && tag.front() == '/') tag.erase(0, 1);
    for (char& c : tag) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const char* name : {"br", "p", "t", "li", "tr", "td", "th", "hr", "div", "table"}) {
        if (tag == name) return true;
    }
    return false;
}

}  // namespace

std::string ReadableText(std::string_view markup) {
    static const richtext::EntityTable entities;
    std::string text(markup);
    // Line feeds and tabs become tags as for painting.
    richtext::Preprocess(text, entities, 1);
    std::string joined;
    std::size_t pos = 0;
    while (pos < text.size()) {
        richtext::TextRun run = richtext::NextTextRun(text, pos);
        joined += run.text;
        if (PartsWords(run.tag)) joined += ' ';
    }
    std::string readable;
    for (char c : joined) {
        bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (!blank) {
            readable += c;
        } else if (!readable.empty() && readable.back() != ' ') {
            readable += ' ';
        }
    }
    if (!readable.empty() && readable.back() == ' ') readable.pop_back();
    return readable;
}

}  // namespace controls
