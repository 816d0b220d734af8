/*
 * Checks how the attribute text of an image tag becomes an ImageAttributes record, and how that
 * record, together with a picture's own size, becomes the box to draw, the line height and the
 * frames of a strip. The tests build a fresh record from text, so they share nothing but one
 * colour table and can run in any order. The sizing tests pass the parsed record on to the box and
 * strip functions, so a change in parsing can fail them too. Picture sizes are given as plain
 * numbers, and no bitmap or device context is needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/images/image_attributes.h"
#include "richtext/images/image_sizing.h"
#include "richtext/styles/color_table.h"

using richtext::ImageAttributes;
using richtext::ShadowSettings;

namespace {

// Built on the first call and kept until the program ends, so the reference handed out stays valid
// for every parse.
const richtext::ColorTable& Colours() {
    static const richtext::ColorTable table;
    return table;
}

// Lengths are left at their defaults, so a test that needs another dpi has to build its own
// context. The default shadow settings are not shadowless: "hotstyle=s" parsed with them yields a
// shadow.
ImageAttributes Parse(const std::string& text, ShadowSettings shadow = {}) {
    ImageAttributes record;
    richtext::ParseImageAttributes(text, record,
                                   richtext::ImageParseContext{Colours(), {}, shadow});
    return record;
}

}  // namespace

// 100 with the percent flag at 1 means the picture's full own size, which is what a tag without
// sizes gets. The key colour is already magenta, but it has no effect while useKey is 0.
TEST(ImageAttributes, StartValuesAreTheSameForEveryTag) {
    const ImageAttributes record = Parse("");
    EXPECT_EQ(record.imageWidth, 100);
    EXPECT_EQ(record.imageHeight, 100);
    EXPECT_EQ(record.imageWidthPercent, 1);
    EXPECT_EQ(record.imageHeightPercent, 1);
    EXPECT_EQ(record.keyColor, RGB(255, 0, 255));
    EXPECT_EQ(record.useKey, 0);
    EXPECT_FALSE(richtext::HasSource(record));
    EXPECT_FALSE(richtext::HasShadow(record));
}

TEST(ImageAttributes, SizesArePercentagesOrPixels) {
    struct Case {
        const char* text;
        // A flag of 1 makes the size before it a percentage, 0 makes it pixels.
        int width, widthPercent, height, heightPercent;
    };
    // For "width=30 width=50%" the 30 pixels are halved to 15 and the flag goes back to 1, so the
    // result means 15 percent, not 15 pixels.
    const std::vector<Case> cases = {
        {"width=50%", 50, 1, 100, 1},
        {"width=40", 40, 0, 100, 1},
        // An empty value keeps the 100 but it is no longer a percentage.
        {"width=", 100, 0, 100, 1},
        {"width='' height=\"\"", 100, 0, 100, 0},
        {"height=200%", 100, 1, 200, 1},
        // A percentage is taken of the value so far.
        {"width=50% width=50%", 25, 1, 100, 1},
        {"width=30 width=50%", 15, 1, 100, 1},
        {"width=12px height=2em", 12, 0, 0, 0},
        // Attribute names are compared exactly.
        {"WIDTH=50%", 100, 1, 100, 1},
    };
    for (const Case& c : cases) {
        const ImageAttributes record = Parse(c.text);
        EXPECT_EQ(record.imageWidth, c.width) << c.text;
        EXPECT_EQ(record.imageWidthPercent, c.widthPercent) << c.text;
        EXPECT_EQ(record.imageHeight, c.height) << c.text;
        EXPECT_EQ(record.imageHeightPercent, c.heightPercent) << c.text;
    }
}

TEST(ImageAttributes, SourcesAndNumbers) {
    // Either kind of quote lets a path hold spaces, and backslashes are kept as they are. Numbers
    // may be hexadecimal: 0x20 is 32.
    const ImageAttributes record = Parse(
        "idres=101 iddll=0x20 srcdll=\"C:\\pictures dir\\m.dll\" index=3 cx=16 cy=8 "
        "speed=5 handle=0x80001234 file='C:\\a b\\c.bmp'");
    EXPECT_EQ(record.idRes, 101);
    EXPECT_EQ(record.idDll, 32);
    EXPECT_EQ(record.srcDll, "C:\\pictures dir\\m.dll");
    EXPECT_EQ(record.imageIndex, 3);
    EXPECT_EQ(record.frameWidth, 16);
    EXPECT_EQ(record.frameHeight, 8);
    EXPECT_EQ(record.speed, 5);
    // A handle with its top bit set stays whole.
    EXPECT_EQ(record.handle, 0x80001234u);
    EXPECT_EQ(record.file, "C:\\a b\\c.bmp");
    EXPECT_TRUE(richtext::HasSource(record));

    // The last file wins, also when it is empty.
    EXPECT_EQ(Parse("file=a.bmp file=").file, "");
    EXPECT_FALSE(richtext::HasSource(Parse("file=a.bmp file=")));
    EXPECT_TRUE(richtext::HasSource(Parse("handle=7")));
    EXPECT_TRUE(richtext::HasSource(Parse("iddll=7")));
    // A module and a frame index name no picture by themselves, so they are not a source.
    EXPECT_FALSE(richtext::HasSource(Parse("srcdll=C:\\m.dll index=2")));
}

// The word alone turns the key on; a value that names no colour leaves the key as it was. The two
// number forms differ in byte order: # puts red first, while 0x is a COLORREF with blue in the
// high byte, so 0xff0000 is blue.
TEST(ImageAttributes, MaskTurnsTheKeyOn) {
    struct Case {
        const char* text;
        COLORREF key;
    };
    const std::vector<Case> cases = {
        {"mask", RGB(255, 0, 255)},
        {"mask=", RGB(255, 0, 255)},
        {"mask=#00ff00", RGB(0, 255, 0)},
        {"mask=red", RGB(255, 0, 0)},
        {"mask=0xff0000", RGB(0, 0, 255)},
        {"mask=nosuchcolour", RGB(255, 0, 255)},
        {"mask=red mask=Blue", RGB(255, 0, 0)},
    };
    for (const Case& c : cases) {
        const ImageAttributes record = Parse(c.text);
        EXPECT_EQ(record.useKey, 1) << c.text;
        EXPECT_EQ(record.keyColor, c.key) << c.text;
    }
    EXPECT_EQ(Parse("width=3").useKey, 0);
}

// The settings hold the soft switch, then the two offsets. The letter "s" gives 0x200 when soft
// and 0x100 when hard, but nothing when both offsets are 0; one offset other than 0 is enough.
// Flags are combined as bits, so "ss" stays 0x200. Capitals and unknown letters are skipped.
TEST(ImageAttributes, StyleLettersGiveEffectFlags) {
    const ShadowSettings soft{1, 4, 4};
    const ShadowSettings hard{0, 4, 4};
    const ShadowSettings none{1, 0, 0};
    const ShadowSettings sideways{0, 3, 0};
    struct Case {
        const char* letters;
        ShadowSettings shadow;
        int flags;
    };
    const std::vector<Case> cases = {
        {"", soft, 0},     {"g", soft, 0x1},    {"d", soft, 0x2},    {"l", soft, 0x4},
        {"gs", none, 0x1}, {"gs", soft, 0x201}, {"s", hard, 0x100},  {"s", sideways, 0x100},
        {"G", soft, 0},    {"gdl", soft, 0x7},  {"x-g+", soft, 0x1}, {"ss", soft, 0x200},
    };
    for (const Case& c : cases) {
        // "gs" and "s" each stand in two rows, so the message alone does not tell which failed;
        // the expected flags do.
        EXPECT_EQ(richtext::ParseImageStyle(c.letters, c.shadow), c.flags) << c.letters;
    }
}

// Order matters: style overwrites the hover flags too, so a hotstyle lasts only when it comes
// after.
TEST(ImageAttributes, StyleSetsBothFlagSetsAndHotstyleOnlyTheHoverOne) {
    ImageAttributes record = Parse("hotstyle=l style=d");
    EXPECT_EQ(record.effectFlags, 0x2);
    EXPECT_EQ(record.hoverEffectFlags, 0x2);
    record = Parse("style=d hotstyle=l");
    EXPECT_EQ(record.effectFlags, 0x2);
    EXPECT_EQ(record.hoverEffectFlags, 0x4);

    // A shadow in the hover flags alone counts, so its room is there before the pointer arrives.
    EXPECT_TRUE(richtext::HasShadow(Parse("hotstyle=s")));
    EXPECT_TRUE(richtext::HasShadow(Parse("style=s", ShadowSettings{0, 4, 4})));
    EXPECT_FALSE(richtext::HasShadow(Parse("style=s", ShadowSettings{1, 0, 0})));
    EXPECT_FALSE(richtext::HasShadow(Parse("style=gdl")));
}

TEST(ImageSizing, BitmapsScaleFromTheirOwnSize) {
    const ShadowSettings shadow{1, 4, 4};
    const SIZE photo{40, 20};
    struct Case {
        const char* text;
        int width, height, boxWidth, boxHeight, lineHeight;
    };
    const std::vector<Case> cases = {
        {"", 40, 20, 40, 20, 20},
        {"width=50%", 20, 20, 20, 20, 20},
        {"width=40", 40, 20, 40, 20, 20},
        {"width=", 100, 20, 100, 20, 20},
        {"width=25% height=10", 10, 10, 10, 10, 10},
        // A shadow widens the box; the line holds the picture alone.
        {"style=s", 40, 20, 44, 24, 20},
        {"hotstyle=s width=50%", 20, 20, 24, 24, 20},
    };
    for (const Case& c : cases) {
        // Both calls need the same settings: parsing decides from them whether "s" sets a flag,
        // and the box adds their offsets. For "hotstyle=s width=50%" the width is 40 / 2 = 20 and
        // the box 20 + 4 = 24.
        const richtext::ImageBox box = richtext::BitmapBox(Parse(c.text, shadow), photo, shadow);
        EXPECT_EQ(box.width, c.width) << c.text;
        EXPECT_EQ(box.height, c.height) << c.text;
        EXPECT_EQ(box.boxWidth, c.boxWidth) << c.text;
        EXPECT_EQ(box.boxHeight, c.boxHeight) << c.text;
        EXPECT_EQ(box.lineHeight, c.lineHeight) << c.text;
        EXPECT_TRUE(box.Placed()) << c.text;
    }
    // No size, or a negative one, places nothing.
    EXPECT_FALSE(richtext::BitmapBox(Parse("width=0"), photo, shadow).Placed());
    // The start value 100 becomes -50 percent, which gives a negative width.
    EXPECT_FALSE(richtext::BitmapBox(Parse("width=-50%"), photo, shadow).Placed());
    EXPECT_FALSE(richtext::BitmapBox(Parse(""), SIZE{0, 0}, shadow).Placed());
}

// The tag's size only chooses which icon to ask for: 50% of 32 requests 16, while 24 without a
// percent sign is taken as pixels.
TEST(ImageSizing, IconsAreAskedForAtTheSystemSizeAndDrawnAtTheirOwn) {
    const SIZE system{32, 32};
    EXPECT_EQ(richtext::IconRequestSize(Parse(""), system).cx, 32);
    EXPECT_EQ(richtext::IconRequestSize(Parse("width=50%"), system).cx, 16);
    EXPECT_EQ(richtext::IconRequestSize(Parse("width=50% height=24"), system).cy, 24);

    const ShadowSettings shadow{1, 4, 4};
    // Whatever the tag asked for, the icon's own size is drawn.
    const richtext::ImageBox box =
        richtext::IconBox(SIZE{10, 12}, Parse("width=50% style=s", shadow), shadow);
    EXPECT_EQ(box.width, 10);
    EXPECT_EQ(box.height, 12);
    EXPECT_EQ(box.boxWidth, 14);
    EXPECT_EQ(box.boxHeight, 16);
    // As for bitmaps, the line leaves out the shadow: 12, not 16.
    EXPECT_EQ(box.lineHeight, 12);
}

// Unlike bitmaps and single icons, these add the shadow's offset to the line height: 16 + 4 = 20.
TEST(ImageSizing, ImageListIconsAndStripsHoldTheirShadowInTheLine) {
    const ShadowSettings shadow{1, 4, 4};
    const richtext::ImageBox icon =
        richtext::ImageListIconBox(Parse("width=50% style=s", shadow), SIZE{16, 16}, shadow);
    EXPECT_EQ(icon.width, 8);
    EXPECT_EQ(icon.height, 16);
    EXPECT_EQ(icon.boxWidth, 12);
    EXPECT_EQ(icon.lineHeight, 20);

    // Without cx or cy a frame is a square on the strip's shorter side, here 16, so 64 / 16 gives
    // 4 columns. Valid indexes run from 0 to 3.
    const richtext::StripLayout strip =
        richtext::LayOutStrip(Parse("style=s", shadow), SIZE{64, 16}, shadow);
    EXPECT_EQ(strip.frameWidth, 16);
    EXPECT_EQ(strip.frameHeight, 16);
    EXPECT_EQ(strip.columns, 4);
    EXPECT_EQ(strip.rows, 1);
    EXPECT_EQ(strip.frameCount, 4);
    EXPECT_EQ(strip.box.boxHeight, 20);
    EXPECT_EQ(strip.box.lineHeight, 20);
    EXPECT_TRUE(strip.Shows(3));
    EXPECT_FALSE(strip.Shows(4));
    EXPECT_FALSE(strip.Shows(-1));
}

// One of cx and cy given alone serves for both sides. Only whole frames count: cx=32 on a 64 x 16
// strip gives 2 columns but 16 / 32 = 0 rows, so no frames. Width and height scale the drawn frame
// and leave the cutting alone.
TEST(ImageSizing, StripFrames) {
    struct Case {
        const char* text;
        SIZE strip;
        int frameWidth, frameHeight, columns, rows, width, height;
    };
    const std::vector<Case> cases = {
        {"", {64, 16}, 16, 16, 4, 1, 16, 16},
        {"", {16, 64}, 16, 16, 1, 4, 16, 16},
        {"cx=8", {64, 16}, 8, 8, 8, 2, 8, 8},
        {"cy=8", {64, 16}, 8, 8, 8, 2, 8, 8},
        {"cx=16 cy=8", {64, 16}, 16, 8, 4, 2, 16, 8},
        {"width=200%", {64, 16}, 16, 16, 4, 1, 32, 16},
        {"width=20 height=10", {64, 16}, 16, 16, 4, 1, 20, 10},
        // A frame taller than the strip leaves no whole row.
        {"cx=32", {64, 16}, 32, 32, 2, 0, 32, 32},
        {"cx=100", {64, 16}, 100, 100, 0, 0, 100, 100},
    };
    for (const Case& c : cases) {
        const richtext::StripLayout strip = richtext::LayOutStrip(Parse(c.text), c.strip, {});
        EXPECT_EQ(strip.frameWidth, c.frameWidth) << c.text;
        EXPECT_EQ(strip.frameHeight, c.frameHeight) << c.text;
        EXPECT_EQ(strip.columns, c.columns) << c.text;
        EXPECT_EQ(strip.rows, c.rows) << c.text;
        EXPECT_EQ(strip.frameCount, c.columns * c.rows) << c.text;
        EXPECT_EQ(strip.box.width, c.width) << c.text;
        EXPECT_EQ(strip.box.height, c.height) << c.text;
        // The box keeps its size even without frames, 100 x 100 for cx=100, so only Shows tells
        // whether there is something to draw.
        EXPECT_EQ(strip.Shows(0), c.columns * c.rows > 0) << c.text;
    }
    // A strip of no size has no frames at all.
    const richtext::StripLayout empty = richtext::LayOutStrip(Parse(""), SIZE{0, 0}, {});
    // The shorter side is 0, so the frame size is no usable divisor; the count must still come out
    // as 0.
    EXPECT_EQ(empty.frameCount, 0);
    EXPECT_FALSE(empty.Shows(0));
}

// For a window at twice the scale the sizes to draw at double; the numbers
// that name a picture or a frame of it, cut from the picture at its own
// pixels, and the animation's speed stay as written.
TEST(ImageAttributes, AtTwiceTheScaleOnlyTheSizesToDrawAtDouble) {
    // The pass at 96 pins the values as written, the one at 192 the doubled sizes: 40 becomes 80
    // and 30 becomes 60.
    for (int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        ImageAttributes record;
        richtext::LengthContext lengths;
        lengths.dpi = dpi;
        richtext::ParseImageAttributes(
            "width=40 height=30 index=3 idres=101 iddll=7 cx=16 cy=12 speed=250", record,
            richtext::ImageParseContext{Colours(), lengths, {}});
        const int scale = dpi / 96;
        EXPECT_EQ(record.imageWidth, 40 * scale);
        EXPECT_EQ(record.imageHeight, 30 * scale);
        EXPECT_EQ(record.imageIndex, 3);
        EXPECT_EQ(record.idRes, 101);
        EXPECT_EQ(record.idDll, 7);
        EXPECT_EQ(record.frameWidth, 16);
        EXPECT_EQ(record.frameHeight, 12);
        EXPECT_EQ(record.speed, 250);
    }
}
