// Generated and mutated markup and style text through every scanner and parser.
// Each text lies in memory that ends (or begins) at a page the process may not
// read, so a single byte read outside the text ends the run with an access
// violation; the checks below add what every result must satisfy.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "richtext/markup/number_text.h"
#include "richtext/markup/scanner.h"
#include "richtext/markup/text_case.h"
#include "richtext/styles/color_table.h"
#include "richtext/styles/style_sheet.h"
#include "richtext/styles/style_values.h"
#include "tests/richtext/parsers/memory_dc.h"
#include "tests/support/guarded_memory.h"
#include "tests/support/markup_generator.h"

using namespace richtext;
using richtext_test::MemoryDc;
using testing_support::GuardedMemory;
using testing_support::kMarkupPieces;
using testing_support::kMarkupSamples;
using testing_support::kStylePieces;
using testing_support::MarkupGenerator;
using testing_support::Printable;

namespace {

// Feeds generated texts to the scanners and value parsers and checks what must hold for any input,
// since no exact result is known for random text. Run builds a text from a seed, places it against
// the end and then the start of guarded memory, and hands both views to CheckText. That walks it
// as markup, counts tags, calls the scanners from odd positions, and parses it as a value and as
// style text. Each seed yields kCasesPerSeed texts, so one Run makes 3 * 4000 * 2 = 24000 checks;
// kMaxText limits the generated text and sizes the buffers.
constexpr std::uint32_t kSeeds[] = {1, 7, 20240};
constexpr int kCasesPerSeed = 4000;
constexpr std::size_t kMaxText = 2048;

// The second argument is a set of single bytes, not a substring: " =" matches a blank or an equals
// sign alone.
bool Contains(std::string_view text, std::string_view bytes) {
    return text.find_first_of(bytes) != std::string_view::npos;
}

// A read outside a text faults; the run then ends at once with a failing exit
// code instead of waiting for a debugger.
LONG WINAPI ReportFault(EXCEPTION_POINTERS* fault) {
    const EXCEPTION_RECORD* record = fault->ExceptionRecord;
    // For an access violation the second exception parameter is the address that could not be
    // reached. Other exceptions may carry fewer parameters, hence the check before indexing.
    std::fprintf(stderr, "\nexception 0x%08lX at %p (address %p): a read outside its text\n",
                 record->ExceptionCode, record->ExceptionAddress,
                 record->NumberParameters > 1
                     ? reinterpret_cast<void*>(record->ExceptionInformation[1])
                     : nullptr);
    std::fflush(stderr);
    // Ends the process without running any cleanup, which is why stderr is flushed first. The
    // return below only satisfies the filter's signature.
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Fixture with the state the checks share: text_ holds the whole text of a case, and part_ the
// attribute lists and values cut from it. A part is never longer than its text, so the same
// capacity serves both. GoogleTest builds a new fixture for each test.
class Robustness : public testing::Test {
protected:
    GuardedMemory text_{kMaxText};
    GuardedMemory part_{kMaxText};
    MemoryDc dc_{20};
    ColorTable colours_;

    void SetUp() override {
        // The filter belongs to the whole process, so installing it again for the next test
        // changes nothing.
        SetUnhandledExceptionFilter(ReportFault);
        ASSERT_TRUE(text_.Ready());
        ASSERT_TRUE(part_.Ready());
        ASSERT_TRUE(dc_.Ready());
    }

    StyleContext Context(int enabled) const {
        return {{colours_, enabled, 0x00777777}, dc_.Lengths()};
    }

    // The markup walk of a pass: runs, tags, names and attributes.
    void WalkMarkup(std::string_view text) {
        std::size_t pos = 0;
        std::size_t steps = 0;
        while (pos < text.size()) {
            const std::size_t before = pos;
            TextRun run = NextTextRun(text, pos);
            // Every call must consume at least one byte. A scanner that stood still would keep
            // this loop running for ever.
            ASSERT_GT(pos, before);
            ASSERT_LE(pos, text.size());
            ASSERT_LE(++steps, text.size());
            // A "<" may only be the last byte of a run's text: "a<<b" gives "a<" and then "b".
            const std::size_t lt = run.text.find('<');
            ASSERT_TRUE(lt == std::string::npos || lt + 1 == run.text.size());
            ASSERT_FALSE(Contains(run.tag, ">"));
            if (run.tag.empty()) continue;
            // SplitTagName shortens its argument to the name and returns the rest, so it works on
            // a copy and run.tag keeps the full length for the size check below.
            std::string name = run.tag;
            const std::string attributes = SplitTagName(name);
            ASSERT_FALSE(Contains(name, " ="));
            ASSERT_TRUE(attributes.empty() || attributes[0] != ' ');
            // Blanks between name and attributes are dropped, so the sum may be smaller: "font
            // color=red" has 14 bytes and leaves 4 + 9. For "br=2" the sum is equal, as the "="
            // stays with the attributes.
            ASSERT_LE(name.size() + attributes.size(), run.tag.size());
            // Placed at the end, a read beyond the text faults; placed at the start, a read before
            // it does.
            WalkAttributes(part_.AtEnd(attributes));
            WalkAttributes(part_.AtStart(attributes));
        }
    }

    void WalkAttributes(std::string_view attributes) {
        std::size_t pos = 0;
        for (std::size_t count = 0;; ++count) {
            ASSERT_LE(count, attributes.size());
            const std::size_t before = pos;
            Attribute attribute = NextAttribute(attributes, pos);
            ASSERT_LE(pos, attributes.size());
            // An empty name means that no attribute is left. The test for progress comes after it
            // because this last call need not move: on an empty text pos stays 0.
            if (attribute.name.empty()) break;
            ASSERT_GT(pos, before);
            ASSERT_FALSE(Contains(attribute.name, " ="));
            ASSERT_LE(attribute.name.size() + attribute.value.size(), attributes.size());
            // Attribute values reach the value parsers unlowered.
            CheckValue(part_.AtEnd(attribute.value));
        }
    }

    void WalkTags(std::string_view text) {
        // FindTag matches prefixes, so "t" must also find the places of the three longer names.
        for (std::string_view name : {"table", "tr", "td", "t"}) {
            std::size_t expected = 0;
            // Counts the matches by a plain rule to compare with FindTag: a "<" followed by the
            // name and not preceded by another "<". In "<<table><table>" only the one at index 8
            // counts.
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (text[i] == '<' && text.substr(i + 1).starts_with(name) &&
                    (i == 0 || text[i - 1] != '<')) {
                    ++expected;
                }
            }
            std::size_t found = 0;
            // A hit leaves pos on its "<", so the loop's ++pos is needed to avoid finding the same
            // tag again.
            for (std::size_t pos = 0; FindTag(text, pos, name); ++pos) {
                ASSERT_LT(pos, text.size());
                ASSERT_EQ(text[pos], '<');
                ASSERT_TRUE(text.substr(pos + 1).starts_with(name));
                ++found;
            }
            ASSERT_EQ(found, expected) << name;
        }
    }

    // Every routine from positions inside, at and past the end of the text.
    void PokeEverywhere(std::string_view text, std::mt19937& random) {
        // None of these sets holds a zero byte, so '\0' from ScanTo can only mean that nothing was
        // found. The empty string tries a set without members and, for FindTag, a name without
        // letters.
        const char* sets[] = {" :", " {", "}", ";", " ,", "<", ""};
        for (int i = 0; i < 8; ++i) {
            // Reaches up to three positions past the end. The + 4 also keeps the divisor above
            // zero for an empty text.
            const std::size_t start = random() % (text.size() + 4);
            const std::string_view set = sets[random() % std::size(sets)];
            std::size_t pos = start;
            // The routines move pos, so it goes back to start before each one. Even from a start
            // past the end they must leave it within the text.
            SkipToToken(text, pos);
            ASSERT_LE(pos, text.size());
            pos = start;
            const char scanned = ScanTo(text, pos, set);
            ASSERT_LE(pos, text.size());
            ASSERT_TRUE(scanned == '\0' || (pos < text.size() && text[pos] == scanned));
            pos = start;
            SkipChars(text, pos, set);
            ASSERT_LE(pos, text.size());
            pos = start;
            ExpectChar(text, pos, ':');
            ASSERT_LE(pos, text.size());
            pos = start;
            const std::string value = ReadValue(text, pos, ':', ";");
            ASSERT_LE(pos, text.size());
            ASSERT_LE(value.size(), text.size());
            pos = start;
            ReadTag(text, pos);
            ASSERT_LE(pos, text.size());
            pos = start;
            NextTextRun(text, pos);
            ASSERT_LE(pos, text.size());
            pos = start;
            NextAttribute(text, pos);
            ASSERT_LE(pos, text.size());
            pos = start;
            FindTag(text, pos, set);
            ASSERT_LE(pos, text.size());
            ASSERT_EQ(CharAt(text, start), start < text.size() ? text[start] : '\0');
        }
    }

    void CheckValue(std::string_view value) {
        const LengthContext lengths = dc_.Lengths();
        // Where a result is dropped, the call is made only for the memory it touches; where the
        // range of answers is known, it is asserted.
        ParseLength(value, 16, true, lengths);
        ParseLength(value, -7, false, lengths);
        ParseBorderWidth(value, 3, lengths);
        ReadDecimal(value);
        ReadUnsigned(value);
        const ColourLook enabled{colours_, 1, 0x00777777};
        ParseColour(enabled, value, 0x00123456);
        LookupColour(enabled, value, 0x00123456);
        ASSERT_GE(ParseFontStyle(value, 0), 0);
        ASSERT_LE(ParseFontStyle(value, 0), 1);
        ASSERT_LE(ParseAlign(value, 0), 2);
        ASSERT_LE(ParseVerticalAlign(value, 3), 3);
        ASSERT_LE(ParseTextTransform(value, 0), 3);
        ParseFontWeight(value);
        TextStyle style;
        ParseTextDecoration(value, style);
        ASSERT_LE(style.underline + style.strikeOut + style.overline, 3);
        ParseBorderStyle(value, 0);
        LowerCased(value);
        UpperCased(value);
    }

    void CheckStyleInvariants(const TextStyle& style, int enabled) {
        ASSERT_TRUE(style.backMode == TRANSPARENT || style.backMode == OPAQUE);
        const int borderStyle = style.borderStyle;
        ASSERT_TRUE(borderStyle == 0 || borderStyle == 1 || borderStyle == 2 || borderStyle == 3 ||
                    borderStyle == 6);
        ASSERT_LE(style.align, 2);
        ASSERT_LE(style.verticalAlign, 3);
        ASSERT_LE(style.textTransform, 3);
        for (int flag : {style.italic, style.underline, style.strikeOut, style.overline}) {
            ASSERT_TRUE(flag == 0 || flag == 1);
        }
        // With the disabled look no colour written in the style may come through: the text colour
        // is 0 or the disabled one, and the background is never opaque.
        if (!enabled) {
            ASSERT_EQ(style.backMode, TRANSPARENT);
            ASSERT_TRUE(style.textColor == 0 || style.textColor == 0x00777777);
        }
    }

    void ParseStyleText(std::string_view text) {
        StyleSheet sheet;
        // A C string ends at its first zero byte, so the text is cut there. Without one, find
        // gives npos and substr keeps everything.
        sheet.LoadStyleSheet(text_.CStringAtEnd(text.substr(0, text.find('\0'))));
        for (const auto& [selector, declarations] : sheet.Rules()) {
            ASSERT_FALSE(selector.empty());
            ASSERT_FALSE(declarations.empty());
            ASSERT_EQ(selector, LowerCased(selector));
            for (int enabled : {1, 0}) {
                // A fresh style for each pass, so that values set by one rule or look cannot hide
                // what the next one does.
                TextStyle style;
                sheet.ApplyStyleRule(selector, style, Context(enabled));
                CheckStyleInvariants(style, enabled);
            }
        }
        for (int enabled : {1, 0}) {
            TextStyle style;
            // Parses the raw text as declarations too, so text that forms no rule still reaches
            // this parser.
            ParseDeclarations(text, style, Context(enabled));
            CheckStyleInvariants(style, enabled);
        }
    }

    void CheckText(std::string_view text, std::mt19937& random) {
        // An ASSERT only leaves the function it stands in. This wrapper also stops CheckText, so
        // later steps do not pile failures on the first one.
        ASSERT_NO_FATAL_FAILURE(WalkMarkup(text));
        ASSERT_NO_FATAL_FAILURE(WalkTags(text));
        ASSERT_NO_FATAL_FAILURE(PokeEverywhere(text, random));
        ASSERT_NO_FATAL_FAILURE(CheckValue(text));
        ASSERT_NO_FATAL_FAILURE(ParseStyleText(text));
    }

    void Run(const std::vector<std::string>& pieces, const std::vector<std::string>& samples) {
        for (std::uint32_t seed : kSeeds) {
            MarkupGenerator generator(seed);
            for (int i = 0; i < kCasesPerSeed; ++i) {
                const std::string text = generator.FromPieces(pieces, samples, kMaxText);
                // Names the seed, case and text in any failure below. The position checks draw
                // from the generator's engine as well, so repeating one case means running its
                // seed from the beginning.
                SCOPED_TRACE("seed " + std::to_string(seed) + " case " + std::to_string(i) +
                             ": \"" + Printable(text) + "\"");
                ASSERT_NO_FATAL_FAILURE(CheckText(text_.AtEnd(text), generator.Engine()));
                ASSERT_NO_FATAL_FAILURE(CheckText(text_.AtStart(text), generator.Engine()));
            }
        }
    }
};

}  // namespace

TEST_F(Robustness, GeneratedAndMutatedMarkup) { Run(kMarkupPieces, kMarkupSamples); }

TEST_F(Robustness, GeneratedAndMutatedStyleText) {
    // The second sample is a bare declaration list with neither selector nor braces.
    Run(kStylePieces, {DefaultStyleSheetText(), "font-size: 10pt; color:#ff9900; margin:3"});
}

TEST_F(Robustness, EmptyTexts) {
    std::mt19937 random(3);
    // With length 0 the view at the end starts at the unreadable byte itself, so even looking at
    // the first character without a length check faults.
    ASSERT_NO_FATAL_FAILURE(CheckText(text_.AtEnd(""), random));
    ASSERT_NO_FATAL_FAILURE(CheckText(text_.AtStart(""), random));
}

TEST_F(Robustness, AReadPastTheTextIsCaught) {
    // The guard itself: the byte after a text placed at the end cannot be read.
    const std::string_view text = text_.AtEnd("abc");
    EXPECT_TRUE(IsBadReadPtr(text.data() + text.size(), 1));
    // Shows that the text itself is readable; otherwise the check above would also pass on a
    // buffer that is wholly out of reach.
    EXPECT_FALSE(IsBadReadPtr(text.data(), text.size()));
    const std::string_view start = text_.AtStart("abc");
    EXPECT_TRUE(IsBadReadPtr(start.data() - 1, 1));
}
