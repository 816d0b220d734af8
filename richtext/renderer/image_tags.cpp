/*
 * Lays out and draws the pictures of the markup, and tiles background pictures. A picture tag
 * first takes its wrap decision, then reads its attributes, obtains the picture and works out a
 * box; the box is placed on the line, drawn if the pass draws, and the pen moves on by its width.
 * The measuring pass stores wraps and animation records in order of appearance, and the drawing
 * pass takes them back through cursors. Both passes must therefore meet the same tags in the same
 * order.
 */
#include <string>

#include "richtext/images/image_attributes.h"
#include "richtext/images/image_loading.h"
#include "richtext/images/image_sizing.h"
#include "richtext/markup/scanner.h"
#include "richtext/renderer/layout_records.h"
#include "richtext/renderer/markup_renderer.h"
#include "richtext/styles/pen_limits.h"
#include "richtext/styles/style_values.h"
#include "win/device_contexts.h"

namespace richtext {

namespace {

// While disabled every picture is a silhouette in the disabled colour; its
// shadow is kept.
constexpr int kShadowByte = 0xFF00;

}  // namespace

// The offsets are scaled here, so boxes sized with these settings agree with the scaled offsets
// handed to the draw calls.
ShadowSettings MarkupRenderer::ImageShadow() const {
    return ShadowSettings{settings_.shadowSoft, AtScale(settings_.shadowOffsetX),
                          AtScale(settings_.shadowOffsetY)};
}

ImageAttributes MarkupRenderer::ReadImageAttributes(const std::string& attributes) const {
    ImageAttributes record;
    ParseImageAttributes(attributes, record,
                         ImageParseContext{colours_, CurrentStyleContext().lengths, ImageShadow()});
    return record;
}

// The hover flags apply to a picture inside a link whose number in this pass is the hovered one.
// Disabling then strips the low byte of whichever set was chosen: 0x0312 becomes 0x0300 before the
// silhouette flag is added.
int MarkupRenderer::ImageEffectFlags(const ImageAttributes& record) const {
    const bool hovered = pass_.style.linkKind != 0 && pass_.linkCounter == hoverLinkIndex_;
    int flags = hovered ? record.hoverEffectFlags : record.effectFlags;
    if (!settings_.enabled) flags = (flags & kShadowByte) | kEffectSilhouette;
    return flags;
}

// Every picture tag takes one wrap decision, whether or not its picture can
// be had: a source that appears or goes between the passes leaves the lines
// after it where the measuring pass put them.
void MarkupRenderer::BeginPicture(FlowState& flow) {
    // The 0 is provisional: PlacePictureBox turns this last entry into 1 if the box does not fit.
    // A picture that fails to load keeps its 0, so the entries still match the tags one to one.
    if (pass_.measuring) {
        decisions_.pictureWraps.push_back(0);
        return;
    }
    // With no entry left the picture stays on the current line, and the flag makes
    // CheckDecisionsUsed report that the passes disagree.
    if (pass_.pictureCursor >= decisions_.pictureWraps.size()) {
        pass_.decisionsMissed = true;
        return;
    }
    // The cursor moves on for a 0 as well, or the next picture would take this one's decision. The
    // wrap comes before the picture is loaded, so it happens even if loading now fails.
    if (decisions_.pictureWraps[pass_.pictureCursor++] != 0) {
        pass_.line.wrapped = 1;
        NewLine(flow, 1);
    }
}

// Returns the y to draw at. Needs a BeginPicture call for the same picture first, since measuring
// changes the entry that call pushed.
int MarkupRenderer::PlacePictureBox(const ImageBox& box, FlowState& flow) {
    const RECT& rect = pass_.layoutRect;
    const int fullWidth = rect.right - rect.left;
    // With the right edge at 200 and the pen at 150, 50 pixels are left: a box 50 wide stays and
    // one of 51 wraps. The subtraction is done in 64 bits so that extreme coordinates cannot
    // overflow.
    const long long spaceLeft = 1LL * rect.right - flow.pen.x;
    // Once per picture, also on an empty line: a picture wider than the
    // rectangle leaves an empty line before it and then overhangs.
    if (pass_.measuring && settings_.maxWidth != 0 && fullWidth > 0 && box.boxWidth > spaceLeft) {
        if (pass_.measuring) decisions_.pictureWraps.back() = 1;
        pass_.line.wrapped = 1;
        NewLine(flow, 1);
    }
    // Comes after a possible wrap, because NewLine resets widthLeft for the new line. DrawPiece
    // uses what remains to justify text and to recognise the last piece of a line.
    flow.widthLeft = ClampedPixels(1LL * flow.widthLeft - box.boxWidth);
    if (pass_.measuring) pass_.line.lineAlign = pass_.style.align;
    return PlaceBox(flow.pen.y, box.lineHeight);
}

// The hot area spans the whole box, which is sized apart from the width and height the picture is
// drawn with.
void MarkupRenderer::DrawnPictureArea(const ImageBox& box, int y, const FlowState& flow) {
    const int x = flow.pen.x;
    AddHotArea(x, y, ClampedPixels(1LL * x + box.boxWidth), ClampedPixels(1LL * y + box.boxHeight));
}

void MarkupRenderer::PlaceBitmap(const std::string& attributes, FlowState& flow) {
    BeginPicture(flow);
    const ImageAttributes record = ReadImageAttributes(attributes);
    // This and the later early returns leave the pen and the line height alone; only the wrap
    // decision has been taken.
    if (!HasSource(record)) return;
    const TagBitmap bitmap = ObtainBitmap(record, settings_.resourceModule);
    if (!bitmap) return;
    SIZE own{};
    effects_.GetBitmapSize(bitmap.Get(), own);
    const ImageBox box = BitmapBox(record, own, ImageShadow());
    if (!box.Placed()) return;
    const int y = PlacePictureBox(box, flow);
    if (Drawing()) {
        DrawnPictureArea(box, y, flow);
        effects_.DrawBitmap(pass_.dc, flow.pen.x, y, box.width, box.height, bitmap.Get(),
                            record.useKey != 0, record.keyColor, ImageEffectFlags(record),
                            HasShadow(record), AtScale(settings_.shadowOffsetX),
                            AtScale(settings_.shadowOffsetY), AtScale(settings_.shadowBlurWidth),
                            AtScale(settings_.shadowBlurHeight), pass_.shadowColor);
    }
    // Moves in both passes, and also when nothing is drawn, so that whatever follows on the line
    // keeps its place.
    flow.pen.x = ClampedPixels(1LL * flow.pen.x + box.boxWidth);
}

void MarkupRenderer::PlaceIcon(const std::string& attributes, FlowState& flow) {
    BeginPicture(flow);
    const ImageAttributes record = ReadImageAttributes(attributes);
    if (!HasSource(record)) return;
    const SIZE request =
        IconRequestSize(record, SIZE{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)});
    const TagIcon icon = ObtainIcon(record, request, settings_.resourceModule);
    if (!icon) return;
    SIZE own{};
    // The box is built on the size of the icon actually obtained, not on the size requested.
    effects_.GetIconSize(icon.Get(), own);
    const ImageBox box = IconBox(own, record, ImageShadow());
    if (!box.Placed()) return;
    const int y = PlacePictureBox(box, flow);
    if (Drawing()) {
        DrawnPictureArea(box, y, flow);
        DrawIconPicture(icon.Get(), box, record, y, flow);
    }
    flow.pen.x = ClampedPixels(1LL * flow.pen.x + box.boxWidth);
}

void MarkupRenderer::DrawIconPicture(HICON icon, const ImageBox& box, const ImageAttributes& record,
                                     int y, const FlowState& flow) {
    effects_.DrawIconImage(
        pass_.dc, flow.pen.x, y, box.width, box.height, icon, ImageEffectFlags(record),
        HasShadow(record), AtScale(settings_.shadowOffsetX), AtScale(settings_.shadowOffsetY),
        AtScale(settings_.shadowBlurWidth), AtScale(settings_.shadowBlurHeight), pass_.shadowColor);
}

// A tag without a source of its own takes its picture from the renderer's image list; one with a
// source treats that bitmap as a strip of frames.
void MarkupRenderer::PlaceImageListImage(const std::string& attributes, FlowState& flow) {
    BeginPicture(flow);
    ImageAttributes record = ReadImageAttributes(attributes);
    if (!HasSource(record)) {
        PlaceImageListIcon(record, flow);
    } else {
        PlaceStripFrame(record, flow);
    }
}

void MarkupRenderer::PlaceImageListIcon(const ImageAttributes& record, FlowState& flow) {
    const TagIcon icon(ImageListIcon(settings_.imageList, record.imageIndex), true);
    if (!icon) return;
    // Unlike PlaceIcon, this sizes the box from the icon size in the settings and does not measure
    // the icon.
    const ImageBox box =
        ImageListIconBox(record, SIZE{settings_.iconWidth, settings_.iconHeight}, ImageShadow());
    if (!box.Placed()) return;
    const int y = PlacePictureBox(box, flow);
    if (Drawing()) {
        DrawnPictureArea(box, y, flow);
        DrawIconPicture(icon.Get(), box, record, y, flow);
    }
    flow.pen.x = ClampedPixels(1LL * flow.pen.x + box.boxWidth);
}

void MarkupRenderer::PlaceStripFrame(const ImageAttributes& record, FlowState& flow) {
    const TagBitmap strip = ObtainBitmap(record, settings_.resourceModule);
    if (!strip) return;
    SIZE own{};
    effects_.GetBitmapSize(strip.Get(), own);
    const StripLayout layout = LayOutStrip(record, own, ImageShadow());
    // Both passes decide by the start frame, so that they place the same boxes
    // and meet the same animation records.
    if (!layout.Shows(record.imageIndex)) return;
    const ImageBox& box = layout.box;
    int frame = record.imageIndex;
    // Measuring stores a counter that begins at the start frame; with a speed of 3 the frame
    // changes on every third tick. Drawing takes the next record even if it then draws nothing, so
    // later strips still find their own.
    if (record.speed != 0) {
        if (pass_.measuring) {
            animationRecords_.push_back(
                AnimationRecord{record.imageIndex, layout.frameCount, 0, record.speed});
        } else if (const AnimationRecord* animation =
                       NextAnimationRecord(animationRecords_, pass_.animationCursor)) {
            // A stored frame that the strip does not show is passed over, and the start frame
            // checked above is drawn instead.
            if (layout.Shows(animation->frame)) frame = animation->frame;
        }
    }
    const int y = PlacePictureBox(box, flow);
    if (Drawing()) {
        DrawnPictureArea(box, y, flow);
        effects_.DrawImageListFrame(
            pass_.dc, flow.pen.x, y, box.width, box.height, strip.Get(), frame, layout.frameWidth,
            layout.frameHeight, record.useKey != 0, record.keyColor, ImageEffectFlags(record),
            HasShadow(record), AtScale(settings_.shadowOffsetX), AtScale(settings_.shadowOffsetY),
            AtScale(settings_.shadowBlurWidth), AtScale(settings_.shadowBlurHeight),
            pass_.shadowColor);
    }
    flow.pen.x = ClampedPixels(1LL * flow.pen.x + box.boxWidth);
}

// The qualified name reaches the free function; unqualified, the name would find this member,
// which takes no arguments.
bool MarkupRenderer::TickAnimations() { return richtext::TickAnimations(animationRecords_); }

// Takes one name and value, such as "file:back.bmp", which gives the name "file" and the value
// "back.bmp". It works outside the line layout: no wrap decision, no hot area and no pen movement.
void MarkupRenderer::DrawBackgroundImage(HDC dc, int x, int y, int width, int height,
                                         std::string_view picture) {
    if (!settings_.enabled || picture.size() <= 5) return;
    std::size_t pos = 0;
    if (!SkipToToken(picture, pos)) return;
    const std::size_t start = pos;
    if (ScanTo(picture, pos, " :") == 0) return;
    const std::string_view name = picture.substr(start, pos - start);
    const std::string value = ReadValue(picture, pos, ':', ";");
    const LengthContext lengths = CurrentStyleContext().lengths;
    TagBitmap bitmap;
    // Names must match exactly. Any other name leaves the bitmap empty, and the function then
    // returns without drawing.
    if (name == "idres") {
        bitmap = TagBitmap(LoadBitmapResource(ParseNumber(value, 0, lengths)), true);
    } else if (name == "iddll") {
        bitmap = TagBitmap(
            LoadBitmapFromModule(ParseNumber(value, 0, lengths), "", settings_.resourceModule),
            true);
    } else if (name == "file") {
        bitmap = TagBitmap(LoadBitmapFile(value), true);
    }
    if (!bitmap) return;
    SIZE own{};
    effects_.GetBitmapSize(bitmap.Get(), own);
    if (own.cx <= 0 || own.cy <= 0) return;
    // Declared after the bitmap, so the canvas built on it is destroyed first.
    win::BitmapCanvas source(dc, bitmap.Get());
    if (source.Dc() == nullptr) return;
    effects_.TileBitmap(dc, x, y, width, height, source.Dc(), 0, 0, own.cx, own.cy);
}

}  // namespace richtext
