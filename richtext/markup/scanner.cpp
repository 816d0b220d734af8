/*
 * Splits markup into text runs, tags and attributes by moving a byte position through the text.
 * The scanning helpers leave pos on the byte that stopped them or at the end, and the readers
 * built on them move it past what they used, so callers can loop until the text is used up.
 * NextTextRun yields text and the tag behind it, SplitTagName parts the tag's name from its
 * attributes, and NextAttribute walks those.
 */
#include "richtext/markup/scanner.h"

namespace richtext {

namespace {

constexpr std::string_view::size_type kNone = std::string_view::npos;

// Tested for the first byte of a name only; the rest of an attribute name runs to a blank or an
// equals sign.
bool IsTokenStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.';
}

bool InSet(std::string_view set, char c) { return set.find(c) != kNone; }

// Positions handed in may lie past the end; every routine starts from here.
std::size_t Clamp(std::string_view text, std::size_t pos) {
    return pos < text.size() ? pos : text.size();
}

// The text from begin up to end, both clamped to the text.
std::string Slice(std::string_view text, std::size_t begin, std::size_t end) {
    begin = Clamp(text, begin);
    end = Clamp(text, end);
    if (end <= begin) return {};
    return std::string(text.substr(begin, end - begin));
}

}  // namespace

char CharAt(std::string_view text, std::size_t pos) { return pos < text.size() ? text[pos] : '\0'; }

bool SkipToToken(std::string_view text, std::size_t& pos) {
    for (pos = Clamp(text, pos); pos < text.size(); ++pos) {
        if (IsTokenStart(text[pos])) return true;
    }
    return false;
}

char ScanTo(std::string_view text, std::size_t& pos, std::string_view set) {
    for (pos = Clamp(text, pos); pos < text.size(); ++pos) {
        if (InSet(set, text[pos])) return text[pos];
    }
    return '\0';
}

// A zero byte in the text also comes back as '\0'; pos tells the cases apart, being text.size()
// only at the end.
char SkipChars(std::string_view text, std::size_t& pos, std::string_view set) {
    for (pos = Clamp(text, pos); pos < text.size(); ++pos) {
        if (!InSet(set, text[pos])) return text[pos];
    }
    return '\0';
}

// Blanks are consumed even when the expected character is missing, so pos may have moved on a
// false result.
bool ExpectChar(std::string_view text, std::size_t& pos, char expected) {
    SkipChars(text, pos, " ");
    if (pos < text.size() && text[pos] == expected) {
        ++pos;
        return true;
    }
    return false;
}

// With separator '=' and terminator ';', both "= a b;" and "= \"a b\";" give "a b" and leave pos
// on the semicolon. Terminators ahead of the value are skipped, and an unquoted value keeps its
// trailing blanks.
std::string ReadValue(std::string_view text, std::size_t& pos, char separator,
                      std::string_view terminators) {
    if (!ExpectChar(text, pos, separator)) return {};
    std::string skipped(terminators);
    skipped += ' ';
    const char first = SkipChars(text, pos, skipped);
    if (pos >= text.size()) return {};
    if (first == '"') {
        const std::size_t close = text.find('"', pos + 1);
        // A quote that is never closed uses up the rest of the text and gives no value.
        if (close == kNone) {
            pos = text.size();
            return {};
        }
        std::string value = Slice(text, pos + 1, close);
        pos = close + 1;
        return value;
    }
    const std::size_t start = pos;
    ScanTo(text, pos, terminators);
    return Slice(text, start, pos);
}

// Expects pos on the opening bracket: "<b>x" read from 0 gives "b" and leaves pos at 3.
std::string ReadTag(std::string_view text, std::size_t& pos) {
    pos = Clamp(text, pos);
    if (pos >= text.size()) return {};
    const std::size_t open = pos;
    const std::size_t close = text.find('>', open);
    // Moving past the bracket before the failure return keeps callers from meeting it again for
    // ever; what follows an unclosed or empty tag is then read as text.
    pos = open + 1;
    if (close == kNone || close == open + 1) return {};
    pos = close + 1;
    return Slice(text, open + 1, close);
}

// "Hi<b>x" gives text "Hi" and tag "b". A doubled sign ends the run as well: "a<<b" gives "a<"
// without a tag, and the next call goes on at "b".
TextRun NextTextRun(std::string_view text, std::size_t& pos) {
    TextRun result;
    pos = Clamp(text, pos);
    if (pos >= text.size()) return result;
    std::size_t lt = text.find('<', pos);
    if (lt == kNone) lt = text.size();
    result.text = Slice(text, pos, lt);
    pos = lt;
    if (lt < text.size()) {
        // A less-than sign as the very last byte also takes the literal branch.
        if (lt + 1 < text.size() && text[lt + 1] != '<') {
            result.tag = ReadTag(text, pos);
        } else {
            result.text += '<';
            pos = Clamp(text, lt + 2);
        }
    }
    return result;
}

// "bmp idres=5" leaves "bmp" and returns "idres=5"; "f=3" leaves "f" and returns "=3", with the
// equals sign kept.
std::string SplitTagName(std::string& tag) {
    const std::size_t cut = tag.find_first_of(" =");
    if (cut == std::string::npos) return {};
    std::size_t rest = cut;
    while (rest < tag.size() && tag[rest] == ' ') ++rest;
    // Copied before the resize below cuts these bytes off.
    std::string attributes = tag.substr(rest);
    tag.resize(cut);
    return attributes;
}

Attribute NextAttribute(std::string_view attributes, std::size_t& pos) {
    Attribute result;
    if (!SkipToToken(attributes, pos)) return result;
    const std::size_t start = pos;
    ScanTo(attributes, pos, " =");
    result.name = Slice(attributes, start, pos);
    // A name without an equals sign has an empty value, and pos already stands at the next name.
    if (SkipChars(attributes, pos, " ") != '=') return result;
    const char first = SkipChars(attributes, pos, " =");
    char terminator = ' ';
    // The value ends at the same kind of quote that opened it, so the other kind and blanks may
    // stand inside.
    if (first == '\'' || first == '"') {
        terminator = first;
        ++pos;
    }
    const std::size_t begin = Clamp(attributes, pos);
    std::size_t end = attributes.find(terminator, begin);
    // Without its terminator the value runs to the end; unlike in ReadValue, an unclosed quote
    // still gives its text.
    if (end == kNone) end = attributes.size();
    result.value = Slice(attributes, begin, end);
    pos = Clamp(attributes, end + 1);
    return result;
}

// The name is matched as a case-sensitive prefix: "b" also finds "<br>". On success pos stands on
// the bracket, else at the end of the text.
bool FindTag(std::string_view text, std::size_t& pos, std::string_view name) {
    std::size_t from = Clamp(text, pos);
    while (from < text.size()) {
        const std::size_t at = text.find('<', from);
        if (at == kNone) break;
        if (text.substr(at + 1).starts_with(name)) {
            // The sign before it makes this the second half of an escaped less-than sign, so what
            // follows is text and no tag.
            if (at > 0 && text[at - 1] == '<') {
                from = at + 2;
                continue;
            }
            pos = at;
            return true;
        }
        from = at + 1;
    }
    pos = text.size();
    return false;
}

}  // namespace richtext
