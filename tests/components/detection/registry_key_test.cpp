// RegistryKey against the real (Wine) registry, read back through Wine's reg.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "components/registry_key.h"
#include "tests/support/process.h"

namespace {

using components::RegistryKey;

// Checks RegistryKey by writing raw values through the Win32 API and reading them back through the
// class. The fixture makes a fresh key under HKEY_CURRENT_USER for each test and keeps its own
// handle, while the object under test reaches the same key by path. Tests therefore store values
// with Write first and then take an object from PointedAtTestKey. Creation and deletion are
// confirmed through helpers that take the reg-style path, so the class is not its own witness.
constexpr const char* kTestKey = "Software\\HoxaRegistryKeyTest";
constexpr const char* kTestKeyForReg = "HKCU\\Software\\HoxaRegistryKeyTest";

const std::string kKorean = "검";  // two bytes in code page 949

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

class RegistryKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // RegCreateKeyExA opens a key that already exists, so values left by an interrupted run
        // would survive without this deletion.
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key_, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        RegCloseKey(key_);
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
    }

    // Stores exactly the bytes given and adds no terminator, so a caller that wants a NUL appends
    // it. A failed assertion here leaves only this helper, and the test goes on.
    void Write(const char* name, DWORD type, const std::string& bytes) {
        ASSERT_EQ(RegSetValueExA(key_, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS)
            << name;
    }

    // Uses EXPECT rather than ASSERT because a fatal assertion returns without a value, which a
    // function returning an object cannot do.
    RegistryKey PointedAtTestKey() {
        RegistryKey key;
        EXPECT_TRUE(key.SetKey(kTestKey, false));
        return key;
    }

    HKEY key_ = nullptr;
};

TEST_F(RegistryKeyTest, RootTakesOnlyTheFourPredefinedRoots) {
    RegistryKey key;
    EXPECT_EQ(key.Root(), HKEY_CURRENT_USER);
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_USER}) {
        EXPECT_TRUE(key.SetRoot(root));
        EXPECT_EQ(key.Root(), root);
    }
    // Starts from a root other than the default, so a refused call that fell back to
    // HKEY_CURRENT_USER would show.
    ASSERT_TRUE(key.SetRoot(HKEY_LOCAL_MACHINE));
    // key_ is a valid open handle, yet it is refused: being usable is not enough, the root must be
    // one of the four.
    for (HKEY refused : {HKEY_CURRENT_CONFIG, HKEY_PERFORMANCE_DATA, key_, HKEY(nullptr)}) {
        EXPECT_FALSE(key.SetRoot(refused));
        EXPECT_EQ(key.Root(), HKEY_LOCAL_MACHINE);
    }
    key.SetKey(kTestKey, false);
    key.Reset();
    EXPECT_EQ(key.Root(), HKEY_CURRENT_USER);
    EXPECT_EQ(key.SubKey(), "");
}

TEST_F(RegistryKeyTest, SetKeyKeepsThePathOnFailureAndCreatesOnRequest) {
    RegistryKey key;
    ASSERT_TRUE(key.SetKey(kTestKey, false));
    EXPECT_EQ(key.SubKey(), kTestKey);

    // The parent exists and only the last part is absent, so the second argument alone decides
    // between failure and creation.
    const std::string missing = std::string(kTestKey) + "\\Missing";
    EXPECT_FALSE(key.SetKey(missing, false));
    EXPECT_EQ(key.SubKey(), kTestKey);
    EXPECT_FALSE(testing_support::RegKeyExists(std::string(kTestKeyForReg) + "\\Missing"));

    EXPECT_TRUE(key.SetKey(missing, true));
    EXPECT_EQ(key.SubKey(), missing);
    EXPECT_TRUE(testing_support::RegKeyExists(std::string(kTestKeyForReg) + "\\Missing"));

    // An empty path is accepted without the create flag, and it replaces the longer path set
    // before.
    EXPECT_TRUE(key.SetKey("", false));
    EXPECT_EQ(key.SubKey(), "");
}

struct StoredValue {
    const char* name;
    DWORD type;
    std::string bytes;
    DWORD expectedType;
    std::string expectedText;  // "<fallback>" when ReadString must give the fallback
};

TEST_F(RegistryKeyTest, ReadStringTakesOnlyStringsThatFit) {
    const std::string fallback = "<fallback>";
    // The limit is 255 bytes with the terminator: 254 letters and a NUL fit, 255 letters and a NUL
    // make 256 and give the fallback. It counts bytes, not characters: 127 Korean syllables are
    // 254 bytes and fit, 128 are 256 and do not.
    const StoredValue values[] = {
        {"plain", REG_SZ, std::string("C:\\x\\module.dll", 16) + '\0', REG_SZ, "C:\\x\\module.dll"},
        {"expandable, kept as stored", REG_EXPAND_SZ, std::string("%ProgramFiles%\\m.dll") + '\0',
         REG_EXPAND_SZ, "%ProgramFiles%\\m.dll"},
        {"254 bytes and NUL", REG_SZ, Repeat("a", 254) + '\0', REG_SZ, Repeat("a", 254)},
        {"255 bytes and NUL", REG_SZ, Repeat("a", 255) + '\0', REG_SZ, fallback},
        {"300 bytes and NUL", REG_SZ, Repeat("a", 300) + '\0', REG_SZ, fallback},
        {"Korean, 254 bytes and NUL", REG_SZ, Repeat(kKorean, 127) + '\0', REG_SZ,
         Repeat(kKorean, 127)},
        {"Korean, 256 bytes and NUL", REG_SZ, Repeat(kKorean, 128) + '\0', REG_SZ, fallback},
        {"stops at the first NUL", REG_SZ, std::string("ab\0cd\0", 6), REG_SZ, "ab"},
        {"empty", REG_SZ, std::string(1, '\0'), REG_SZ, ""},
        {"binary", REG_BINARY, std::string("C:\\x.dll") + '\0', REG_BINARY, fallback},
        {"number", REG_DWORD, std::string("\x01\x02\x03\x04", 4), REG_DWORD, fallback},
        {"multi-string", REG_MULTI_SZ, std::string("C:\\x.dll\0\0", 10), REG_MULTI_SZ, fallback},
    };
    for (const StoredValue& v : values) Write(v.name, v.type, v.bytes);
    RegistryKey key = PointedAtTestKey();
    for (const StoredValue& v : values) {
        SCOPED_TRACE(v.name);
        // The type is reported even for values whose text ReadString refuses, such as the binary
        // and the overlong ones.
        EXPECT_EQ(key.GetValueType(v.name), v.expectedType);
        EXPECT_EQ(key.ReadString(v.name, fallback), v.expectedText);
    }
    EXPECT_EQ(key.GetValueType("missing"), 0u);
    EXPECT_EQ(key.ReadString("missing", fallback), fallback);
}

TEST_F(RegistryKeyTest, ReadsTheDefaultValueByTheEmptyName) {
    // A null name and an empty name both mean the key's default value in the registry API, so this
    // writes what the empty name reads below.
    Write(nullptr, REG_SZ, std::string("default text") + '\0');
    RegistryKey key = PointedAtTestKey();
    EXPECT_EQ(key.ReadString("", "none"), "default text");
}

TEST_F(RegistryKeyTest, DeleteValueSaysWhetherItDeleted) {
    Write("doomed", REG_SZ, std::string("x") + '\0');
    RegistryKey key = PointedAtTestKey();
    ASSERT_TRUE(testing_support::RegValueExists(kTestKeyForReg, "doomed"));
    EXPECT_TRUE(key.DeleteValue("doomed"));
    EXPECT_FALSE(testing_support::RegValueExists(kTestKeyForReg, "doomed"));
    // The second call finds nothing to delete, which must be told apart from the success above.
    EXPECT_FALSE(key.DeleteValue("doomed"));
}

TEST_F(RegistryKeyTest, EveryOperationFailsQuietlyOnAKeyThatWentAway) {
    Write("value", REG_SZ, std::string("x") + '\0');
    RegistryKey key = PointedAtTestKey();
    RegCloseKey(key_);
    // Cleared so that TearDown does not close the same handle a second time.
    key_ = nullptr;
    // The object was pointed at the key while it existed, so the calls below meet a path that was
    // valid when set.
    ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey), ERROR_SUCCESS);
    EXPECT_EQ(key.GetValueType("value"), 0u);
    EXPECT_EQ(key.ReadString("value", "gone"), "gone");
    EXPECT_FALSE(key.DeleteValue("value"));
}

}  // namespace
