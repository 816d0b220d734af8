/*
 * Builds random markup documents and style rules from draws on two seeded generators. Document
 * picks one of five recipes, and the recursive ones run from Content through Item to elements,
 * links and tables, which call Content again one level deeper. Two limits hold that recursion:
 * budget_, set anew for each document and shared by its levels, and kMaxDepth. OneOf takes values
 * from the lists below or from the host's picture names, and Attribute puts them into one of
 * several written forms. Adding a list entry or a draw changes what a given seed produces, so a
 * seed noted earlier may then give another document.
 */
#include "tests/support/document_generator.h"

#include "richtext/styles/style_sheet.h"

namespace testing_support {

namespace {

// Deeper than this, an item is no longer a scope, a link or a table.
constexpr int kMaxDepth = 7;

// Text joins these with or without a blank between them, so pieces can meet and form markup: "<",
// "a" and ">" drawn in a row without blanks read as "<a>". Line breaks, tabs, a control character
// and lone bytes above 0x7F stand among the plain words for the same reason.
const char* const kWords[] = {
    "word",
    "Hoxa",
    "제거",
    "구성 요소",
    "ActiveX 매니저",
    "a",
    "well-known",
    "(x)",
    "?!;:",
    "}]",
    "-",
    ",",
    ".",
    "x-y,z.",
    "\x80",
    "\xA0",
    "\x95",
    "\xFF",
    "\xB0 ",
    "\xC1",
    "x\x01y",
    "\"'",
    "=",
    "<<",
    "<",
    ">",
    "<>",
    "< b>",
    "&",
    "\r\n",
    "\n\n",
    "\r",
    "\t",
    "\t\t",
    " ",
    "     ",
    "/",
    "'",
    "\x81\x41",
    "\xFE\xFE",
    "mmmmm",
    "WWW",
    "iiiiii",
    "가나다라마바사아자차카타파하",
};

// Beside plain entities there are unknown names, upper case, missing semicolons and doubled forms.
// "&amp;lt;" decoded once is the text "&lt;"; a second decoding would make "<" of it, so entries
// like this one show whether decoding happens more than once.
const char* const kEntities[] = {
    "&amp;",
    "&bull;",
    "&copy;",
    "&euro;",
    "&gt;",
    "&iquest;",
    "&lt;",
    "&nbsp;",
    "&para;",
    "&pound;",
    "&quot;",
    "&reg;",
    "&trade;",
    "&amp;lt;",
    "&amp;amp;",
    "&lt;&lt;",
    "&amp;gt;",
    "&lt;b&gt;",
    "&bogus;",
    "&",
    "&#65;",
    "&AMP;",
    "&lt",
    "&amp",
    "&;",
    "&&lt;;",
    "&nbsp;&nbsp;&nbsp;",
    "&amp;nbsp;",
    "&quot;&quot;",
};

// Scoped tags, each with the name of a tag of the same scope class that closes it.
struct ScopedTag {
    const char* name;
    const char* sameClass;
};

// A tag with no partner in its class names itself, so "b" is closed by "b", while "i" and "em"
// close each other, as do "s" and "strike", and "vcenter" and "middle".
const ScopedTag kScopedTags[] = {
    {"b", "b"},
    {"i", "em"},
    {"em", "i"},
    {"u", "u"},
    {"s", "strike"},
    {"strike", "s"},
    {"font", "font"},
    {"left", "left"},
    {"center", "center"},
    {"right", "right"},
    {"justify", "justify"},
    {"baseline", "baseline"},
    {"top", "top"},
    {"vcenter", "middle"},
    {"middle", "vcenter"},
    {"bottom", "bottom"},
    {"body", "body"},
    {"h1", "h1"},
    {"h2", "h2"},
    {"h3", "h3"},
    {"h4", "h4"},
    {"h5", "h5"},
    {"h6", "h6"},
    {"code", "code"},
    {"pre", "pre"},
    {"big", "big"},
    {"small", "small"},
    {"sub", "sub"},
    {"sup", "sup"},
    {"span", "span"},
};

// Good selectors are mixed with an upper-case name, an empty one, a single blank, a lone dot and a
// selector of two parts.
const char* const kSelectors[] = {
    "body",      "a:link",   "a:hover", "h1",           "h2",   "h3",  "h4",    "h5", "h6",
    "code",      "pre",      "big",     "small",        "sub",  "sup", "table", "tr", "td",
    "hr",        ".x",       ".hot",    ".cpp-comment", "span", "a",   "BODY",  "",   " ",
    "a:visited", "\xB0\xA1", ".",       "body td",
};

// "x", "hot" and "cpp-comment" have a class selector in kSelectors that a style rule can use;
// "none" and "X" have none written that way. "x hot" holds a blank, which makes Attribute put it
// in quotes.
const char* const kClasses[] = {"x", "hot", "cpp-comment", "none", "", "X", "x hot", "\xB0\xA1"};

// Units, percentages, signs, fractions and plain junk, with values at and past the ends of a
// 32-bit signed integer: 2147483647 still fits, 99999999999 does not.
const char* const kLengths[] = {
    "0",    "1",   "2",   "3",   "7",           "12",     "30",         "-4",
    "10pt", "2em", "3ex", "1in", "1cm",         "5mm",    "2pc",        "65%",
    "150%", "%",   "",    "abc", "0x10",        "999999", "2147483647", "-2147483648",
    "1e9",  " 5",  "5px", "+3",  "99999999999", "1.5",    "-",          "3000",
};

// Names, hex forms of several lengths, a digit outside the hex range in "#12g456", and decimal
// numbers. 4294967295 fits 32 bits only when they are read as unsigned.
const char* const kColours[] = {
    "red",        "blue",       "black",     "white",       "yellow",  "Red",
    "buttonface", "windowtext", "highlight", "transparent", "nothing", "#ff0000",
    "#f00",       "#12g456",    "#",         "0x00ff00",    "255",     "-1",
    "",           "rgb(1,2,3)", "#FFFFFFFF", "4294967295",
};

// A LOGFONTA holds a face name of at most 31 bytes and its terminator, and two entries are longer.
// In the Korean one a cut at 31 bytes falls inside a character, whether a character takes two
// bytes (15 of them make 30) or three (10 make 30).
const char* const kFaces[] = {
    "DejaVu Sans",
    "굴림",
    "Gulim",
    "돋움",
    "Courier New",
    "",
    "Arial Black",
    "\xB0",
    "Tahoma",
    "Symbol",
    "Wingdings",
    "NanumGothic",
    "a-face-name-much-longer-than-thirty-one-bytes-and-more-of-it",
    "굴림체굴림체굴림체굴림체굴림체굴림체",
};

const char* const kWeights[] = {"100",  "400",    "700",     "900",    "1000", "0", "-5",
                                "bold", "bolder", "lighter", "normal", "BOLD", "",  "450"};

// A side beyond some thousands of pixels gives a picture the effects refuse
// to work out (more than 2^29 pixels) or one that takes seconds, which is what
// it asks for: those stay rare.
const char* const kPictureSizes[] = {"",   "50%", "200%",  "0", "-10",  "1",          "16",
                                     "40", "300", "1000%", "%", "12pt", "2147483647", "abc"};
const char* const kLargePictureSizes[] = {"3000", "2000%", "-2147483648", "30000"};

const char* const kFrameSizes[] = {"0", "1", "8", "12", "16", "-4", "100000", "", "3"};
const char* const kIndices[] = {"0", "1", "2", "3", "4", "9", "-1", "99999", ""};
const char* const kSpeeds[] = {"0", "1", "2", "7", "-1", "", "2147483647"};
// 65637 is 65536 + 101, so an id cut to 16 bits would turn into 101, which is in the list as well.
// The others include a negative number, an empty string and text that is not a number or only
// starts as one.
const char* const kIds[] = {"0",   "1",   "101", "102",   "110",   "120", "121", "201",
                            "210", "999", "-1",  "65637", "70000", "",    "abc", "101x"};

const char* const kFillEffects[] = {
    "transparent", "solid",    "hgradient", "vgradient", "hcgradient", "vcgradient", "3hgradient",
    "3vgradient",  "noise",    "diagshade", "hshade",    "vshade",     "hbump",      "vbump",
    "softbump",    "hardbump", "metal",     "-2",        "-1",         "0",          "7",
    "15",          "16",       "20",        "METAL",     "",           "x",
};

const char* const kBorderStyles[] = {"solid", "dashed", "dotted", "double", "none",
                                     "0",     "1",      "6",      "x",      ""};
const char* const kAligns[] = {"left", "center", "right", "justify", "middle", "x", ""};
const char* const kVAligns[] = {"top", "middle", "bottom", "baseline", "vcenter", "x", ""};

const char* const kLinkTargets[] = {"http://hoxa.example/x", "mailto:a@b", "", "#", "file:x",
                                    "c:\\none.txt",          "x y"};

}  // namespace

// The two generators get different seeds, so tag soup and mutations do not repeat the draws that
// shape the document. Only a reference to the picture names is kept: they must outlive this
// object, and names added later can turn up in the next document. Each of the three lists needs an
// entry before a document is made, because OneOf indexes into it without a check for an empty one.
DocumentGenerator::DocumentGenerator(unsigned seed, const PictureNames& pictures)
    : random_(seed), soup_(seed ^ 0x5bd1e995u), pictures_(pictures) {}

std::string DocumentGenerator::Document() {
    // Gives 5 to 54 items, or 5 to 604 in about one document of twenty. It must be set before any
    // recipe runs, since Content and Table stop as soon as it reaches zero.
    budget_ = 5 + Pick(Chance(5) ? 600 : 50);
    std::string text;
    const int kind = Pick(100);
    // Out of 100 draws, about 45 give plain content, 13 tag soup, 14 mutated content, 22 a
    // document built round tables and 6 an extreme one. The bounds are running totals, so a change
    // to one share also changes the share next to it.
    if (kind < 45) {
        text = Content(0);
    } else if (kind < 58) {
        text = soup_.TagSoup(1 + Pick(80));
    } else if (kind < 72) {
        // The mutation works on the finished text and not on single items, so it can hit tag
        // names, quotes and brackets as well as words.
        text = Mutated(Content(0));
    } else if (kind < 94) {
        text = Text() + Table(0) + Content(1);
        if (Chance(30)) text += random_.RandomTable();
        if (Chance(20)) text += Table(0);
    } else {
        text = Extreme();
    }
    // Korean lead bytes with no trail byte after them: at the very end, before
    // a tag and before an entity.
    switch (Pick(8)) {
        case 0:
            text += static_cast<char>(0x81 + Pick(0x7E));
            break;
        case 1:
            text += "\xB0<b>\xC1";
            break;
        case 2:
            // The + 1 lets the insertion fall at the very end and keeps an empty text valid: its
            // size 0 gives Pick(1), which can only be position 0. The position counts bytes, so it
            // may lie inside a tag or between the two bytes of a character.
            text.insert(Pick(static_cast<int>(text.size()) + 1), "\xB0&amp;");
            break;
        case 3:
            text += "<";
            break;
        default:
            break;
    }
    return text;
}

std::vector<StyleRule> DocumentGenerator::StyleRules() {
    std::vector<StyleRule> rules;
    // Four times in ten there are no rules at all, otherwise one to five. Selectors are drawn
    // independently, so one list may hold several rules for the same selector.
    for (int n = Chance(40) ? 0 : 1 + Pick(5); n > 0; --n) {
        StyleRule rule{OneOf(kSelectors), ""};
        // Of 20 draws, 11 give declarations built from known properties, 7 a text put together
        // from style pieces, and 2 the whole text of the default style sheet in the place of one
        // rule's declarations.
        const int kind = Pick(20);
        if (kind < 11) {
            rule.declarations = Declarations();
        } else if (kind < 18) {
            rule.declarations =
                random_.FromPieces(kStylePieces, {"font-size: 10pt; color:#ff9900"}, 600);
        } else {
            rule.declarations = richtext::DefaultStyleSheetText();
        }
        rules.push_back(std::move(rule));
    }
    return rules;
}

// Asks for 1 to 14 items at the top level and 1 to 5 below it, but ends early, perhaps with an
// empty string, when the budget is used up.
std::string DocumentGenerator::Content(int depth) {
    std::string text;
    for (int items = 1 + Pick(depth == 0 ? 14 : 5); items > 0 && budget_ > 0; --items) {
        // The item is paid for before it is built, so what it contains counts against what is
        // left. With a budget of 2, an element takes 1, its own content takes the other, and the
        // loop out here then ends although more items were asked for.
        --budget_;
        text += Item(depth);
    }
    return text;
}

std::string DocumentGenerator::Item(int depth) {
    // At the depth limit only the first four cases can be drawn: text, an entity or a single tag,
    // none of which calls Content. The cases that go deeper must therefore stay numbered 4 or
    // higher.
    const bool deep = depth >= kMaxDepth;
    switch (Pick(deep ? 4 : 14)) {
        case 0:
        case 1:
            return Text();
        case 2:
            return Entity();
        case 3:
            return SingleTag();
        case 4:
        case 5:
        case 6:
            return ScopedElement(depth);
        case 7:
            return Picture();
        case 8:
            return Link(depth);
        case 9:
            // The generator's own table knows nothing of budget_ and costs one item whatever its
            // size, while Table charges for each of its cells.
            return Chance(70) ? Table(depth) : random_.RandomTable();
        case 10:
            return soup_.TagSoup(1 + Pick(8));
        case 11:
            return Picture() + Text();
        default:
            return Text() + " " + Text();
    }
}

std::string DocumentGenerator::Text() {
    std::string text;
    for (int n = 1 + Pick(6); n > 0; --n) {
        // A long word replaces about one word in 25. The blank after a word is left out four times
        // in ten, so neighbouring pieces often run together.
        text += Chance(4) ? LongWord() : OneOf(kWords);
        if (Chance(60)) text += ' ';
    }
    return text;
}

std::string DocumentGenerator::LongWord() {
    static const char* const kUnits[] = {"m", "x", "가", "-", "i", "\xFF", "ab,", "W"};
    // The length is in bytes: 40 to 339, or 2000 to 9999 in one case of twenty. Whole units are
    // added until it is reached, so the word can be a little longer: "ab," against a length of 40
    // stands at 39 after 13 rounds and ends at 42.
    const int length = Chance(5) ? 2000 + Pick(8000) : 40 + Pick(300);
    std::string word;
    if (Chance(50)) {
        // Half of the words repeat a single unit from end to end. The other half draw a new unit
        // each round, which mixes wide and narrow letters, hyphens and a lone high byte.
        const std::string unit = OneOf(kUnits);
        while (static_cast<int>(word.size()) < length) word += unit;
    } else {
        while (static_cast<int>(word.size()) < length) word += OneOf(kUnits);
    }
    return word;
}

std::string DocumentGenerator::Entity() {
    std::string text;
    for (int n = 1 + Pick(3); n > 0; --n) text += OneOf(kEntities);
    return text;
}

// Writes an opening tag, content one level deeper and some form of closing tag. The content is
// built once, before the closing is chosen, so each closing form uses the same budget.
std::string DocumentGenerator::ScopedElement(int depth) {
    const ScopedTag& tag = kScopedTags[Pick(static_cast<int>(std::size(kScopedTags)))];
    const std::string name = tag.name;
    std::string open = "<" + name;
    if (name == "font") {
        open += FontAttributes();
    } else if (name == "span") {
        // The class attribute may be missing, stand once or stand twice, with the same value or
        // two different ones.
        for (int n = Pick(3); n > 0; --n) open += Attribute("class", OneOf(kClasses));
    } else if (Chance(10)) {
        open += Attribute(Chance(50) ? "class" : "size", Length());
    }
    // About three tags in a hundred lack their bracket, so the content that follows runs on inside
    // the tag.
    if (Chance(97)) open += ">";
    const std::string inner = Content(depth + 1);
    // Nineteen of 25 draws close the element properly. The others leave it open, close it by a tag
    // of its class or by a random one, close it before its content, close it twice, or give the
    // closing tag an attribute. For "i" the second form is "<i>...</em>"; for "b" it is the
    // ordinary closing.
    switch (Pick(25)) {
        case 0:
            return open + inner;
        case 1:
            return open + inner + "</" + tag.sameClass + ">";
        case 2:
            return open + inner + "</" + kScopedTags[Pick(std::size(kScopedTags))].name + ">";
        case 3:
            return open + "</" + name + ">" + inner;
        case 4:
            return open + inner + Closing(name) + Closing(name);
        case 5:
            return open + inner + "</" + name + " junk=1>";
        default:
            return open + inner + Closing(name);
    }
}

std::string DocumentGenerator::Closing(const std::string& name) {
    if (Chance(3)) {
        std::string upper = name;
        // Letters are raised by hand within a to z, so the result does not depend on the locale,
        // and digits such as the one in "h1" stay as they are.
        for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        return "</" + upper + ">";
    }
    return "</" + name + ">";
}

std::string DocumentGenerator::SingleTag() {
    // These go straight after the tag name, so "=3" gives "<br=3>", " /" gives "<br />" and the
    // empty entry a plain "<br>".
    static const char* const kCounts[] = {"",   "=1",        "=2",          "=3", "=0", "=-3", " 3",
                                          "=x", "=99999999", "=2147483647", " /", "/",  "==2"};
    switch (Pick(6)) {
        case 0:
        case 1:
            return std::string(Chance(10) ? "</br" : "<br") + OneOf(kCounts) + ">";
        case 2:
            return std::string("<t") + OneOf(kCounts) + ">";
        case 3: {
            std::string rule = "<hr";
            if (Chance(60)) rule += Attribute("width", Length());
            if (Chance(50)) rule += Attribute("size", Length());
            if (Chance(40)) rule += Attribute("color", Colour());
            return rule + ">";
        }
        case 4: {
            std::string text = "<string";
            // The three attributes are drawn independently, so the tag may name two sources at
            // once, a module without an id, or nothing at all.
            if (Chance(80)) text += Attribute("idres", Id());
            if (Chance(30)) text += Attribute("iddll", Id());
            if (Chance(30)) text += Attribute("srcdll", OneOf(pictures_.modules));
            return text + ">";
        }
        default:
            return Chance(50) ? "\r\n" : "\t";
    }
}

// Adds one source attribute, or two in one case of five, which may even be of the same kind with
// different values. Only a strip can draw the fifth case, which adds nothing.
std::string DocumentGenerator::PictureSource(bool strip) {
    std::string source;
    const int kinds = 1 + (Chance(20) ? 1 : 0);
    for (int n = 0; n < kinds; ++n) {
        switch (Pick(strip ? 5 : 4)) {
            case 0:
                source += Attribute("idres", Id());
                break;
            case 1:
                source += Attribute("file", OneOf(pictures_.files));
                break;
            case 2:
                source += Attribute("iddll", Id());
                if (Chance(80)) source += Attribute("srcdll", OneOf(pictures_.modules));
                break;
            case 3:
                source += Attribute("handle", OneOf(pictures_.handles));
                break;
            default:
                break;  // an image-list icon
        }
    }
    return source;
}

std::string DocumentGenerator::Picture() {
    static const char* const kTags[] = {"bmp", "icon", "ilst"};
    const std::string tag = OneOf(kTags);
    std::string text = "<" + tag + PictureSource(tag == "ilst");
    // Drawn once for the picture and used for the width alone; the height comes from kPictureSizes
    // in any case. Large widths are thus about 3% of 40%, or roughly 12 in 1000 pictures.
    const bool large = Chance(3);
    if (Chance(40))
        text += Attribute("width", large ? OneOf(kLargePictureSizes) : OneOf(kPictureSizes));
    if (Chance(40)) text += Attribute("height", OneOf(kPictureSizes));
    if (Chance(40)) text += Attribute("style", Letters("gdlsx", 5));
    if (Chance(25)) text += Attribute("hotstyle", Letters("gdlsx", 5));
    if (Chance(25)) text += Chance(50) ? std::string(" mask") : Attribute("mask", Colour());
    // The frame attributes belong to "ilst" here, but about one in twenty of the other tags gets
    // them too.
    if (tag == "ilst" || Chance(5)) {
        if (Chance(50)) text += Attribute("cx", OneOf(kFrameSizes));
        if (Chance(50)) text += Attribute("cy", OneOf(kFrameSizes));
        if (Chance(60)) text += Attribute("index", OneOf(kIndices));
        if (Chance(50)) text += Attribute("speed", OneOf(kSpeeds));
    }
    if (Chance(5)) text += Attribute("src", "x.bmp");
    return text + (Chance(97) ? ">" : "");
}

std::string DocumentGenerator::Link(int depth) {
    std::string open = "<a";
    // Two of six draws give a target, one a message, one both, one an "href" without a value, and
    // one a bare "<a>".
    switch (Pick(6)) {
        case 0:
        case 1:
            open += Attribute("href", OneOf(kLinkTargets));
            break;
        case 2:
            open += Attribute("msg", Chance(80) ? std::string("message ") + OneOf(kWords) : "");
            break;
        case 3:
            open += Attribute("href", OneOf(kLinkTargets)) + Attribute("msg", "m");
            break;
        case 4:
            open += " href";
            break;
        default:
            break;
    }
    open += ">";
    std::string inner = Content(depth + 1);
    if (Chance(30)) inner += Picture();
    // This chain is held by neither kMaxDepth nor budget_; it ends by chance. One link in ten
    // holds a further one directly, one in a hundred two levels of them, and so on.
    if (Chance(10)) inner += Link(depth + 1);
    return open + inner + (Chance(85) ? "</a>" : "");
}

// Builds a table whose rows and cells may be missing, unclosed or very many. One in ten is instead
// a plain nest of 1 to 6 tables, or of up to 60 in a fifth of those cases.
std::string DocumentGenerator::Table(int depth) {
    if (Chance(10)) {
        return NestedTables(1 + Pick(Chance(20) ? 60 : 6), Text(), Chance(70));
    }
    std::string text = "<table" + TableAttributes(true, false) + ">";
    // Usually 0 to 4 rows, rarely 20 to 59; the cells of a row are 0 to 4, rarely 20 to 99. The
    // budget is tested in both loops, since a row by itself costs nothing and only cells and their
    // content use it up.
    const int rows = Chance(5) ? 20 + Pick(40) : Pick(5);
    for (int r = 0; r < rows && budget_ > 0; ++r) {
        if (Chance(10)) text += Text();
        text += "<tr" + TableAttributes(false, false) + ">";
        const int cells = Chance(5) ? 20 + Pick(80) : Pick(5);
        for (int c = 0; c < cells && budget_ > 0; ++c) {
            --budget_;
            text += "<td" + TableAttributes(false, true) + ">";
            // Cells hold bare text at the depth limit, because a nested table here calls Table
            // directly and does not pass through the check in Item.
            if (depth < kMaxDepth) {
                text += Chance(15) ? Table(depth + 1) : Content(depth + 1);
            } else {
                text += Text();
            }
            if (Chance(90)) text += "</td>";
        }
        if (Chance(90)) text += "</tr>";
    }
    // Three of twelve draws leave the table without an end, cut the end tag before its bracket, or
    // close the table twice. Rows and cells may lack their own end tags besides, about one time in
    // ten each.
    switch (Pick(12)) {
        case 0:
            return text;
        case 1:
            return text + "</table";
        case 2:
            return text + "</table></table>";
        default:
            return text + "</table>";
    }
}

// Makes documents that are large or odd in a single way. Its loops have their own counts and do
// not look at budget_; only the content of the links in case 8 is bound by it.
std::string DocumentGenerator::Extreme() {
    std::string text;
    switch (Pick(10)) {
        case 0: {
            const std::string tag = kScopedTags[Pick(std::size(kScopedTags))].name;
            const int depth = 100 + Pick(1000);
            for (int i = 0; i < depth; ++i) text += "<" + tag + ">";
            text += Text();
            // Closes anywhere from none to all of the opened tags: with 100 open, Pick(101) gives
            // 0 to 100.
            for (int i = Pick(depth + 1); i > 0; --i) text += "</" + tag + ">";
            return text;
        }
        case 1:
            // Opens 200 to 699 scopes, each followed by a word, and writes no closing tag for
            // them.
            for (int i = 200 + Pick(500); i > 0; --i) {
                text += "<" + std::string(kScopedTags[Pick(std::size(kScopedTags))].name) +
                        (Chance(20) ? FontAttributes() : "") + ">" + OneOf(kWords);
            }
            return text;
        case 2:
            return NestedTables(20 + Pick(80), LongWord(), Chance(50));
        case 3:
            return Text() + LongWord() + LongWord() + Text();
        case 4:
            for (int i = 500 + Pick(2000); i > 0; --i) text += Chance(50) ? "x<br>" : "\n";
            return text;
        case 5: {
            text = "<table border=1 cellspacing=1><tr>";
            // Puts 100 to 599 cells into one row. TableAttributes is told that these are cells, so
            // many of them get small column and row spans.
            for (int i = 100 + Pick(500); i > 0; --i) {
                text += "<td" + TableAttributes(false, true) + ">" + OneOf(kWords) + "</td>";
            }
            return text + "</tr></table>";
        }
        case 6:
            for (int i = 200 + Pick(1500); i > 0; --i) text += OneOf(kEntities);
            return text;
        case 7:
            for (int i = 100 + Pick(1000); i > 0; --i) text += Chance(50) ? "<" : "<<";
            return text;
        case 8:
            // Starting at kMaxDepth keeps the content of each link to text, entities and single
            // tags. When the budget is gone, later links carry no content of that sort, only a
            // picture or a further link now and then.
            for (int i = 50 + Pick(200); i > 0; --i) text += Link(kMaxDepth);
            return text;
        default:
            // Puts the two ends of the 32-bit signed range into counts and sizes, where adding to
            // or multiplying a value of this size would leave the range.
            return "<br=2147483647><t=2147483647>x<hr width=2147483647 size=2147483647>" +
                   Picture() + "<font size=2147483647>x</font><font size=-2147483648>y</font>";
    }
}

// Every form starts with a blank, so callers can append the result directly to a tag name or to
// another attribute.
std::string DocumentGenerator::Attribute(const std::string& name, const std::string& value) {
    std::string shown = name;
    if (Chance(3)) {
        for (char& c : shown) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    // A value with a blank in it gets one of the three quoted forms, as it would break apart
    // otherwise: class=x hot would read as the class "x" and a second attribute "hot".
    const bool blank = value.find(' ') != std::string::npos;
    // Without a blank, half of the twelve draws give the plain name=value. The rest are quoted,
    // lack the value, double the equals sign or add blanks; the third form also drops its closing
    // quote one time in five.
    switch (Pick(blank ? 3 : 12)) {
        case 0:
            return " " + shown + "=\"" + value + "\"";
        case 1:
            return " " + shown + "='" + value + "'";
        case 2:
            return " " + shown + " = \"" + value + (Chance(80) ? "\"" : "");
        case 3:
            return " " + shown;
        case 4:
            return " " + shown + "==" + value;
        case 5:
            return "  " + shown + "=" + value + " ";
        default:
            return " " + shown + "=" + value;
    }
}

std::string DocumentGenerator::FontAttributes() {
    std::string text;
    // One to four draws with no check for repeats, so a tag may carry the same attribute twice
    // with values that disagree.
    for (int n = 1 + Pick(4); n > 0; --n) {
        switch (Pick(6)) {
            case 0:
                text += Attribute("face", Face());
                break;
            case 1:
                text += Attribute("size", Chance(40) ? std::to_string(Pick(9)) : Length());
                break;
            case 2:
                text += Attribute("color", Colour());
                break;
            case 3:
                text += Attribute("style", Letters("biosu+-x", 6));
                break;
            case 4:
                text += Attribute("weight", OneOf(kWeights));
                break;
            default:
                text += Attribute("bkgnd", Chance(30) ? std::string("transparent") : Colour());
        }
    }
    return text;
}

std::string DocumentGenerator::TableAttributes(bool table, bool cell) {
    std::string text;
    for (int n = Pick(5); n > 0; --n) {
        // The last three cases are for the table tag alone, and rows and cells draw from the first
        // 17. An attribute meant for all of them needs a case below 17, with both bounds raised by
        // one.
        switch (Pick(table ? 20 : 17)) {
            case 0:
                text += Attribute("border", Length());
                break;
            case 1:
                text += Attribute("borderstyle", OneOf(kBorderStyles));
                break;
            case 2:
                text += Attribute("bordercolor", Colour());
                break;
            case 3:
                text += Attribute("bordercolorlight", Colour());
                break;
            case 4:
                text += Attribute("bordercolordark", Colour());
                break;
            case 5:
                text += Attribute("bgcolor", Colour());
                break;
            case 6:
                text += Attribute("bgmidcolor", Colour());
                break;
            case 7:
                text += Attribute("bgendcolor", Colour());
                break;
            case 8:
            case 9:
                text += Attribute("bgeffect", OneOf(kFillEffects));
                break;
            case 10:
                text += Attribute("align", OneOf(kAligns));
                break;
            case 11:
                text += Attribute("valign", OneOf(kVAligns));
                break;
            case 12:
                text += Attribute("width", Length());
                break;
            case 13:
                text += Attribute("height", Length());
                break;
            case 14:
                // Most cells that draw a span get 0 to 3, so that spans overlap within small
                // tables. The rest, and tables and rows, take any entry of kLengths, huge and
                // negative ones included.
                text +=
                    Attribute("colspan", cell && Chance(70) ? std::to_string(Pick(4)) : Length());
                break;
            case 15:
                text +=
                    Attribute("rowspan", cell && Chance(70) ? std::to_string(Pick(4)) : Length());
                break;
            case 16:
                text += Attribute("junk", Length());
                break;
            case 17:
                text += Attribute("cellpadding", Length());
                break;
            case 18:
                text += Attribute("cellspacing", Length());
                break;
            default:
                text += Attribute("background", Background());
        }
    }
    return text;
}

std::string DocumentGenerator::Length() { return OneOf(kLengths); }

std::string DocumentGenerator::Colour() { return OneOf(kColours); }

std::string DocumentGenerator::Face() { return OneOf(kFaces); }

// Gives 0 to most letters, each drawn afresh, so they can repeat: "gdlsx" with 5 may give "ggx" or
// an empty string. The alphabet must not be empty, as each letter is an index into it.
std::string DocumentGenerator::Letters(const char* alphabet, int most) {
    const std::string letters = alphabet;
    std::string text;
    for (int n = Pick(most + 1); n > 0; --n)
        text += letters[Pick(static_cast<int>(letters.size()))];
    return text;
}

std::string DocumentGenerator::Id() { return OneOf(kIds); }

// Half of the draws name a file or an id in the usual form. The others put blanks round the colon,
// leave the colon out, leave the name out, or use a prefix that is none of the three.
std::string DocumentGenerator::Background() {
    switch (Pick(8)) {
        case 0:
        case 1:
            return "file:" + OneOf(pictures_.files);
        case 2:
            return std::string("idres:") + Id();
        case 3:
            return std::string("iddll:") + Id();
        case 4:
            return "file : " + OneOf(pictures_.files);
        case 5:
            return "idres";
        case 6:
            return "file:";
        default:
            return "x:y;z";
    }
}

std::string DocumentGenerator::Declarations() {
    struct Property {
        const char* name;
        std::vector<std::string> values;
    };
    // Built on the first call and kept. The value lists differ in length, so they are vectors and
    // use the other form of OneOf. Each mixes usable values with wrong ones, such as a font name
    // whose quote is never closed.
    static const std::vector<Property> kProperties = {
        {"font-family", {"DejaVu Sans", "\"Courier New\"", "굴림", "", "\"unclosed"}},
        {"font-size", {"10pt", "12px", "3", "7", "150%", "2em", "-3", "999999", "x", ""}},
        {"font-weight", {"bold", "bolder", "lighter", "normal", "900", "100", "bold ", "x"}},
        {"font-style", {"normal", "italic", "oblique", "x"}},
        {"color", {"red", "#ff9900", "#f00", "transparent", "windowtext", "x", ""}},
        {"background-color", {"yellow", "transparent", "#000000", "x"}},
        {"border-color", {"blue", "#123456", "x"}},
        {"text-align", {"left", "center", "right", "justify", "middle", "x"}},
        {"vertical-align", {"top", "middle", "bottom", "baseline", "vcenter", "sub", "x"}},
        {"text-decoration", {"none", "underline", "overline", "line-through", "blink"}},
        {"text-transform", {"uppercase", "lowercase", "capitalize", "none", "x"}},
        {"border-width", {"thin", "medium", "thick", "3", "-1", "999999", "x"}},
        {"border-style", {"solid", "dashed", "dotted", "double", "none", "x"}},
        {"margin", {"0", "3", "-2", "2147483647"}},
        {"padding", {"0", "4", "-1", "99999"}},
        {"size", {"1", "5", "x"}},
        {"FONT-SIZE", {"30px"}},
        {"bogus", {"1"}},
    };
    std::string text;
    for (int n = 1 + Pick(6); n > 0; --n) {
        const Property& property = kProperties[Pick(static_cast<int>(kProperties.size()))];
        text += property.name;
        // Ten of twelve draws write a proper colon. The ":;" form ends the declaration before its
        // value, which then stands alone.
        switch (Pick(12)) {
            case 0:
                text += " ";  // no colon: the next word is read as a property
                break;
            case 1:
                text += ":;";
                break;
            default:
                text += Chance(50) ? ": " : ":";
        }
        text += OneOf(property.values);
        // About one declaration in thirteen ends without a semicolon, so the next property joins
        // its value: "size:5" followed by "margin:3" becomes "size:5margin:3".
        text += Chance(85) ? "; " : (Chance(50) ? ";;" : "");
    }
    return text;
}

}  // namespace testing_support
