/*
 * Turns anchor tags into links and answers the pointer over them. An anchor marks the running
 * style with a kind, a target and a number, which end up in the hot areas; the pointer methods
 * look those areas up again. The hovered number flows back into the next pass, so a new hover look
 * needs another drawing.
 */
#include <string>

#include "richtext/markup/scanner.h"
#include "richtext/renderer/layout_records.h"
#include "richtext/renderer/link_opening.h"
#include "richtext/renderer/markup_renderer.h"

namespace richtext {

void MarkupRenderer::ApplyAnchor(const std::string& attributes, FlowState&) {
    TextStyle& style = pass_.style;
    style.linkKind = 2;
    style.linkTarget.clear();
    std::size_t pos = 0;
    while (pos < attributes.size()) {
        const std::size_t before = pos;
        const Attribute attribute = NextAttribute(attributes, pos);
        if (attribute.name.empty()) break;
        if (attribute.name == "href") {
            style.linkKind = 1;
            style.linkTarget = attribute.value;
        } else if (attribute.name == "msg") {
            style.linkKind = 2;
            style.linkTarget = attribute.value;
        }
        // Ends the loop when the reader has not advanced, which would otherwise repeat forever.
        if (pos <= before) break;
    }
    // Counting comes before the comparison: the counter starts at -1, so the first anchor is 0 and
    // never equals the -2 of no hover.
    ++pass_.linkCounter;
    ApplyStyleRule(pass_.linkCounter == hoverLinkIndex_ ? "a:hover" : "a:link", style);
}

int MarkupRenderer::HitTest(POINT point) const { return richtext::HitTest(hotAreas_, point); }

BOOL MarkupRenderer::MouseMove(POINT point) {
    const int hit = HitTest(point);
    const int linkIndex = hit >= 0 ? hotAreas_[hit].linkIndex : -2;
    // The hover window may draw again while it handles the report, which
    // replaces the hot areas: what is needed of the area is read before.
    const bool showHand = hit >= 0 && !hotAreas_[hit].target.empty() && handCursor_ != nullptr;
    if (linkIndex != hoverLinkIndex_) {
        // Stored before the message goes out, so that a drawing made by its handler already picks
        // "a:hover" for the new link.
        hoverLinkIndex_ = linkIndex;
        const WindowMessage notify = settings_.hoverNotify;
        if (notify.window && notify.message != 0) {
            SendMessageA(notify.window, notify.message, static_cast<WPARAM>(linkIndex),
                         notify.lParam);
        }
    }
    if (!showHand) return FALSE;
    SetCursor(handCursor_);
    return TRUE;
}

void MarkupRenderer::Click(POINT point) {
    const int hit = HitTest(point);
    if (hit >= 0) ActivateLink(hit);
}

void MarkupRenderer::ActivateLink(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= hotAreas_.size()) return;
    // A copy: opening the link or the message's handler may draw again.
    const HotArea area = hotAreas_[index];
    if (area.target.empty()) return;
    if (area.linkKind == 1) {
        OpenLink(area.target, SW_SHOW);
    } else if (area.linkKind == 2) {
        const WindowMessage target = settings_.messageTarget;
        if (target.window && target.message != 0) {
            // The receiver gets a pointer into the local copy, which dies when this method
            // returns; a handler that needs the text longer must copy it.
            SendMessageA(target.window, target.message,
                         reinterpret_cast<WPARAM>(area.target.c_str()), target.lParam);
        }
    }
}

}  // namespace richtext
