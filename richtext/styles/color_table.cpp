/*
 * Answers which COLORREF a colour text stands for. The constructor fills one map from two constant
 * lists, the web names with fixed values and the system names with whatever Windows reports at
 * that moment. ParseColour tells the notations apart by their first character and converts
 * "#rrggbb" and numbers itself, while names go on to LookupColour. The disabled look is decided in
 * LookupColour alone, so "#" values and numbers come out of ParseColour unchanged even when the
 * renderer is disabled.
 */
#include "richtext/styles/color_table.h"

#include <array>

#include "richtext/markup/number_text.h"

namespace richtext {

namespace {

// The names point to string literals, which live as long as the program, so the list needs no
// copies. AddColour makes the map's own copy of each name.
struct NamedColour {
    const char* name;
    COLORREF value;
};

// The web's colour keywords. Of the grey spellings only "lightgrey" is known, and
// "darkseagreen" keeps the blue of 0x8B that this renderer has always drawn it with.
constexpr std::array<NamedColour, 140> kNamedColours = {{
    {"aliceblue", RGB(240, 248, 255)},
    {"antiquewhite", RGB(250, 235, 215)},
    {"aqua", RGB(0, 255, 255)},
    {"aquamarine", RGB(127, 255, 212)},
    {"azure", RGB(240, 255, 255)},
    {"beige", RGB(245, 245, 220)},
    {"bisque", RGB(255, 228, 196)},
    {"black", RGB(0, 0, 0)},
    {"blanchedalmond", RGB(255, 235, 205)},
    {"blue", RGB(0, 0, 255)},
    {"blueviolet", RGB(138, 43, 226)},
    {"brown", RGB(165, 42, 42)},
    {"burlywood", RGB(222, 184, 135)},
    {"cadetblue", RGB(95, 158, 160)},
    {"chartreuse", RGB(127, 255, 0)},
    {"chocolate", RGB(210, 105, 30)},
    {"coral", RGB(255, 127, 80)},
    {"cornflowerblue", RGB(100, 149, 237)},
    {"cornsilk", RGB(255, 248, 220)},
    {"crimson", RGB(220, 20, 60)},
    {"cyan", RGB(0, 255, 255)},
    {"darkblue", RGB(0, 0, 139)},
    {"darkcyan", RGB(0, 139, 139)},
    {"darkgoldenrod", RGB(184, 134, 11)},
    {"darkgray", RGB(169, 169, 169)},
    {"darkgreen", RGB(0, 100, 0)},
    {"darkkhaki", RGB(189, 183, 107)},
    {"darkmagenta", RGB(139, 0, 139)},
    {"darkolivegreen", RGB(85, 107, 47)},
    {"darkorange", RGB(255, 140, 0)},
    {"darkorchid", RGB(153, 50, 204)},
    {"darkred", RGB(139, 0, 0)},
    {"darksalmon", RGB(233, 150, 122)},
    {"darkseagreen", RGB(143, 188, 139)},
    {"darkslateblue", RGB(72, 61, 139)},
    {"darkslategray", RGB(47, 79, 79)},
    {"darkturquoise", RGB(0, 206, 209)},
    {"darkviolet", RGB(148, 0, 211)},
    {"deeppink", RGB(255, 20, 147)},
    {"deepskyblue", RGB(0, 191, 255)},
    {"dimgray", RGB(105, 105, 105)},
    {"dodgerblue", RGB(30, 144, 255)},
    {"firebrick", RGB(178, 34, 34)},
    {"floralwhite", RGB(255, 250, 240)},
    {"forestgreen", RGB(34, 139, 34)},
    {"fuchsia", RGB(255, 0, 255)},
    {"gainsboro", RGB(220, 220, 220)},
    {"ghostwhite", RGB(248, 248, 255)},
    {"gold", RGB(255, 215, 0)},
    {"goldenrod", RGB(218, 165, 32)},
    {"gray", RGB(128, 128, 128)},
    {"green", RGB(0, 128, 0)},
    {"greenyellow", RGB(173, 255, 47)},
    {"honeydew", RGB(240, 255, 240)},
    {"hotpink", RGB(255, 105, 180)},
    {"indianred", RGB(205, 92, 92)},
    {"indigo", RGB(75, 0, 130)},
    {"ivory", RGB(255, 255, 240)},
    {"khaki", RGB(240, 230, 140)},
    {"lavender", RGB(230, 230, 250)},
    {"lavenderblush", RGB(255, 240, 245)},
    {"lawngreen", RGB(124, 252, 0)},
    {"lemonchiffon", RGB(255, 250, 205)},
    {"lightblue", RGB(173, 216, 230)},
    {"lightcoral", RGB(240, 128, 128)},
    {"lightcyan", RGB(224, 255, 255)},
    {"lightgoldenrodyellow", RGB(250, 250, 210)},
    {"lightgreen", RGB(144, 238, 144)},
    {"lightgrey", RGB(211, 211, 211)},
    {"lightpink", RGB(255, 182, 193)},
    {"lightsalmon", RGB(255, 160, 122)},
    {"lightseagreen", RGB(32, 178, 170)},
    {"lightskyblue", RGB(135, 206, 250)},
    {"lightslategray", RGB(119, 136, 153)},
    {"lightsteelblue", RGB(176, 196, 222)},
    {"lightyellow", RGB(255, 255, 224)},
    {"lime", RGB(0, 255, 0)},
    {"limegreen", RGB(50, 205, 50)},
    {"linen", RGB(250, 240, 230)},
    {"magenta", RGB(255, 0, 255)},
    {"maroon", RGB(128, 0, 0)},
    {"mediumaquamarine", RGB(102, 205, 170)},
    {"mediumblue", RGB(0, 0, 205)},
    {"mediumorchid", RGB(186, 85, 211)},
    {"mediumpurple", RGB(147, 112, 219)},
    {"mediumseagreen", RGB(60, 179, 113)},
    {"mediumslateblue", RGB(123, 104, 238)},
    {"mediumspringgreen", RGB(0, 250, 154)},
    {"mediumturquoise", RGB(72, 209, 204)},
    {"mediumvioletred", RGB(199, 21, 133)},
    {"midnightblue", RGB(25, 25, 112)},
    {"mintcream", RGB(245, 255, 250)},
    {"mistyrose", RGB(255, 228, 225)},
    {"moccasin", RGB(255, 228, 181)},
    {"navajowhite", RGB(255, 222, 173)},
    {"navy", RGB(0, 0, 128)},
    {"oldlace", RGB(253, 245, 230)},
    {"olive", RGB(128, 128, 0)},
    {"olivedrab", RGB(107, 142, 35)},
    {"orange", RGB(255, 165, 0)},
    {"orangered", RGB(255, 69, 0)},
    {"orchid", RGB(218, 112, 214)},
    {"palegoldenrod", RGB(238, 232, 170)},
    {"palegreen", RGB(152, 251, 152)},
    {"paleturquoise", RGB(175, 238, 238)},
    {"palevioletred", RGB(219, 112, 147)},
    {"papayawhip", RGB(255, 239, 213)},
    {"peachpuff", RGB(255, 218, 185)},
    {"peru", RGB(205, 133, 63)},
    {"pink", RGB(255, 192, 203)},
    {"plum", RGB(221, 160, 221)},
    {"powderblue", RGB(176, 224, 230)},
    {"purple", RGB(128, 0, 128)},
    {"red", RGB(255, 0, 0)},
    {"rosybrown", RGB(188, 143, 143)},
    {"royalblue", RGB(65, 105, 225)},
    {"saddlebrown", RGB(139, 69, 19)},
    {"salmon", RGB(250, 128, 114)},
    {"sandybrown", RGB(244, 164, 96)},
    {"seagreen", RGB(46, 139, 87)},
    {"seashell", RGB(255, 245, 238)},
    {"sienna", RGB(160, 82, 45)},
    {"silver", RGB(192, 192, 192)},
    {"skyblue", RGB(135, 206, 235)},
    {"slateblue", RGB(106, 90, 205)},
    {"slategray", RGB(112, 128, 144)},
    {"snow", RGB(255, 250, 250)},
    {"springgreen", RGB(0, 255, 127)},
    {"steelblue", RGB(70, 130, 180)},
    {"tan", RGB(210, 180, 140)},
    {"teal", RGB(0, 128, 128)},
    {"thistle", RGB(216, 191, 216)},
    {"tomato", RGB(255, 99, 71)},
    {"turquoise", RGB(64, 224, 208)},
    {"violet", RGB(238, 130, 238)},
    {"wheat", RGB(245, 222, 179)},
    {"white", RGB(255, 255, 255)},
    {"whitesmoke", RGB(245, 245, 245)},
    {"yellow", RGB(255, 255, 0)},
    {"yellowgreen", RGB(154, 205, 50)},
}};

// Holds the system index and not a colour, because GetSysColor can be asked only at run time while
// this list is a compile-time constant.
struct SystemColour {
    const char* name;
    int index;
};

// The array size must be changed together with the entries, here and in the list above. A size
// that is too large compiles, but leaves entries with a null name, from which the constructor
// would then try to make a string_view.
constexpr std::array<SystemColour, 28> kSystemColours = {{
    {"activeborder", COLOR_ACTIVEBORDER},
    {"activecaption", COLOR_ACTIVECAPTION},
    {"appworkspace", COLOR_APPWORKSPACE},
    {"background", COLOR_BACKGROUND},
    {"buttonface", COLOR_BTNFACE},
    {"buttonhighlight", COLOR_BTNHIGHLIGHT},
    {"buttonshadow", COLOR_BTNSHADOW},
    {"buttontext", COLOR_BTNTEXT},
    {"captiontext", COLOR_CAPTIONTEXT},
    {"graytext", COLOR_GRAYTEXT},
    {"highlight", COLOR_HIGHLIGHT},
    {"highlighttext", COLOR_HIGHLIGHTTEXT},
    {"inactiveborder", COLOR_INACTIVEBORDER},
    {"inactivecaption", COLOR_INACTIVECAPTION},
    {"inactivecaptiontext", COLOR_INACTIVECAPTIONTEXT},
    {"infobackground", COLOR_INFOBK},
    {"infotext", COLOR_INFOTEXT},
    {"menu", COLOR_MENU},
    {"menutext", COLOR_MENUTEXT},
    {"scrollbar", COLOR_SCROLLBAR},
    {"threeddarkshadow", COLOR_3DDKSHADOW},
    {"threedface", COLOR_3DFACE},
    {"threedhighlight", COLOR_3DHIGHLIGHT},
    {"threedlightshadow", COLOR_3DLIGHT},
    {"threedshadow", COLOR_3DSHADOW},
    {"window", COLOR_WINDOW},
    {"windowframe", COLOR_WINDOWFRAME},
    {"windowtext", COLOR_WINDOWTEXT},
}};

// Compares with the ASCII digits directly, so the result does not depend on the locale and a
// negative char is simply no digit.
bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

ColorTable::ColorTable() {
    // The system names come second, so a name present in both lists would end with the system
    // colour. At present the lists share no name and the map starts with 168 entries.
    for (const NamedColour& colour : kNamedColours) AddColour(colour.name, colour.value);
    for (const SystemColour& colour : kSystemColours) {
        AddColour(colour.name, GetSysColor(colour.index));
    }
}

void ColorTable::AddColour(std::string_view name, COLORREF value) {
    // The map's std::less<> comparison lets a string_view be searched for without building a
    // string. A std::string is made only when a new name goes in.
    auto found = colours_.find(name);
    if (found != colours_.end()) {
        found->second = value;
    } else {
        colours_.emplace(std::string(name), value);
    }
}

// The output is written on success only; LookupColour relies on this to keep its fallback.
bool ColorTable::Find(std::string_view name, COLORREF& value) const {
    auto found = colours_.find(name);
    if (found == colours_.end()) return false;
    value = found->second;
    return true;
}

// Asks Windows on each call, so unlike the table's entries it follows a later change of the system
// colours.
COLORREF DefaultDisabledColor() { return GetSysColor(COLOR_BTNSHADOW); }

COLORREF LookupColour(const ColourLook& look, std::string_view name, COLORREF fallback) {
    // Tested before the table is searched, so while disabled even an unknown or empty name gives
    // the disabled colour and not the fallback. DeclaredColour in the style sheet code depends on
    // this when it asks for "".
    if (!look.enabled) return look.disabledColor;
    COLORREF value = fallback;
    // The result of Find can be ignored: an unknown name leaves the fallback already stored in
    // value.
    look.table.Find(name, value);
    return value;
}

COLORREF ParseColour(const ColourLook& look, std::string_view value, COLORREF fallback) {
    // Must come before the looks at value[0], which need at least one character.
    if (value.empty()) return fallback;
    if (value[0] == '#') {
        // Only the full form of a '#' and six digits is read. The short "#fff" has 4 characters
        // and gives the fallback, and with the length fixed at 7 the substr calls below stay in
        // range.
        if (value.size() != 7) return fallback;
        // #rrggbb is the same number as 0xbbggrr, which is the COLORREF.
        std::string swapped = "0x";
        // The pairs are taken from the back: "#ff9900" gives "00", "99" and "ff", so the text
        // becomes "0x0099ff", which equals RGB(255, 153, 0).
        swapped += value.substr(5, 2);
        swapped += value.substr(3, 2);
        swapped += value.substr(1, 2);
        return ReadUnsigned(swapped);
    }
    // A plain number is already in COLORREF order, with red in the lowest byte: "255" is pure red
    // and "0xff0000" is blue. As the first digit decides, a name that starts with a digit could be
    // added to the table but not reached from here.
    if (IsDecimalDigit(value[0])) return ReadUnsigned(value);
    // The name is passed on as written, and the table is case-sensitive with its built-in names in
    // lower case. Declarations of a style sheet match because ParseDeclarations lowers their text
    // first.
    return LookupColour(look, value, fallback);
}

}  // namespace richtext
