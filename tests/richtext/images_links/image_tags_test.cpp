// The image tags in markup: placed box sizes through Measure and the line
// records, and the pixels Draw puts on a canvas.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "tests/fixtures/images_links/test_resources.h"
#include "tests/support/files.h"
#include "tests/support/image_list.h"
#include "tests/support/layout_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/pictures.h"
#include "win/module.h"

namespace {

using testing_support::kWhite;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kBadgeGreen = RGB(0, 160, 0);
constexpr COLORREF kBadgeOrange = RGB(255, 128, 0);

std::string ModulePath() { return testing_support::FixturePath("picture_module.dll"); }

std::string HandleText(const void* handle) {
    return std::to_string(static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(handle)));
}

bool IsGrey(COLORREF c) { return GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c); }

class ImageTags : public layout_testing::LayoutTest {
protected:
    // Nothing of text in the markup: a line holds the picture alone.
    SIZE MeasureImage(const std::string& markup) { return Measure(markup); }

    RECT DrawAt(const std::string& markup) {
        canvas.Fill(kWhite);
        return MeasureAndDraw(markup);
    }

    COLORREF At(int x, int y) const { return canvas.At(x, y); }
};

// For a window at twice the scale: the resource is the one the number names,
// drawn at its own size unless the markup gives one in pixels, which double,
// as does the shadow's offset.
TEST_F(ImageTags, BitmapSizesAtTwiceTheScale) {
    renderer.SetDotsPerInch(192);
    struct Case {
        const char* markup;
        int width, height;
    };
    const Case cases[] = {
        {"<bmp idres=101>", 40, 20},
        {"<bmp idres=101 width=50%>", 20, 20},
        {"<bmp idres=101 width=40 height=10>", 80, 20},
        {"<bmp idres=101 style=s>", 48, 20},
    };
    for (const Case& c : cases) {
        const SIZE size = MeasureImage(c.markup);
        EXPECT_EQ(size.cx, c.width + 1) << c.markup;
        EXPECT_EQ(size.cy, c.height + 1) << c.markup;
    }
}

TEST_F(ImageTags, BitmapSizesFromPercentagesPixelsAndEmptyValues) {
    struct Case {
        const char* markup;
        int width, height;
    };
    const Case cases[] = {
        {"<bmp idres=101>", 40, 20},
        {"<bmp idres=101 width=50%>", 20, 20},
        {"<bmp idres=101 width=40 height=10>", 40, 10},
        {"<bmp idres=101 width=>", 100, 20},
        {"<bmp idres=101 width=200% height=150%>", 80, 30},
        // A shadow widens the box; the line's height follows the picture alone.
        {"<bmp idres=101 style=s>", 44, 20},
        {"<bmp idres=101 hotstyle=s width=50%>", 24, 20},
    };
    for (const Case& c : cases) {
        const SIZE size = MeasureImage(c.markup);
        EXPECT_EQ(size.cx, c.width + 1) << c.markup;
        EXPECT_EQ(size.cy, c.height + 1) << c.markup;
        ASSERT_GE(Lines().size(), 1u) << c.markup;
        EXPECT_EQ(Lines()[0].lineWidth, c.width) << c.markup;
        EXPECT_EQ(Lines()[0].lineHeight, c.height) << c.markup;
    }
    // Sources that give nothing place nothing.
    for (const char* markup :
         {"<bmp>", "<bmp idres=999>", "<bmp width=50%>", "<bmp idres=101 width=0>",
          "<bmp idres=101 width=-50%>", "<bmp file=C:\\no\\such.bmp>", "<bmp handle=12345>"}) {
        EXPECT_EQ(MeasureImage(markup).cx, 1) << markup;
        EXPECT_EQ(MeasureImage(markup).cy, 1) << markup;
    }
}

TEST_F(ImageTags, BitmapPixelsWithAndWithoutTheKey) {
    DrawAt("<bmp idres=101>");
    EXPECT_EQ(At(5, 10), kRed);
    EXPECT_EQ(At(30, 10), kBlue);
    EXPECT_EQ(At(2, 2), kMagenta);  // no key unless the tag asks for it
    EXPECT_EQ(At(41, 10), kWhite);

    // "mask" alone keys out magenta.
    DrawAt("<bmp idres=101 mask>");
    EXPECT_EQ(At(2, 2), kWhite);
    EXPECT_EQ(At(5, 10), kRed);
    DrawAt("<bmp idres=101 mask=#0000ff>");
    EXPECT_EQ(At(2, 2), kMagenta);
    EXPECT_EQ(At(30, 10), kWhite);

    // Drawn at half its width: the right half of the picture is squeezed in.
    DrawAt("<bmp idres=101 width=50%>");
    EXPECT_EQ(At(5, 15), kRed);
    EXPECT_EQ(At(15, 15), kBlue);
    EXPECT_EQ(At(21, 15), kWhite);
    const RECT drawn = canvas.BoundsOfAllBut(kWhite);
    EXPECT_EQ(drawn.right, 20) << testing_support::Describe(drawn);
    EXPECT_EQ(drawn.bottom, 20) << testing_support::Describe(drawn);
}

TEST_F(ImageTags, AShadowIsDrawnBesideThePicture) {
    DrawAt("<bmp idres=101 mask style=s>");
    EXPECT_EQ(At(30, 10), kBlue);
    // Right of and below the picture, inside the shadow offset: darker, grey.
    const COLORREF right = At(42, 12);
    const COLORREF below = At(20, 22);
    EXPECT_NE(right, kWhite);
    EXPECT_NE(below, kWhite);
    EXPECT_TRUE(IsGrey(right)) << std::hex << right;
    EXPECT_TRUE(IsGrey(below)) << std::hex << below;
    EXPECT_EQ(At(46, 12), kWhite);

    // With both offsets 0 the letter "s" adds nothing: no wider box, no shadow.
    renderer.SetShadow(0, 0, 50, 1, 7, 7);
    EXPECT_EQ(MeasureImage("<bmp idres=101 style=s>").cx, 41);
}

TEST_F(ImageTags, TheHotAreaOfAPictureInALinkHoldsItsShadow) {
    DrawAt("<a href=x><bmp idres=101 style=s></a>");
    ASSERT_EQ(renderer.HotAreas().size(), 1u);
    const RECT area = renderer.HotAreas()[0].rect;
    EXPECT_EQ(area.right - area.left, 44);
    EXPECT_EQ(area.bottom - area.top, 24);
}

TEST_F(ImageTags, IconsAreDrawnAtTwiceTheirHotspot) {
    const int system = GetSystemMetrics(SM_CXICON);
    SIZE size = MeasureImage("<icon idres=110>");
    EXPECT_EQ(size.cx, system + 1);
    EXPECT_EQ(size.cy, GetSystemMetrics(SM_CYICON) + 1);
    DrawAt("<icon idres=110 width=32 height=32>");
    EXPECT_EQ(At(16, 16), kBadgeGreen);
    EXPECT_EQ(At(0, 0), kWhite);  // the icon's own transparent border
    DrawAt("<icon idres=110 width=50% height=50%>");
    EXPECT_EQ(At(8, 8), RGB(255, 128, 0));
    EXPECT_EQ(MeasureImage("<icon idres=110 width=50% height=50%>").cx, system / 2 + 1);

    // A cursor keeps the hotspot it was given: drawn at 10 x 6, whatever the
    // tag asks for.
    ICONINFO info{};
    info.fIcon = FALSE;
    info.xHotspot = 5;
    info.yHotspot = 3;
    info.hbmMask = pictures::MakeBitmap(32, 32, [](int, int) { return RGB(0, 0, 0); });
    info.hbmColor = pictures::MakeBitmap(32, 32, [](int, int) { return RGB(0, 0, 200); });
    HICON given = CreateIconIndirect(&info);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    ASSERT_NE(given, nullptr);
    const std::string markup = "<icon handle=" + HandleText(given) + " width=64 height=64>";
    size = MeasureImage(markup);
    EXPECT_EQ(size.cx, 11);
    EXPECT_EQ(size.cy, 7);
    DrawAt(markup);
    EXPECT_EQ(At(5, 3), RGB(0, 0, 200));
    EXPECT_EQ(At(11, 3), kWhite);
    // The markup's icon is still its writer's.
    EXPECT_EQ(pictures::IconSize(given).cx, 10);
    DestroyIcon(given);

    // An icon with a shadow takes the offsets in width, not in its line's height.
    size = MeasureImage("<icon idres=110 width=32 height=32 style=s>");
    EXPECT_EQ(size.cx, 37);
    EXPECT_EQ(size.cy, 33);
}

TEST_F(ImageTags, StripsOfFrames) {
    struct Case {
        const char* markup;
        int width, height;
        COLORREF centre;
    };
    const Case cases[] = {
        {"<ilst idres=102>", 16, 16, kRed},
        {"<ilst idres=102 index=1>", 16, 16, kGreen},
        {"<ilst idres=102 index=3>", 16, 16, kYellow},
        {"<ilst idres=102 index=2 width=200%>", 32, 16, kBlue},
        // Frames of 16 x 8: frame 5 is the second row's second frame.
        {"<ilst idres=102 cx=16 cy=8 index=5>", 16, 8, kGreen},
        // The line holds a strip's shadow too.
        {"<ilst idres=102 style=s>", 20, 20, kRed},
    };
    for (const Case& c : cases) {
        const SIZE size = MeasureImage(c.markup);
        EXPECT_EQ(size.cx, c.width + 1) << c.markup;
        EXPECT_EQ(size.cy, c.height + 1) << c.markup;
        DrawAt(c.markup);
        EXPECT_EQ(At(c.width / 4 + 4, c.height / 2), c.centre) << c.markup;
    }
    DrawAt("<ilst idres=102 index=1 mask>");
    EXPECT_EQ(At(1, 1), kWhite);
    EXPECT_EQ(At(8, 8), kGreen);

    // Past the last frame, or with no whole row, nothing is placed.
    layout_testing::FontProbe font(canvas.Dc(), layout_testing::kFace, layout_testing::kBodySize);
    for (const char* markup : {"a<ilst idres=102 index=4>b", "a<ilst idres=102 cx=32>b",
                               // A sign is no part of the number: this is frame 4.
                               "a<ilst idres=102 index=-4>b"}) {
        EXPECT_EQ(MeasureImage(markup).cx, font.Width("ab") + 1) << markup;
        EXPECT_TRUE(renderer.AnimationRecords().empty()) << markup;
    }
}

TEST_F(ImageTags, IconsOfTheRenderersImageList) {
    testing_support::ImageList list;
    ASSERT_TRUE(list.Valid());
    HICON badge = (HICON)LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_BADGE),
                                    IMAGE_ICON, 16, 16, 0);
    list.Add(badge);
    DestroyIcon(badge);

    // No list: nothing.
    EXPECT_EQ(MeasureImage("<ilst index=0>").cx, 1);
    renderer.SetImageList(list.Handle(), 16, 16);
    SIZE size = MeasureImage("<ilst index=0>");
    EXPECT_EQ(size.cx, 17);
    EXPECT_EQ(size.cy, 17);
    DrawAt("<ilst index=0>");
    EXPECT_EQ(At(8, 8), kBadgeOrange);
    EXPECT_EQ(MeasureImage("<ilst index=0 width=200% height=8>").cx, 33);
    // The line holds the shadow of an image-list icon.
    size = MeasureImage("<ilst index=0 style=s>");
    EXPECT_EQ(size.cx, 21);
    EXPECT_EQ(size.cy, 21);
    EXPECT_EQ(MeasureImage("<ilst index=1>").cx, 1);
    renderer.SetImageList(nullptr, 0, 0);
}

TEST_F(ImageTags, PicturesFromModulesFilesAndHandles) {
    const std::string fromModule = "<bmp iddll=201 srcdll=\"" + ModulePath() + "\">";
    SIZE size = MeasureImage(fromModule);
    EXPECT_EQ(size.cx, 31);
    EXPECT_EQ(size.cy, 11);
    DrawAt(fromModule);
    EXPECT_EQ(At(15, 5), kCyan);
    // A module named by no full path is not searched for.
    EXPECT_EQ(MeasureImage("<bmp iddll=201 srcdll=picture_module.dll>").cx, 1);
    // Without a module file the renderer's resource module serves, when it has one.
    EXPECT_EQ(MeasureImage("<bmp iddll=201>").cx, 1);
    renderer.SetResourceModule(win::LoadModuleFromFullPath(ModulePath().c_str()).Release(), 1);
    EXPECT_EQ(MeasureImage("<bmp iddll=201>").cx, 31);
    EXPECT_EQ(MeasureImage("<icon iddll=210 width=32 height=32>").cx, 33);
    renderer.SetResourceModule(nullptr, 0);
    EXPECT_EQ(GetModuleHandleA(ModulePath().c_str()), nullptr);

    const std::string folder = pictures::ScratchFolder("image-tags");
    const std::string path = folder + "\\a picture.bmp";
    ASSERT_TRUE(pictures::WriteBmp(path, 12, 6, [](int, int) { return RGB(10, 200, 30); }));
    const std::string fromFile = "<bmp file='" + path + "' width=24>";
    EXPECT_EQ(MeasureImage(fromFile).cx, 25);
    DrawAt(fromFile);
    EXPECT_EQ(At(20, 3), RGB(10, 200, 30));
    const std::string iconPath = folder + "\\an icon.ico";
    ASSERT_TRUE(pictures::WriteIco(iconPath, 32, RGB(0, 0, 200), 4));
    DrawAt("<icon file=\"" + iconPath + "\" width=32 height=32>");
    EXPECT_EQ(At(16, 16), RGB(0, 0, 200));
    EXPECT_EQ(At(1, 1), kWhite);
    testing_support::RemoveTree(folder);

    HBITMAP mine = pictures::MakeBitmap(8, 8, [](int, int) { return RGB(200, 0, 200); });
    DrawAt("<bmp handle=" + HandleText(mine) + ">");
    EXPECT_EQ(At(4, 4), RGB(200, 0, 200));
    EXPECT_EQ(GetObjectType(mine), static_cast<DWORD>(OBJ_BITMAP));
    DeleteObject(mine);
}

TEST_F(ImageTags, DisabledPicturesAreSilhouettesInTheDisabledColour) {
    const COLORREF disabled = RGB(128, 128, 128);
    renderer.SetEnabled(0);
    renderer.SetDisabledColor(disabled);
    DrawAt("<bmp idres=101 mask>");
    EXPECT_EQ(At(5, 10), disabled);
    EXPECT_EQ(At(30, 10), disabled);
    EXPECT_EQ(At(2, 2), kWhite);  // the key stays a hole
    // A named key is a hole too: the disabled look changes colours, not holes.
    DrawAt("<bmp idres=101 mask=magenta>");
    EXPECT_EQ(At(2, 2), kWhite);
    EXPECT_EQ(At(30, 10), disabled);
    DrawAt("<icon idres=110 width=32 height=32>");
    EXPECT_EQ(At(16, 16), disabled);
    EXPECT_EQ(At(0, 0), kWhite);
    DrawAt("<ilst idres=102 index=2 mask>");
    EXPECT_EQ(At(8, 8), disabled);
    EXPECT_EQ(At(1, 1), kWhite);
    // The effect letters give way to the silhouette; a shadow stays.
    DrawAt("<bmp idres=101 mask style=gs>");
    EXPECT_EQ(At(30, 10), disabled);
    EXPECT_NE(At(42, 12), kWhite);
}

TEST_F(ImageTags, TheHoverEffectsWhileTheLinkIsUnderThePointer) {
    const std::string markup =
        "<a href=x><bmp idres=101 hotstyle=g></a> <bmp idres=101 hotstyle=g>";
    DrawAt(markup);
    EXPECT_EQ(At(30, 10), kBlue);
    const RECT area = renderer.HotAreas().at(0).rect;
    renderer.MouseMove(POINT{area.left + 1, area.top + 1});
    canvas.Fill(kWhite);
    renderer.Draw(canvas.Dc(), RECT{0, 0, 900, 600});
    const COLORREF grey = At(30, 10);
    EXPECT_TRUE(IsGrey(grey) && grey != kBlue) << std::hex << grey;
    // The picture outside the link keeps its normal effects.
    const int second = area.right + 5;
    EXPECT_EQ(canvas.At(second + 30, 10), kBlue);
}

TEST_F(ImageTags, APictureThatDoesNotFitWrapsOnce) {
    layout_testing::FontProbe font(canvas.Dc(), layout_testing::kFace, layout_testing::kBodySize);
    renderer.SetMaxWidth(font.Width("words") + 20);
    Measure("words <bmp idres=101>");
    ASSERT_GE(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0].wrapped, 1);
    EXPECT_EQ(Lines()[1].lineWidth, 40);
    // Wider than the whole line: an empty line before it, then it overhangs.
    renderer.SetMaxWidth(30);
    const SIZE size = Measure("<bmp idres=101>");
    ASSERT_GE(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0].lineWidth, 0);
    EXPECT_EQ(Lines()[1].lineWidth, 40);
    EXPECT_EQ(size.cx, 31);
}

}  // namespace
