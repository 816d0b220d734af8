// Every pass loads its pictures again and releases them at the end of their
// tag: many passes over every kind of picture leave no GDI object behind, and
// the device context as it was.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "richtext/renderer/markup_renderer.h"
#include "tests/fixtures/images_links/test_resources.h"
#include "tests/support/canvas.h"
#include "tests/support/files.h"
#include "tests/support/gdi_objects.h"
#include "tests/support/image_list.h"
#include "tests/support/paths.h"
#include "tests/support/pictures.h"

namespace {

TEST(PictureObjects, PassesKeepNoObjectOfTheirPictures) {
    const std::string folder = pictures::ScratchFolder("picture-objects");
    const std::string file = folder + "\\file.bmp";
    ASSERT_TRUE(pictures::WriteBmp(file, 20, 10, [](int x, int) { return RGB(x * 10, 0, 0); }));
    const std::string iconFile = folder + "\\file.ico";
    ASSERT_TRUE(pictures::WriteIco(iconFile, 32, RGB(0, 0, 200), 2));

    testing_support::ImageList list(1);
    ASSERT_TRUE(list.Valid());
    HICON badge = static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_BADGE), IMAGE_ICON, 16, 16, 0));
    list.Add(badge);
    DestroyIcon(badge);

    const std::string module = testing_support::FixturePath("picture_module.dll");
    const std::string markup =
        "<a href=x><bmp idres=101 style=s hotstyle=g mask></a> <icon idres=110 style=s> "
        "<ilst idres=102 speed=1 mask> <ilst index=0 style=s> <bmp file=\"" +
        file +
        "\"> "
        "<icon file=\"" +
        iconFile + "\"> <bmp iddll=201 srcdll=\"" + module +
        "\"> "
        "<icon iddll=210 srcdll=\"" +
        module +
        "\"> <hr width=20> <string idres=120> "
        "<bmp idres=999> <ilst idres=102 index=9>";

    testing_support::Canvas canvas(600, 120);
    richtext::MarkupRenderer renderer;
    renderer.SetImageList(list.Handle(), 16, 16);
    auto passes = [&](int count, bool enabled) {
        renderer.SetEnabled(enabled);
        for (int i = 0; i < count; ++i) {
            SIZE size{};
            renderer.Measure(canvas.Dc(), markup.c_str(), size);
            const RECT rect{0, 0, size.cx, size.cy};
            renderer.Draw(canvas.Dc(), rect);
            renderer.TickAnimations();
            renderer.Draw(canvas.Dc(), rect);
            renderer.MouseMove(POINT{5, 5});
        }
    };
    // The first passes load what stays loaded for good (the module's pieces,
    // fonts the system caches).
    passes(3, true);
    HGDIOBJ fontBefore = GetCurrentObject(canvas.Dc(), OBJ_FONT);
    const int before = testing_support::CreatableGdiObjects();
    passes(150, true);
    passes(150, false);
    const int after = testing_support::CreatableGdiObjects();
    // One leaked object per picture and pass would be thousands.
    EXPECT_LT(before - after, 50) << before << " before, " << after << " after";
    EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_FONT), fontBefore);
    EXPECT_EQ(GetModuleHandleA(module.c_str()), nullptr);

    renderer.SetImageList(nullptr, 0, 0);
    testing_support::RemoveTree(folder);
}

}  // namespace
