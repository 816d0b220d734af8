#include "richtext/renderer/markup_renderer.h"

#include "richtext/styles/pen_limits.h"

namespace richtext {

MarkupRenderer::MarkupRenderer() {
    LoadHandCursor();
    settings_.multiLine = 1;
    SetShadow(4, 4, 50, 1, 7, 7);
    settings_.tabWidth = 32;
    styleSheet_.LoadDefaultStyleSheet();
    SetEnabled(1);
    // The system colour is read once here; a later change of the colour scheme needs another call
    // of SetDisabledColor.
    SetDisabledColor(GetSysColor(COLOR_BTNSHADOW));
}

MarkupRenderer::~MarkupRenderer() {
    // Passing null frees a module the renderer owns, since null differs from any module held.
    SetResourceModule(nullptr, 0);
    // The system's shared hand cursor must not be destroyed; only a copy of our own.
    if (ownsHandCursor_) DestroyCursor(handCursor_);
    handCursor_ = nullptr;
    settings_.imageList = nullptr;
}

void MarkupRenderer::SetEnabled(int enabled) { settings_.enabled = enabled; }

void MarkupRenderer::SetDisabledColor(COLORREF colour) { settings_.disabledColor = colour; }

void MarkupRenderer::SetHoverNotify(HWND window, UINT message, LPARAM lParam) {
    settings_.hoverNotify = window ? WindowMessage{window, message, lParam} : WindowMessage{};
}

void MarkupRenderer::SetMessageTarget(HWND window, UINT message, LPARAM lParam) {
    settings_.messageTarget = window ? WindowMessage{window, message, lParam} : WindowMessage{};
}

void MarkupRenderer::SetImageList(HIMAGELIST list, int iconWidth, int iconHeight) {
    settings_.imageList = list;
    settings_.iconWidth = list ? iconWidth : 0;
    settings_.iconHeight = list ? iconHeight : 0;
}

void MarkupRenderer::SetResourceModule(HMODULE module, int owned) {
    // Setting the same module again must not free it, as it stays in use; only the ownership flag
    // is then replaced.
    if (settings_.ownsResourceModule && settings_.resourceModule &&
        settings_.resourceModule != module) {
        FreeLibrary(settings_.resourceModule);
    }
    settings_.resourceModule = module;
    settings_.ownsResourceModule = module ? owned : 0;
}

void MarkupRenderer::SetMultiLine(int on) { settings_.multiLine = on; }

// A negative width (a host's margins wider than its window) wraps nothing, as
// 0 does, rather than measure to a negative size.
void MarkupRenderer::SetMaxWidth(int pixels) { settings_.maxWidth = pixels < 0 ? 0 : pixels; }

void MarkupRenderer::SetShadow(int offsetX, int offsetY, unsigned darknessPercent, int soft,
                               int blurWidth, int blurHeight) {
    // The limit keeps 100 minus the percentage from going negative below. A negative argument
    // arrives as a huge unsigned number and so becomes 100 too.
    if (darknessPercent > 100) darknessPercent = 100;
    settings_.shadowOffsetX = offsetX;
    settings_.shadowOffsetY = offsetY;
    settings_.shadowDarkness = static_cast<unsigned char>(darknessPercent);
    settings_.shadowSoft = soft;
    settings_.shadowBlurWidth = blurWidth;
    settings_.shadowBlurHeight = blurHeight;
    // MulDiv rounds to the nearest: a darkness of 50 gives 127.5, so 128 or 0x80, and the
    // multiplication copies it into all three channels as 0x808080. At 100 the result is black, at
    // 0 white.
    const COLORREF grey = static_cast<COLORREF>(MulDiv(255, 100 - int(darknessPercent), 100));
    settings_.shadowColor = grey * 0x010101;
}

void MarkupRenderer::SetStyleRule(std::string_view selector, std::string_view declarations) {
    styleSheet_.SetStyleRule(selector, declarations);
}

void MarkupRenderer::Measure(HDC dc, const char* markup, SIZE& size) {
    pass_.dc = dc;
    storedText_ = markup ? markup : "";
    Preprocess(storedText_, entities_, settings_.multiLine);
    size = SIZE{0, 0};
    measuredWrapWidth_ = settings_.maxWidth;
    recordsWrapWidth_ = settings_.maxWidth;
    measuredWidth_ = 0;
    if (storedText_.empty()) {
        // No pass runs, and none may leave the links of the last text clickable.
        hotAreas_.clear();
        return;
    }
    SIZE laidOut = LayOut(RECT{0, 0, settings_.maxWidth, 0});
    if (laidOut.cx == 0 && laidOut.cy == 0) storedText_.clear();
    if (settings_.maxWidth != 0 && laidOut.cx > settings_.maxWidth) laidOut.cx = settings_.maxWidth;
    size = SIZE{laidOut.cx + 1, laidOut.cy + 1};
    measuredWidth_ = size.cx;
}

SIZE MarkupRenderer::LayOut(const RECT& rect) {
    pass_.measuring = 1;
    tableRecords_.clear();
    return RenderText(rect);
}

int MarkupRenderer::WrapWidthFor(long long width) const {
    // Without wrapping nothing of the layout depends on the width: alignment,
    // percentages and flexible columns are taken from the drawing rectangle.
    if (measuredWrapWidth_ == 0 || width == measuredWidth_) return measuredWrapWidth_;
    // No room at all wraps nothing, whatever the width says.
    return width <= 0 ? 0 : ClampedPixels(width);
}

void MarkupRenderer::Draw(HDC dc, const RECT& rect) {
    if (storedText_.empty()) return;
    pass_.dc = dc;
    // The records belong to one wrapping width. A Draw into another lays the
    // text out at its own width first (the animations keep their frames), and
    // one into the measured rectangle again at the measured one, so that it
    // draws exactly what Measure laid out.
    const int wrapWidth = WrapWidthFor(1LL * rect.right - rect.left);
    lastDrawMeasuredAgain_ = wrapWidth != recordsWrapWidth_;
    if (lastDrawMeasuredAgain_) {
        std::vector<AnimationRecord> frames = animationRecords_;
        LayOut(RECT{0, 0, wrapWidth, 0});
        if (frames.size() == animationRecords_.size()) animationRecords_ = std::move(frames);
        recordsWrapWidth_ = wrapWidth;
    }
    pass_.measuring = 0;
    // A layout at another width than the measured one may take more lines than
    // the rectangle's height: those are not drawn.
    pass_.drawnBottom = recordsWrapWidth_ == measuredWrapWidth_ ? kNoBottom : rect.bottom;
    // Each drawing pass records the hot areas anew: a host that draws again and
    // again without measuring (on every hover change, twice while disabled)
    // keeps the areas of its latest drawing only.
    hotAreas_.clear();
    lastDrawUsedAll_ = false;
    RenderText(rect);
}

// Splits "/b" into closing and the name "b". The scope class left in the running style is what
// OpenCloseScope compares, so this lookup has to come first; an unknown tag leaves the class
// empty.
TagId MarkupRenderer::LookupTag(std::string name, bool& closing) {
    closing = !name.empty() && name.front() == '/';
    if (closing) name.erase(0, 1);
    pass_.style.tagName.clear();
    const TagEntry* entry = tags_.Find(name);
    if (entry == nullptr) return TagId::None;
    pass_.style.tagName = entry->scopeClass;
    return entry->id;
}

bool MarkupRenderer::OpenCloseScope(bool closing) {
    TextStyle& style = pass_.style;
    std::vector<TextStyle>& stack = pass_.styleStack;
    if (!closing) {
        // The saved copy already carries the class of the tag being opened, which its closing tag
        // has to match later.
        stack.push_back(style);
        return true;
    }
    // Only the innermost scope is compared. A closing tag of another class leaves the stack and
    // the rest of the style as they are and answers false.
    bool matched = !stack.empty() && stack.back().tagName == style.tagName;
    if (matched) {
        style = std::move(stack.back());
        stack.pop_back();
    }
    // The restored style still names the scope just closed, so the name is cleared in either case.
    style.tagName.clear();
    return matched;
}

StyleContext MarkupRenderer::CurrentStyleContext() const {
    return StyleContext{ColourLook{colours_, settings_.enabled, settings_.disabledColor},
                        LengthContext{pass_.dc, pass_.textMetric.tmHeight, dpi_}};
}

void MarkupRenderer::ApplyStyleRule(std::string_view selector, TextStyle& style) const {
    styleSheet_.ApplyStyleRule(selector, style, CurrentStyleContext());
}

COLORREF MarkupRenderer::AttributeColour(std::string_view value, COLORREF current) const {
    const ColourLook look{colours_, settings_.enabled, settings_.disabledColor};
    if (!settings_.enabled) return LookupColour(look, "", 0);
    return ParseColour(look, value, current);
}

int MarkupRenderer::ParseCount(const std::string& attributes) const {
    if (attributes.empty()) return 1;
    // The count follows the name directly ("br=2"): its first character is the "=".
    int count =
        ParseNumber(std::string_view(attributes).substr(1), 1, CurrentStyleContext().lengths);
    return count < 1 ? 1 : count;
}

void MarkupRenderer::AddHotArea(int left, int top, int right, int bottom) {
    const TextStyle& style = pass_.style;
    // Kind 0 is text outside a link. Areas added under one anchor share its number, so a link
    // spread over several areas hovers as one.
    if (style.linkKind == 0) return;
    hotAreas_.push_back(HotArea{RECT{left, top, right, bottom}, style.linkKind, pass_.linkCounter,
                                style.linkTarget});
}

}  // namespace richtext
