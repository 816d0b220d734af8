/*
 * Hands back a kept font by exact LOGFONT match, builds one on a miss, and drops the least
 * recently used once the cache is full.
 */
#include "richtext/renderer/font_cache.h"

#include <cstring>

namespace richtext {

namespace {

// Bytes after the face name's terminator count too, so callers must fill a zeroed LOGFONTA.
bool SameFont(const LOGFONTA& a, const LOGFONTA& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// The reference holds only until the next call, which may move or erase elements.
FontCache::Font& FontCache::Get(const LOGFONTA& logFont, HGDIOBJ selected) {
    ++clock_;
    for (Font& font : fonts_) {
        if (!SameFont(font.logFont, logFont)) continue;
        font.lastUse = clock_;
        return font;
    }
    if (fonts_.size() >= kKeptFonts) {
        std::size_t oldest = fonts_.size();
        for (std::size_t i = 0; i < fonts_.size(); ++i) {
            if (fonts_[i].handle.Get() == selected && selected != nullptr) continue;
            if (oldest == fonts_.size() || fonts_[i].lastUse < fonts_[oldest].lastUse) oldest = i;
        }
        if (oldest < fonts_.size()) fonts_.erase(fonts_.begin() + static_cast<long>(oldest));
    }
    Font font;
    font.logFont = logFont;
    font.handle.Reset(CreateFontIndirectA(&logFont));
    font.lastUse = clock_;
    fonts_.push_back(std::move(font));
    return fonts_.back();
}

}  // namespace richtext
