#include "controls/readable_text.h"
#include "controls/rich_label.h"
#include "win/accessible_object.h"

namespace controls {

LRESULT RichLabel::OnGetObject(WPARAM wParam, LPARAM lParam) const {
    return win::AnswerClientObjectNamed(Handle(), wParam, lParam, ReadableText(text_));
}

}  // namespace controls
