#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <string_view>
#include <vector>

#include "richtext/effects/bitmap_effects.h"
#include "richtext/markup/entity_table.h"
#include "richtext/markup/tag_dictionary.h"
#include "richtext/renderer/font_cache.h"
#include "richtext/renderer/layout_records.h"
#include "richtext/styles/color_table.h"
#include "richtext/styles/style_sheet.h"
#include "richtext/styles/text_style.h"
#include "richtext/tables/table_records.h"
#include "win/unique_handle.h"

namespace richtext {

struct ImageAttributes;
struct ImageBox;
struct ShadowSettings;

// Where the renderer reports something: a window, the message to send it and
// the lParam to send along. No window means nothing is sent.
struct WindowMessage {
    HWND window = nullptr;
    UINT message = 0;
    LPARAM lParam = 0;
};

// The renderer's settings. They change only through the renderer's setters,
// between passes, and every pass reads them.
struct RendererSettings {
    int enabled = 1;  // 0: every colour asked for becomes disabledColor
    COLORREF disabledColor = 0;
    int maxWidth = 0;   // wrapping width in pixels; 0: no wrapping
    int multiLine = 1;  // 1: line feeds break lines and tabs step to tab stops; 0: both vanish
    int tabWidth = 32;  // pixels between tab stops
    WindowMessage hoverNotify;
    WindowMessage messageTarget;
    HIMAGELIST imageList = nullptr;  // never owned: whoever sets it keeps it
    int iconWidth = 0;
    int iconHeight = 0;
    HMODULE resourceModule = nullptr;
    int ownsResourceModule = 0;
    int shadowOffsetX = 4;
    int shadowOffsetY = 4;
    unsigned char shadowDarkness = 50;  // percent, at most 100
    int shadowSoft = 1;
    int shadowBlurWidth = 7;
    int shadowBlurHeight = 7;
    COLORREF shadowColor = 0x808080;  // follows from shadowDarkness
};

// The running state of one RenderFlow call. The steps that place things on its
// lines (text runs, the tag effects, the table layout) work on it.
struct FlowState {
    POINT pen{};         // y is the top of the current line
    int lineStartX = 0;  // pen x where the current line began
    int widthLeft = 0;   // drawing pass: recorded width of the line not drawn yet
    int blanksLeft = 0;  // drawing pass: recorded blanks of the line not drawn yet
    int widest = 0;
    int firstLine = 0;
};

// Draws a short markup text (a subset of HTML with style rules) with GDI.
// Measure stores the text and lays it out without drawing; Draw lays the stored
// text out again in a rectangle and draws it. What the drawing pass needs of
// the layout (line heights, widths, alignment, justification, and where each
// line breaks) is kept between the two calls, so a Draw belongs to the Measure
// before it.
class MarkupRenderer {
public:
    MarkupRenderer();
    virtual ~MarkupRenderer();
    MarkupRenderer(const MarkupRenderer&) = delete;
    MarkupRenderer& operator=(const MarkupRenderer&) = delete;

    void SetEnabled(int enabled);
    void SetDisabledColor(COLORREF colour);
    // Without a window the message and lParam are stored as 0.
    void SetHoverNotify(HWND window, UINT message, LPARAM lParam);
    void SetMessageTarget(HWND window, UINT message, LPARAM lParam);
    // The list stays its caller's; the renderer only draws from it.
    void SetImageList(HIMAGELIST list, int iconWidth, int iconHeight);
    // An owned module is freed by the destructor or when another one is set.
    void SetResourceModule(HMODULE module, int owned);
    void SetMultiLine(int on);
    void SetMaxWidth(int pixels);  // 0 or less: no wrapping
    // The dots per inch of the window drawn for (0, the default: the device
    // context's, with pixel sizes as written); see LengthContext.
    void SetDotsPerInch(int dpi) { dpi_ = dpi > 0 ? dpi : 0; }
    int DotsPerInch() const { return dpi_; }
    void SetShadow(int offsetX, int offsetY, unsigned darknessPercent, int soft, int blurWidth,
                   int blurHeight);
    void SetStyleRule(std::string_view selector, std::string_view declarations);
    // The fills, images and lines of the renderer; the host fills its background with it too.
    BitmapEffects& GetEffects() { return effects_; }

    // Stores the markup (null counts as empty) and answers the size it takes:
    // 0 x 0 for an empty text, otherwise the widest line (at most maxWidth when
    // wrapping) and the sum of the line heights, each plus 1.
    void Measure(HDC dc, const char* markup, SIZE& size);
    // Draws the stored text into the rectangle; nothing when there is none.
    // Into the measured width it draws the lines Measure laid out. When the
    // text wraps, a rectangle of another width has it laid out again at that
    // width first, and lines below the rectangle are not drawn; without
    // wrapping the lines are the same at every width, and only alignment,
    // percentages and flexible table columns follow the rectangle.
    void Draw(HDC dc, const RECT& rect);

    // The pointer over the drawn links (links.cpp). HitTest answers the index
    // of the first hot area that holds the point, -1 when none; MouseMove
    // follows the hovered link, reports its changes to hoverNotify and answers
    // whether it set the hand cursor; Click and ActivateLink open an "href"
    // link or send a "msg" link to messageTarget.
    int HitTest(POINT point) const;
    BOOL MouseMove(POINT point);
    void Click(POINT point);
    void ActivateLink(int index);

    // Advances the frames of the animated image strips of the last Measure
    // (image_tags.cpp); true when a frame changed. A Draw without a new Measure
    // then shows the new frames.
    bool TickAnimations();
    // Tiles a background picture over the rectangle (image_tags.cpp): picture
    // names its source, "idres:", "iddll:" or "file:", and its value. Nothing
    // while disabled.
    void DrawBackgroundImage(HDC dc, int x, int y, int width, int height, std::string_view picture);

    const RendererSettings& Settings() const { return settings_; }
    const StyleSheet& Styles() const { return styleSheet_; }
    const TagDictionary& Tags() const { return tags_; }
    const EntityTable& Entities() const { return entities_; }
    const ColorTable& Colours() const { return colours_; }
    // The markup of the last Measure after preprocessing; empty when it laid
    // out to nothing.
    const std::string& StoredText() const { return storedText_; }
    const std::vector<LineRecord>& LineRecords() const { return lineRecords_; }
    const LineDecisions& Decisions() const { return decisions_; }
    // Whether the last Draw laid the text out again first: it was drawn into
    // another width than the measured one (or into the measured one after such
    // a Draw) while wrapping.
    bool LastDrawMeasuredAgain() const { return lastDrawMeasuredAgain_; }
    // Whether the last Draw took every line decision of the records, in order,
    // and ended on the last stored line.
    bool LastDrawUsedEveryDecision() const { return lastDrawUsedAll_; }
    const std::vector<HotArea>& HotAreas() const { return hotAreas_; }
    const std::vector<AnimationRecord>& AnimationRecords() const { return animationRecords_; }
    // One record per table of the stored text, in the order of their opening tags.
    const std::vector<TableLayout>& TableRecords() const { return tableRecords_; }
    // The fonts kept between passes (at most FontCache::kKeptFonts).
    std::size_t KeptFontCount() const { return fonts_.Size(); }
    int HoverLinkIndex() const { return hoverLinkIndex_; }
    HCURSOR HandCursor() const { return handCursor_; }

private:
    // The table layout works on the pass through it.
    friend class RendererTableHost;

    static constexpr int kNoBottom = 0x7fffffff;

    // State of the pass that runs; rebuilt by every pass.
    struct PassState {
        int measuring = 1;
        HDC dc = nullptr;
        RECT layoutRect{};
        TextStyle style;
        std::vector<TextStyle> styleStack;
        HGDIOBJ selectedFont = nullptr;  // the kept font this pass selected last
        HGDIOBJ wantedFont = nullptr;    // the style's font, selected by UseStyleFont
        LOGFONTA logFont{};
        TEXTMETRICA textMetric{};
        HGDIOBJ entryFont = nullptr;
        int entryBackMode = 0;
        COLORREF entryTextColor = 0;
        COLORREF entryBackColor = 0;
        // What the pass has set in the device context since it began.
        bool stateSet = false;
        int setBackMode = 0;
        COLORREF setTextColor = 0;
        COLORREF setBackColor = 0;
        bool justificationSet = false;
        int justificationExtra = 0;
        int justificationBreaks = 0;
        int lineCount = 0;
        LineRecord line;  // the current line's record
        // Drawing pass: the width the current line's percentage rules share
        // when their percentages would take more; -1 when they take those.
        int percentRuleRoom = -1;
        // Drawing pass: whether the current line is one the measuring pass
        // stored and ends above drawnBottom. Nothing is drawn on other
        // lines (see StartLine).
        bool lineStored = true;
        int drawnBottom = kNoBottom;
        // Drawing pass: above 0 inside a table cell that shows no content.
        int hiddenContent = 0;
        int linkCounter = -1;
        int animationCursor = -1;
        int tableCounter = -1;
        COLORREF shadowColor = 0;  // of the images drawn in this pass
        // Drawing pass: how many of the measuring pass's line decisions it has
        // taken, and whether it looked for one past the last.
        bool decisionsMissed = false;
        std::size_t pieceCursor = 0;
        std::size_t stretchCursor = 0;
        std::size_t pictureCursor = 0;
        std::size_t tabCursor = 0;
    };

    // What a tag does once its scope has opened (scoped tags) or where it stands
    // (single tags).
    using TagEffect = void (MarkupRenderer::*)(const std::string& attributes, FlowState& flow);
    // The one place that maps a tag to its effect; null: the tag is ignored.
    static TagEffect EffectOf(TagId id);

    void LoadHandCursor();

    // Passes.
    // A measuring pass over the stored text in rect, whose width wraps.
    SIZE LayOut(const RECT& rect);
    // The wrapping width the records of a Draw into width must have.
    int WrapWidthFor(long long width) const;
    SIZE RenderText(RECT rect);
    SIZE RenderFlow(std::string_view text, const RECT& rect);
    void LayOutTextRun(std::string run, FlowState& flow);
    void DrawPiece(std::string piece, int pieceWidth, int spaceLeft, int y, FlowState& flow);
    std::string FitWords(std::string& run, int& spaceLeft, const FlowState& flow) const;
    void InterpretTag(const std::string& name, const std::string& attributes, FlowState& flow);

    // Tables: each one is handed over whole with the rectangle left for it.
    std::size_t FindTableEnd(std::string_view text, std::size_t tableStart) const;
    SIZE LayoutTable(std::string_view table, const RECT& rect);

    // Lines.
    int LineStart(int x);
    void StartLine(FlowState& flow);
    void NewLine(FlowState& flow, int count);
    // Moves the pen over count tab stops; the drawing pass by the recorded advance.
    void AdvanceTab(FlowState& flow, int count);
    void StepToTabStop(FlowState& flow, int count);
    int PlaceText(int y, int textHeight);
    int PlaceBox(int y, int boxHeight);
    // The measuring pass records a decision; a drawing pass that follows the
    // decisions answers the recorded one (false from the second when none is
    // left), any other pass the one it is given.
    bool Decide(std::vector<char>& decisions, std::size_t& cursor, bool decided);
    const PieceRecord* RecordedPiece();
    // A drawing pass that follows the decisions must have taken every one.
    void CheckDecisionsUsed();
    // Whether this pass puts pixels on the current line.
    bool Drawing() const {
        return !pass_.measuring && pass_.lineStored && pass_.hiddenContent == 0;
    }

    // Fonts and the device context.
    // Makes the style in force the pass's: its font's metrics and colours.
    void SelectStyleFont();
    // Selects the style's font before text is measured or drawn in it.
    void UseStyleFont();
    // SetTextJustification, called only when it changes what the pass set last.
    void SetJustification(int extra, int breaks);
    void BeginDeviceContext();
    void RestoreDeviceContext();
    void DrawOverline(int x, int y, int width);
    SIZE TextExtent(std::string_view text) const;
    // The extent of text, or of a head of it already wider than width.
    SIZE ExtentUpTo(std::string_view text, int width) const;

    // Styles and scopes.
    TagId LookupTag(std::string name, bool& closing);
    bool OpenCloseScope(bool closing);
    StyleContext CurrentStyleContext() const;
    void ApplyStyleRule(std::string_view selector, TextStyle& style) const;
    COLORREF AttributeColour(std::string_view value, COLORREF current) const;
    int ParseCount(const std::string& attributes) const;
    void AddHotArea(int left, int top, int right, int bottom);

    // Tag effects (tag_effects.cpp).
    void ApplyBold(const std::string& attributes, FlowState& flow);
    void ApplyItalic(const std::string& attributes, FlowState& flow);
    void ApplyUnderline(const std::string& attributes, FlowState& flow);
    void ApplyStrikeOut(const std::string& attributes, FlowState& flow);
    void ApplyFontAttributes(const std::string& attributes, FlowState& flow);
    void ApplyAlignLeft(const std::string& attributes, FlowState& flow);
    void ApplyAlignCenter(const std::string& attributes, FlowState& flow);
    void ApplyAlignRight(const std::string& attributes, FlowState& flow);
    void ApplyAlignJustify(const std::string& attributes, FlowState& flow);
    void ApplyVAlignBaseline(const std::string& attributes, FlowState& flow);
    void ApplyVAlignTop(const std::string& attributes, FlowState& flow);
    void ApplyVAlignMiddle(const std::string& attributes, FlowState& flow);
    void ApplyVAlignBottom(const std::string& attributes, FlowState& flow);
    void ApplyTagStyleRule(const std::string& attributes, FlowState& flow);
    void ApplySpanClasses(const std::string& attributes, FlowState& flow);
    void PlaceLineBreak(const std::string& attributes, FlowState& flow);
    void PlaceTab(const std::string& attributes, FlowState& flow);
    // Links (links.cpp).
    void ApplyAnchor(const std::string& attributes, FlowState& flow);
    // Rules and resource strings (rule_and_string_tags.cpp).
    void PlaceHorizontalRule(const std::string& attributes, FlowState& flow);
    void PlaceResourceString(const std::string& attributes, FlowState& flow);
    // Pictures (image_tags.cpp).
    void PlaceBitmap(const std::string& attributes, FlowState& flow);
    void PlaceIcon(const std::string& attributes, FlowState& flow);
    void PlaceImageListImage(const std::string& attributes, FlowState& flow);
    void PlaceImageListIcon(const ImageAttributes& record, FlowState& flow);
    void PlaceStripFrame(const ImageAttributes& record, FlowState& flow);
    ImageAttributes ReadImageAttributes(const std::string& attributes) const;
    ShadowSettings ImageShadow() const;
    // A pixel size the host set (the tab width, the shadow's offsets and
    // blur), given for 96 dots per inch, at the scale drawn for; as set while
    // no scale is (settings_at_scale.cpp).
    int AtScale(int pixels) const;
    int ImageEffectFlags(const ImageAttributes& record) const;
    void BeginPicture(FlowState& flow);
    // Wraps before a picture that does not fit and answers the y of its box.
    int PlacePictureBox(const ImageBox& box, FlowState& flow);
    void DrawnPictureArea(const ImageBox& box, int y, const FlowState& flow);
    void DrawIconPicture(HICON icon, const ImageBox& box, const ImageAttributes& record, int y,
                         const FlowState& flow);

    // Built once by the constructor, in this order.
    TagDictionary tags_;
    EntityTable entities_;
    ColorTable colours_;
    StyleSheet styleSheet_;
    RendererSettings settings_;
    int dpi_ = 0;

    // Kept across passes.
    std::string storedText_;
    std::vector<LineRecord> lineRecords_;
    LineDecisions decisions_;
    int measuredWrapWidth_ = 0;  // maxWidth at the last Measure
    int measuredWidth_ = 0;      // the width it answered
    int recordsWrapWidth_ = 0;   // the wrapping width the records were laid out at
    bool lastDrawMeasuredAgain_ = false;
    bool lastDrawUsedAll_ = false;
    std::vector<AnimationRecord> animationRecords_;
    std::vector<HotArea> hotAreas_;
    std::vector<TableLayout> tableRecords_;  // written by the measuring pass, kept for drawing
    int hoverLinkIndex_ = -2;
    HCURSOR handCursor_ = nullptr;
    int ownsHandCursor_ = 0;  // a private copy, not the system's shared cursor
    BitmapEffects effects_;
    FontCache fonts_;

    PassState pass_;
};

}  // namespace richtext
