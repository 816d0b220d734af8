// Colour values and names: the three written forms, the name table against the
// web's keyword list, and the disabled look.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "richtext/styles/color_table.h"

using namespace richtext;

namespace {

// Checks the colour table and the routines that turn written text into a COLORREF. The lists below
// are the expected side: CSS values go through FromCss, system names through GetSysColor. The
// ColorTable tests compare them with what Find and Entries answer, before and after AddColour; the
// Colours tests wrap a table in a ColourLook and run ParseColour and LookupColour on it, enabled
// or disabled. kFallback equals no keyword value listed here, so an output left untouched, or a
// fallback answer, can be told from a keyword's colour.
constexpr COLORREF kFallback = 0x00ABCDEF;

// The CSS Color Module Level 3 keywords as that module writes them (#rrggbb),
// with the two deviations of this renderer: darkseagreen ends in 8b, and of the
// grey spellings only lightgrey is kept.
const std::vector<std::pair<const char*, const char*>> kCssKeywords = {
    {"aliceblue", "#f0f8ff"},
    {"antiquewhite", "#faebd7"},
    {"aqua", "#00ffff"},
    {"aquamarine", "#7fffd4"},
    {"azure", "#f0ffff"},
    {"beige", "#f5f5dc"},
    {"bisque", "#ffe4c4"},
    {"black", "#000000"},
    {"blanchedalmond", "#ffebcd"},
    {"blue", "#0000ff"},
    {"blueviolet", "#8a2be2"},
    {"brown", "#a52a2a"},
    {"burlywood", "#deb887"},
    {"cadetblue", "#5f9ea0"},
    {"chartreuse", "#7fff00"},
    {"chocolate", "#d2691e"},
    {"coral", "#ff7f50"},
    {"cornflowerblue", "#6495ed"},
    {"cornsilk", "#fff8dc"},
    {"crimson", "#dc143c"},
    {"cyan", "#00ffff"},
    {"darkblue", "#00008b"},
    {"darkcyan", "#008b8b"},
    {"darkgoldenrod", "#b8860b"},
    {"darkgray", "#a9a9a9"},
    {"darkgreen", "#006400"},
    {"darkkhaki", "#bdb76b"},
    {"darkmagenta", "#8b008b"},
    {"darkolivegreen", "#556b2f"},
    {"darkorange", "#ff8c00"},
    {"darkorchid", "#9932cc"},
    {"darkred", "#8b0000"},
    {"darksalmon", "#e9967a"},
    {"darkseagreen", "#8fbc8b"},
    {"darkslateblue", "#483d8b"},
    {"darkslategray", "#2f4f4f"},
    {"darkturquoise", "#00ced1"},
    {"darkviolet", "#9400d3"},
    {"deeppink", "#ff1493"},
    {"deepskyblue", "#00bfff"},
    {"dimgray", "#696969"},
    {"dodgerblue", "#1e90ff"},
    {"firebrick", "#b22222"},
    {"floralwhite", "#fffaf0"},
    {"forestgreen", "#228b22"},
    {"fuchsia", "#ff00ff"},
    {"gainsboro", "#dcdcdc"},
    {"ghostwhite", "#f8f8ff"},
    {"gold", "#ffd700"},
    {"goldenrod", "#daa520"},
    {"gray", "#808080"},
    {"green", "#008000"},
    {"greenyellow", "#adff2f"},
    {"honeydew", "#f0fff0"},
    {"hotpink", "#ff69b4"},
    {"indianred", "#cd5c5c"},
    {"indigo", "#4b0082"},
    {"ivory", "#fffff0"},
    {"khaki", "#f0e68c"},
    {"lavender", "#e6e6fa"},
    {"lavenderblush", "#fff0f5"},
    {"lawngreen", "#7cfc00"},
    {"lemonchiffon", "#fffacd"},
    {"lightblue", "#add8e6"},
    {"lightcoral", "#f08080"},
    {"lightcyan", "#e0ffff"},
    {"lightgoldenrodyellow", "#fafad2"},
    {"lightgreen", "#90ee90"},
    {"lightgrey", "#d3d3d3"},
    {"lightpink", "#ffb6c1"},
    {"lightsalmon", "#ffa07a"},
    {"lightseagreen", "#20b2aa"},
    {"lightskyblue", "#87cefa"},
    {"lightslategray", "#778899"},
    {"lightsteelblue", "#b0c4de"},
    {"lightyellow", "#ffffe0"},
    {"lime", "#00ff00"},
    {"limegreen", "#32cd32"},
    {"linen", "#faf0e6"},
    {"magenta", "#ff00ff"},
    {"maroon", "#800000"},
    {"mediumaquamarine", "#66cdaa"},
    {"mediumblue", "#0000cd"},
    {"mediumorchid", "#ba55d3"},
    {"mediumpurple", "#9370db"},
    {"mediumseagreen", "#3cb371"},
    {"mediumslateblue", "#7b68ee"},
    {"mediumspringgreen", "#00fa9a"},
    {"mediumturquoise", "#48d1cc"},
    {"mediumvioletred", "#c71585"},
    {"midnightblue", "#191970"},
    {"mintcream", "#f5fffa"},
    {"mistyrose", "#ffe4e1"},
    {"moccasin", "#ffe4b5"},
    {"navajowhite", "#ffdead"},
    {"navy", "#000080"},
    {"oldlace", "#fdf5e6"},
    {"olive", "#808000"},
    {"olivedrab", "#6b8e23"},
    {"orange", "#ffa500"},
    {"orangered", "#ff4500"},
    {"orchid", "#da70d6"},
    {"palegoldenrod", "#eee8aa"},
    {"palegreen", "#98fb98"},
    {"paleturquoise", "#afeeee"},
    {"palevioletred", "#db7093"},
    {"papayawhip", "#ffefd5"},
    {"peachpuff", "#ffdab9"},
    {"peru", "#cd853f"},
    {"pink", "#ffc0cb"},
    {"plum", "#dda0dd"},
    {"powderblue", "#b0e0e6"},
    {"purple", "#800080"},
    {"red", "#ff0000"},
    {"rosybrown", "#bc8f8f"},
    {"royalblue", "#4169e1"},
    {"saddlebrown", "#8b4513"},
    {"salmon", "#fa8072"},
    {"sandybrown", "#f4a460"},
    {"seagreen", "#2e8b57"},
    {"seashell", "#fff5ee"},
    {"sienna", "#a0522d"},
    {"silver", "#c0c0c0"},
    {"skyblue", "#87ceeb"},
    {"slateblue", "#6a5acd"},
    {"slategray", "#708090"},
    {"snow", "#fffafa"},
    {"springgreen", "#00ff7f"},
    {"steelblue", "#4682b4"},
    {"tan", "#d2b48c"},
    {"teal", "#008080"},
    {"thistle", "#d8bfd8"},
    {"tomato", "#ff6347"},
    {"turquoise", "#40e0d0"},
    {"violet", "#ee82ee"},
    {"wheat", "#f5deb3"},
    {"white", "#ffffff"},
    {"whitesmoke", "#f5f5f5"},
    {"yellow", "#ffff00"},
    {"yellowgreen", "#9acd32"},
};

// The numbers are GetSysColor indices. Names may share one, as buttonface and threedface share 15,
// but no name may appear twice or also stand in kCssKeywords: the count of 168 checked below
// depends on that.
const std::vector<std::pair<const char*, int>> kSystemColourNames = {
    {"activeborder", 10},   {"activecaption", 2},    {"appworkspace", 12},
    {"background", 1},      {"buttonface", 15},      {"buttonhighlight", 20},
    {"buttonshadow", 16},   {"buttontext", 18},      {"captiontext", 9},
    {"graytext", 17},       {"highlight", 13},       {"highlighttext", 14},
    {"inactiveborder", 11}, {"inactivecaption", 3},  {"inactivecaptiontext", 19},
    {"infobackground", 24}, {"infotext", 23},        {"menu", 4},
    {"menutext", 7},        {"scrollbar", 0},        {"threeddarkshadow", 21},
    {"threedface", 15},     {"threedhighlight", 20}, {"threedlightshadow", 22},
    {"threedshadow", 16},   {"window", 5},           {"windowframe", 6},
    {"windowtext", 8},
};

// #rrggbb as a COLORREF, read here without the program's own number reader.
COLORREF FromCss(const char* hex) {
    // CSS writes red first while a COLORREF keeps red in its low byte, so the order turns round:
    // "#fbedbb" gives r 0xFB, g 0xED, b 0xBB, which RGB packs as 0x00BBEDFB. The zeros cover parts
    // that sscanf does not reach.
    unsigned r = 0, g = 0, b = 0;
    // %2x takes at most two hex digits, which splits the six without separators. A malformed entry
    // is reported with its text, and the test goes on.
    EXPECT_EQ(std::sscanf(hex, "#%2x%2x%2x", &r, &g, &b), 3) << hex;
    return RGB(r, g, b);
}

}  // namespace

TEST(ColorTable, NamedColoursHoldTheWebKeywordValues) {
    // The loop below can only check names that are listed, so the count catches an entry lost from
    // the list itself.
    ASSERT_EQ(kCssKeywords.size(), 140u);
    const ColorTable table;
    for (const auto& [name, hex] : kCssKeywords) {
        // Set afresh for each name, so that a Find that answers true without writing a value fails
        // here instead of passing on the colour of the name before.
        COLORREF value = kFallback;
        ASSERT_TRUE(table.Find(name, value)) << name;
        EXPECT_EQ(value, FromCss(hex)) << name;
    }
    // The literal is written out by hand in COLORREF order, so this check does not lean on
    // FromCss: #8fbc8b becomes 0x008BBC8F.
    COLORREF darkSeaGreen = 0;
    ASSERT_TRUE(table.Find("darkseagreen", darkSeaGreen));
    EXPECT_EQ(darkSeaGreen, 0x008BBC8Fu);
}

TEST(ColorTable, HoldsExactlyTheNamedAndTheSystemColours) {
    std::set<std::string> expected;
    for (const auto& entry : kCssKeywords) expected.insert(entry.first);
    for (const auto& entry : kSystemColourNames) expected.insert(entry.first);
    // 140 keywords and 28 system names. The set drops repeats, so the full sum also proves that
    // the two lists are disjoint and hold no duplicates.
    ASSERT_EQ(expected.size(), 168u);
    const ColorTable table;
    std::set<std::string> actual;
    for (const auto& entry : table.Entries()) actual.insert(entry.first);
    // Comparing whole sets finds a name missing from the table as well as one too many, which
    // looking up the expected names could not show.
    EXPECT_EQ(actual, expected);
}

TEST(ColorTable, GreySpellingsOtherThanLightgreyAreAbsent) {
    const ColorTable table;
    for (const char* name : {"lightgray", "grey", "darkgrey", "darkslategrey", "dimgrey",
                             "lightslategrey", "slategrey"}) {
        COLORREF value = kFallback;
        EXPECT_FALSE(table.Find(name, value)) << name;
        // A failed Find must leave the caller's value alone, not just answer false.
        EXPECT_EQ(value, kFallback) << name;
    }
}

TEST(ColorTable, SystemColoursHoldTheirGetSysColorValues) {
    const ColorTable table;
    for (const auto& [name, index] : kSystemColourNames) {
        COLORREF value = kFallback;
        ASSERT_TRUE(table.Find(name, value)) << name;
        // System colours differ with the user's scheme, so the expected value is asked of Windows
        // during the run and cannot be a literal.
        EXPECT_EQ(value, GetSysColor(index)) << name;
    }
}

TEST(ColorTable, AddColourInsertsOrReplaces) {
    ColorTable table;
    // One name that the table already holds and one new name made of bytes above 0x7F, so both
    // paths of AddColour run.
    table.AddColour("red", 0x00112233);
    table.AddColour("\xBB\xA1\xB0\xA3", 0x00445566);
    COLORREF red = 0, korean = 0;
    ASSERT_TRUE(table.Find("red", red));
    ASSERT_TRUE(table.Find("\xBB\xA1\xB0\xA3", korean));
    EXPECT_EQ(red, 0x00112233u);
    EXPECT_EQ(korean, 0x00445566u);
    // 168 entries at the start: "red" is replaced and adds none, the new name adds one, which
    // makes 169.
    EXPECT_EQ(table.Entries().size(), 169u);
}

TEST(Colours, ParseColourReadsTheThreeForms) {
    const ColorTable table;
    // The 1 switches the look to enabled, where names are answered from the table. The last value
    // is the colour given out when that flag is 0, and no case below may produce it.
    const ColourLook look{table, 1, 0x00777777};
    struct Case {
        std::string value;
        COLORREF expected;
    };
    // A "#" form needs exactly six characters after the sign, and its pairs are swapped into
    // COLORREF order: "#123456" gives 0x00563412. A "0x" form is taken as a COLORREF as it stands,
    // so "0xff0000" is blue. Other numbers follow C: "010" is octal 8, and "08" stops before the 8
    // and gives 0. Reading ends at the first unfit digit, and anything above 32 bits is held at
    // 0xFFFFFFFF. What starts with neither "#" nor a digit is looked up as an exact name, so "-1"
    // falls back.
    const std::vector<Case> cases = {
        {"#ff0000", 0x000000FF},
        {"#FF0000", 0x000000FF},
        {"#0000ff", 0x00FF0000},
        {"#fbedbb", 0x00BBEDFB},
        {"#123456", 0x00563412},
        {"#f00", kFallback},
        {"#", kFallback},
        {"#ff00001", kFallback},
        // Reassembled as 0x56g412: the digits before the g count.
        {"#12g456", 0x00000056},
        {"#zz0000", 0x00000000},
        {"0x0000ff", 0x000000FF},
        {"0X0000FF", 0x000000FF},
        {"0xff0000", 0x00FF0000},
        {"255", 0x000000FF},
        {"010", 8},
        {"08", 0},
        {"0", 0},
        {"0x", 0},
        {"12abc", 12},
        {"0x1g", 1},
        {"4294967295", 0xFFFFFFFF},
        {"4294967296", 0xFFFFFFFF},
        {"99999999999999999999", 0xFFFFFFFF},
        {"0x1FFFFFFFF", 0xFFFFFFFF},
        {"077777777777", 0xFFFFFFFF},
        {"red", 0x000000FF},
        {"Red", kFallback},
        {"RED", kFallback},
        {" red", kFallback},
        {"red ", kFallback},
        {"lightgray", kFallback},
        {"lightgrey", 0x00D3D3D3},
        {"aqua", 0x00FFFF00},
        {"brown", 0x002A2AA5},
        {"gold", 0x0000D7FF},
        {"orange", 0x0000A5FF},
        {"navy", 0x00800000},
        {"", kFallback},
        {"\xBB\xA1\xB0\xA3", kFallback},
        {"-1", kFallback},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseColour(look, c.value, kFallback), c.expected) << "\"" << c.value << "\"";
    }
    // Kept out of the list of literals because its value depends on the machine's colour scheme.
    EXPECT_EQ(ParseColour(look, "buttonface", kFallback), GetSysColor(COLOR_BTNFACE));
}

TEST(Colours, LookupColourIsExactAndCaseSensitive) {
    const ColorTable table;
    const ColourLook look{table, 1, 0x00777777};
    EXPECT_EQ(LookupColour(look, "red", kFallback), 0x000000FFu);
    EXPECT_EQ(LookupColour(look, "Red", kFallback), kFallback);
    // Only names are looked up here. The "#" form that ParseColour reads as red is an unknown name
    // to LookupColour.
    EXPECT_EQ(LookupColour(look, "#ff0000", kFallback), kFallback);
    EXPECT_EQ(LookupColour(look, "", kFallback), kFallback);
}

TEST(Colours, DisabledLookAnswersTheDisabledColourForEveryName) {
    const ColorTable table;
    // The 0 makes the look disabled. The table is still passed, but its colours must not show in
    // the answers.
    const ColourLook look{table, 0, 0x00777777};
    for (const char* name : {"red", "", "nonsense", "buttonface", "Red"}) {
        EXPECT_EQ(LookupColour(look, name, kFallback), 0x00777777u) << name;
        // An empty value is the exception: ParseColour answers the fallback for it even when
        // disabled, while LookupColour gives the disabled colour. The test on name[0] picks out
        // that one case.
        EXPECT_EQ(ParseColour(look, name, kFallback), name[0] ? 0x00777777u : kFallback) << name;
    }
}

TEST(Colours, DefaultDisabledColourIsTheButtonShadow) {
    // This is the same system colour that the table lists as buttonshadow, index 16.
    EXPECT_EQ(DefaultDisabledColor(), GetSysColor(COLOR_BTNSHADOW));
}
