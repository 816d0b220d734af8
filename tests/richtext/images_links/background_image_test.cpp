// Background pictures tiled over a rectangle, as tables ask for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/renderer/markup_renderer.h"
#include "tests/fixtures/images_links/test_resources.h"
#include "tests/support/canvas.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/pictures.h"
#include "win/module.h"

namespace {

// Draws background pictures through MarkupRenderer::DrawBackgroundImage and checks the pixels that
// result. The fixture writes a small tile to a scratch folder, and its Draw helper repaints the
// canvas white before each picture, so anything not white comes from the latest call. One test
// checks tile placement and clipping, the other which source texts draw and which leave the canvas
// blank.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 10 x 10 tile: red top-left quadrant, green top-right, blue bottom-left,
// black bottom-right.
COLORREF Tile(int x, int y) {
    // White is not among the four colours, so a painted pixel can always be told from the
    // background.
    if (y < 5) return x < 5 ? RGB(255, 0, 0) : RGB(0, 255, 0);
    return x < 5 ? RGB(0, 0, 255) : RGB(0, 0, 0);
}

class BackgroundImage : public ::testing::Test {
protected:
    BackgroundImage() : canvas(80, 60), folder(pictures::ScratchFolder("background")) {
        tilePath = folder + "\\a tile.bmp";
        // An EXPECT is used because GoogleTest's fatal ASSERT macros cannot be used in a
        // constructor.
        EXPECT_TRUE(pictures::WriteBmp(tilePath, 10, 10, Tile));
    }
    ~BackgroundImage() override { testing_support::RemoveTree(folder); }

    void Draw(const std::string& picture) {
        canvas.Fill(kWhite);
        // The last two numbers are a width and a height, so the area covers x = 5 to 29 and y = 5
        // to 19, which is 2.5 tiles by 1.5 tiles.
        renderer.DrawBackgroundImage(canvas.Dc(), 5, 5, 25, 15, picture);
    }

    testing_support::Canvas canvas;
    // folder must stay declared before tilePath and be ready when the constructor body builds the
    // path from it.
    std::string folder;
    std::string tilePath;
    richtext::MarkupRenderer renderer;
};

TEST_F(BackgroundImage, TilesFromTheTopLeftAndCutsAtTheEdges) {
    Draw("file:\"" + tilePath + "\"");
    struct Probe {
        int x, y;
        COLORREF colour;
    };
    // Pixel (29, 19) is offset (24, 14) from the corner, which is (4, 4) within its tile and so
    // red. The last three probes lie one pixel beyond the right, bottom and left edges.
    const Probe probes[] = {
        {5, 5, RGB(255, 0, 0)},  {10, 5, RGB(0, 255, 0)},  {5, 10, RGB(0, 0, 255)},
        {15, 5, RGB(255, 0, 0)}, {25, 5, RGB(255, 0, 0)},  {29, 9, RGB(255, 0, 0)},
        {5, 15, RGB(255, 0, 0)}, {29, 19, RGB(255, 0, 0)}, {14, 14, RGB(0, 0, 0)},
        {30, 5, kWhite},         {5, 20, kWhite},          {4, 5, kWhite},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(canvas.At(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
    // The exact count shows that the area has no holes and that nothing was painted outside it.
    EXPECT_EQ(canvas.CountNot(RECT{0, 0, 80, 60}, kWhite), 25 * 15);
}

TEST_F(BackgroundImage, SourcesAndTextsThatDrawNothing) {
    Draw("idres:101");
    EXPECT_EQ(canvas.At(6, 6), RGB(255, 0, 255));
    EXPECT_EQ(canvas.At(20, 10), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(29, 10), RGB(0, 0, 255));

    // "iddll" takes the renderer's resource module only.
    Draw("iddll:201");
    EXPECT_EQ(canvas.At(6, 6), kWhite);
    // The same text drew nothing just above, so the module set here is what makes the next draw
    // succeed.
    renderer.SetResourceModule(
        win::LoadModuleFromFullPath(testing_support::FixturePath("picture_module.dll").c_str())
            .Release(),
        1);
    Draw("iddll:201");
    EXPECT_EQ(canvas.At(6, 6), RGB(0, 255, 255));

    // Covers an empty path, a missing colon, an empty text, an unknown prefix, a prefix in
    // capitals, and a file and a resource that do not exist.
    const std::vector<std::string> nothing = {"file:",
                                              "idres",
                                              "",
                                              "other:" + tilePath,
                                              "idres 101",
                                              "FILE:" + tilePath,
                                              "file:C:\\no such tile.bmp",
                                              "idres:999"};
    for (const std::string& picture : nothing) {
        Draw(picture);
        EXPECT_EQ(canvas.CountNot(RECT{0, 0, 80, 60}, kWhite), 0) << picture;
    }
    // This comes last because the renderer stays disabled for the rest of the test.
    renderer.SetEnabled(0);
    Draw("file:\"" + tilePath + "\"");
    EXPECT_EQ(canvas.CountNot(RECT{0, 0, 80, 60}, kWhite), 0);
}

}  // namespace
