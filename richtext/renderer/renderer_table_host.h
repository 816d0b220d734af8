#pragma once

#include "richtext/renderer/markup_renderer.h"
#include "richtext/tables/table_layout.h"

namespace richtext {

// The table layout's view of a renderer in the middle of a pass: cell contents
// go to the renderer's text layout, fills and borders to its bitmap effects.
class RendererTableHost final : public TableHost {
public:
    explicit RendererTableHost(MarkupRenderer& renderer) : renderer_(renderer) {}

    bool Measuring() const override;
    std::vector<TableLayout>& TableRecords() override;
    int& TableCounter() override;
    TextStyle& CurrentStyle() override;
    bool OpenCloseScope(bool closing) override;
    void ApplyStyleRule(std::string_view selector) override;
    StyleContext AttributeContext() const override;
    void SelectStyleFont() override;
    SIZE RenderFlow(std::string_view markup, const RECT& box) override;
    void HideContent(bool hidden) override;
    void FillBackground(int effect, const RECT& rect, COLORREF colour1, COLORREF colour2,
                        COLORREF colour3) override;
    void DrawRectBorder(const RECT& rect, COLORREF light, COLORREF dark, int style,
                        int width) override;
    void DrawBackgroundImage(int x, int y, int width, int height, std::string_view image) override;

private:
    MarkupRenderer& renderer_;
};

}  // namespace richtext
