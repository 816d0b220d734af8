// The test bench itself: the prefix runs in the Korean code page, the registry
// witness answers, and narrow literals reach the system as code page 949.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/process.h"

TEST(BenchEnvironment, AnsiCodePageIsKorean) { EXPECT_EQ(GetACP(), 949u); }

TEST(BenchEnvironment, LiteralsAreCodePage949) {
    const char text[] = "제거 완료";
    const unsigned char expected[] = {0xc1, 0xa6, 0xb0, 0xc5, 0x20, 0xbf, 0xcf, 0xb7, 0xe1};
    ASSERT_EQ(sizeof text - 1, sizeof expected);
    for (std::size_t i = 0; i < sizeof expected; ++i) {
        EXPECT_EQ(static_cast<unsigned char>(text[i]), expected[i]) << "byte " << i;
    }
}

TEST(BenchEnvironment, RegistryWitnessSeesWhatTheProcessWrites) {
    const char* path = "Software\\HoxaBenchCheck";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_TRUE(testing_support::RegKeyExists("HKCU\\Software\\HoxaBenchCheck"));
    ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, path), ERROR_SUCCESS);
    EXPECT_FALSE(testing_support::RegKeyExists("HKCU\\Software\\HoxaBenchCheck"));
}
