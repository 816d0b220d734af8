// What a screen reader hears of a label, through the system's accessibility
// library: its name is the text as painted, without the markup's tags and
// with its entities and line breaks read, while WM_GETTEXT keeps the markup.
#include <oleacc.h>

#include <string>

#include "tests/controls/page_fixture.h"

namespace label_testing {
namespace {

class AccessibleName : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    }
    void TearDown() override { CoUninitialize(); }

    // The name a reader gets for the label, in code page 949.
    static std::string NameOf(HWND label) {
        IAccessible* object = nullptr;
        if (FAILED(AccessibleObjectFromWindow(label, OBJID_CLIENT, IID_IAccessible,
                                              reinterpret_cast<void**>(&object))) ||
            object == nullptr) {
            return "<no object>";
        }
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        HRESULT result = object->get_accName(self, &name);
        object->Release();
        if (FAILED(result) || name == nullptr) return "<no name>";
        char narrow[2048] = {};
        WideCharToMultiByte(949, 0, name, -1, narrow, sizeof narrow - 1, nullptr, nullptr);
        SysFreeString(name);
        return narrow;
    }
};

TEST_F(AccessibleName, IsTheTextAsPaintedWithoutTags) {
    EXPECT_EQ(NameOf(page.title.Handle()), "Hoxa ActiveX 제거") << "the header title";
    EXPECT_EQ(NameOf(page.subtitle.Handle()), "Hoxa ActiveX를 제거하기") << "the header subtitle";

    struct Case {
        const char* markup;
        const char* name;
    };
    const Case cases[] = {
        {"<font face='gulim' size='12'>Hoxa ActiveX를 제거하는 동안 잠시 기다려 주세요.</font>",
         "Hoxa ActiveX를 제거하는 동안 잠시 기다려 주세요."},
        {"&lt;b&gt; 그대로 &amp; <b>굵게</b>", "<b> 그대로 & 굵게"},
        {"a <<b> b", "a <b> b"},
        {"Ho<b>xa</b> <i>Active</i>X", "Hoxa ActiveX"},
        {"첫 줄\r\n둘째 줄<br>셋째<p>넷째", "첫 줄 둘째 줄 셋째 넷째"},
        {"  <b>  앞뒤   </b>  공백  ", "앞뒤 공백"},
        {"<font color='#ff0000'></font>", ""},
        {"구성요소 <a msg='자세히'>자세히 보기</a> 끝", "구성요소 자세히 보기 끝"},
    };
    HWND label = page.subtitle.Handle();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.markup);
        ASSERT_TRUE(SetWindowTextA(label, test.markup));
        EXPECT_EQ(NameOf(label), test.name);
        char text[512] = {};
        GetWindowTextA(label, text, sizeof text);
        EXPECT_STREQ(text, test.markup) << "the window text stays the markup";
    }
}

}  // namespace
}  // namespace label_testing
