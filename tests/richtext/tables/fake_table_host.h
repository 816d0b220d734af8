#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "richtext/styles/color_table.h"
#include "richtext/styles/style_sheet.h"
#include "richtext/tables/table_layout.h"

namespace tables_test {

// A renderer stand-in for the table layout: cell contents written as "WxH" lay
// out as a block of W by H pixels (any other text as nothing), and everything
// the layout asks to draw is recorded instead of drawn.
class FakeTableHost : public richtext::TableHost {
public:
    struct Flow {
        std::string markup;
        RECT box;
        bool hidden;  // laid out inside a cell that shows no content
    };
    struct Fill {
        int effect;
        RECT rect;
        COLORREF colour1, colour2, colour3;
    };
    struct Border {
        RECT rect;
        COLORREF light, dark;
        int style, width;
    };

    FakeTableHost();
    ~FakeTableHost();

    // Runs both passes over one table at the rectangle, as the renderer does.
    SIZE MeasureTable(std::string_view table);
    SIZE DrawTable(std::string_view table, const RECT& rect);

    bool Measuring() const override { return measuring; }
    std::vector<richtext::TableLayout>& TableRecords() override { return records; }
    int& TableCounter() override { return counter; }
    richtext::TextStyle& CurrentStyle() override { return style; }
    bool OpenCloseScope(bool closing) override;
    void ApplyStyleRule(std::string_view selector) override;
    richtext::StyleContext AttributeContext() const override;
    void SelectStyleFont() override { ++fontSelections; }
    SIZE RenderFlow(std::string_view markup, const RECT& box) override;
    void HideContent(bool hidden) override { hiddenDepth += hidden ? 1 : -1; }
    void FillBackground(int effect, const RECT& rect, COLORREF colour1, COLORREF colour2,
                        COLORREF colour3) override;
    void DrawRectBorder(const RECT& rect, COLORREF light, COLORREF dark, int style,
                        int width) override;
    void DrawBackgroundImage(int x, int y, int width, int height, std::string_view image) override;

    bool measuring = true;
    int enabled = 1;
    COLORREF disabledColor = RGB(128, 128, 128);
    std::vector<richtext::TableLayout> records;
    int counter = -1;
    richtext::TextStyle style;
    std::vector<richtext::TextStyle> styleStack;
    richtext::StyleSheet sheet;
    richtext::ColorTable colours;
    HDC dc = nullptr;
    int fontSelections = 0;
    int hiddenDepth = 0;  // above 0: nothing is painted, as in the renderer

    std::vector<Flow> flows;  // drawing pass only
    std::vector<Fill> fills;
    std::vector<Border> borders;
    std::vector<RECT> images;
    // The style in force at each flow, to see what reaches a cell's content.
    std::vector<richtext::TextStyle> flowStyles;
};

std::string ToString(const RECT& rect);

}  // namespace tables_test
