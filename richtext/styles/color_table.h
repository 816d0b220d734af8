#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace richtext {

// Colour names of the markup and style languages, compared byte by byte and
// case-sensitively: the named colours of the web's keyword table and the system
// colours as they were when the table was built.
class ColorTable {
public:
    using Map = std::map<std::string, COLORREF, std::less<>>;

    // Fills the 140 named colours, then reads the 28 system colours once.
    ColorTable();

    // Inserts a name or replaces the value of an existing one.
    void AddColour(std::string_view name, COLORREF value);

    // The value of name exactly as written; false when it is not in the table.
    bool Find(std::string_view name, COLORREF& value) const;

    const Map& Entries() const { return colours_; }

private:
    Map colours_;
};

// What colour lookups need of their renderer: its table and its disabled look.
struct ColourLook {
    const ColorTable& table;
    int enabled;  // 0: every lookup answers disabledColor
    COLORREF disabledColor;
};

// The colour a renderer uses while disabled until told otherwise.
COLORREF DefaultDisabledColor();

// Disabled: the disabled colour, whatever the name. Enabled: the table's value
// of name, or fallback when the table does not know it.
COLORREF LookupColour(const ColourLook& look, std::string_view name, COLORREF fallback);

// A colour value as the markup and style rules write it: "#rrggbb", a number
// (decimal, octal with a leading 0, hexadecimal with 0x, used as 0x00BBGGRR), or
// a name (through LookupColour). Empty values and "#" values of any length but 7
// give fallback. Callers that must show the disabled look ask LookupColour("", 0)
// instead of parsing.
COLORREF ParseColour(const ColourLook& look, std::string_view value, COLORREF fallback);

}  // namespace richtext
