#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

#include "win/unique_handle.h"

namespace richtext {

// The fonts a renderer has built, with their metrics, kept for its lifetime:
// a header's few styles are built once instead of at every scoped tag of every
// pass. They are found by the whole LOGFONT they were built from, so a font of
// another size (after a change of scale too) is never taken for one built
// before. At most kKeptFonts live at once; the one used longest ago goes first.
class FontCache {
public:
    static constexpr std::size_t kKeptFonts = 8;

    struct Font {
        LOGFONTA logFont{};
        win::UniqueGdiObject handle;  // null when the system could not build it
        TEXTMETRICA metrics{};
        bool measured = false;  // the metrics are read once, with the font selected
        unsigned lastUse = 0;
    };

    // The kept font built from logFont, built now when there is none. A font
    // that has to go to make room is never the one selected (still in use).
    Font& Get(const LOGFONTA& logFont, HGDIOBJ selected);
    std::size_t Size() const { return fonts_.size(); }

private:
    std::vector<Font> fonts_;
    unsigned clock_ = 0;
};

}  // namespace richtext
