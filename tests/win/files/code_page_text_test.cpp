// Code page 949 texts and the file system's UTF-16 names.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "win/code_page_text.h"

namespace {

TEST(CodePageText, WidenTextIsExactOrNothing) {
    // "한글 폴더" in code page 949.
    EXPECT_EQ(win::WidenText("\xC7\xD1\xB1\xDB \xC6\xFA\xB4\xF5"), L"\uD55C\uAE00 \uD3F4\uB354");
    EXPECT_EQ(win::WidenText("Hoxa_x"), L"Hoxa_x");
    EXPECT_EQ(win::WidenText(""), L"");
    // A lead byte without its trail byte, and bytes 949 never uses: no guess.
    EXPECT_EQ(win::WidenText("cut\xC7"), std::nullopt);
    EXPECT_EQ(win::WidenText("\xFF\xFE"), std::nullopt);
}

TEST(CodePageText, NarrowForDisplayNeverMakesALookAlike) {
    const struct {
        const wchar_t* name;
        const char* shown;
    } cases[] = {
        // The won sign: a best fit would make it a backslash.
        {L"x\u20A9..\u20A9..\u20A9target", "x?..?..?target"},
        // An accent a best fit would drop, making a sibling's name.
        {L"caf\u00e9.dll", "caf?.dll"},
        {L"\u0e01\u0e32.txt", "??.txt"},
        {L"\uD55C\uAE00.dll", "\xC7\xD1\xB1\xDB.dll"},
        {L"plain.ocx", "plain.ocx"},
        {L"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(win::NarrowForDisplay(c.name), c.shown) << c.shown;
}

}  // namespace
