// The colour table reads the system colours once, when it is built: a later change
// of a system colour reaches only tables built after it.
#include <windows.h>

#include <gtest/gtest.h>

#include "richtext/styles/color_table.h"

using namespace richtext;

namespace {

// Sets one system colour for the life of the object and puts the old one back.
class SystemColourChange {
public:
    SystemColourChange(int index, COLORREF colour) : index_(index), old_(GetSysColor(index)) {
        changed_ = SetSysColors(1, &index_, &colour) != 0;
    }
    ~SystemColourChange() {
        if (changed_) SetSysColors(1, &index_, &old_);
    }
    bool Changed() const { return changed_; }

private:
    int index_;
    COLORREF old_;
    bool changed_ = false;
};

COLORREF ValueOf(const ColorTable& table, const char* name) {
    COLORREF value = 0xFFFFFFFF;
    EXPECT_TRUE(table.Find(name, value)) << name;
    return value;
}

}  // namespace

TEST(SystemColours, AreReadWhenTheTableIsBuilt) {
    const COLORREF before = GetSysColor(COLOR_BTNFACE);
    const ColorTable early;
    const COLORREF changedTo = before ^ 0x00102030;
    {
        SystemColourChange change(COLOR_BTNFACE, changedTo);
        ASSERT_TRUE(change.Changed());
        ASSERT_EQ(GetSysColor(COLOR_BTNFACE), changedTo);

        const ColorTable late;
        EXPECT_EQ(ValueOf(early, "buttonface"), before);
        EXPECT_EQ(ValueOf(early, "threedface"), before);
        EXPECT_EQ(ValueOf(late, "buttonface"), changedTo);
        EXPECT_EQ(ValueOf(late, "threedface"), changedTo);
    }
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), before);
}
