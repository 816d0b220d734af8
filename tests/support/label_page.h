#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "controls/rich_label.h"
#include "tests/support/message_recorder.h"
#include "win/dialog.h"

namespace label_testing {

using testing_support::MessageRecorder;

// Markup the wizard's pages give their header labels.
inline const std::string kTitleMarkup =
    "<font face='gulim' color='#000000' size='14'><b>Hoxa ActiveX 제거</b></font>";
inline const std::string kSubtitleMarkup =
    "<font face='gulim' color='#000000' size='12'>Hoxa ActiveX를 제거하기</font>";
// A line with a "msg" link in the default link style (blue, underlined only
// while hovered).
inline const std::string kLinkTarget = "자세히";
inline const std::string kLinkMarkup =
    "<font face='gulim' size='16'>구성요소 <a msg='" + kLinkTarget + "'>자세히 보기</a> 끝</font>";
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kLinkBlue = RGB(0, 0, 255);

// One top-level window on the desktop's top-left corner for the whole test
// program, never hidden before the end: the system takes seconds to take a
// shown top-level window off an X display without a window manager.
HWND TestHost();

// The test template as a child page of the test host, as the wizard's pages are
// children of its frame; its
// labels attached the way the wizard's pages attach theirs: the header labels
// get their markup through the window text and a white background.
class LabelPage : public win::Dialog {
public:
    LabelPage();
    ~LabelPage() override;

    // Creates, places and shows the page and lets every label paint.
    bool Open();
    HWND ItemWindow(int id) const { return Item(id); }

    controls::RichLabel title;
    controls::RichLabel subtitle;
    controls::RichLabel link;
    controls::RichLabel wrap;
    controls::RichLabel noWrap;
    controls::RichLabel centred;
    controls::RichLabel disabled;
    controls::RichLabel scrolled;

    // What the template's texts were as the statics' own procedure saw them,
    // and their styles, just before the labels attached.
    std::string titleTemplateText;
    LONG_PTR scrolledStyleBefore = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(win::DataExchange& exchange) override;
};

}  // namespace label_testing
