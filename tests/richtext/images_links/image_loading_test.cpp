/*
 * Loads real bitmaps and icons from the test program's resources, from files, from a module and
 * from handles, and checks size, pixels and ownership. Pixel colours show which picture or icon
 * image was really chosen, read through PixelOf for bitmaps and IconPixel for icons. What the
 * plain load functions return is released by the test itself, while ObtainBitmap and ObtainIcon
 * return holders that know whether they own their handle. Files are written to scratch folders and
 * removed again within the same test.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "richtext/images/image_loading.h"
#include "tests/fixtures/images_links/test_resources.h"
#include "tests/support/canvas.h"
#include "tests/support/files.h"
#include "tests/support/image_list.h"
#include "tests/support/paths.h"
#include "tests/support/pictures.h"
#include "win/module.h"

using pictures::BitmapSize;
using pictures::IconSize;

namespace {

std::string ModulePath() { return testing_support::FixturePath("picture_module.dll"); }

// The colour of one pixel of a bitmap.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
    // A bitmap's pixels can be read only while it is selected into a memory context. The previous
    // object is put back before the context goes, because a bitmap still selected cannot be
    // deleted by the caller.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    COLORREF colour = GetPixel(dc, x, y);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return colour;
}

// The colour an icon shows at one pixel, drawn on white.
COLORREF IconPixel(HICON icon, int x, int y) {
    // Zero width and height without DI_DEFAULTSIZE draw the icon at its actual size, so
    // coordinates are the icon's own. Transparent pixels leave the canvas white.
    testing_support::Canvas canvas(64, 64);
    DrawIconEx(canvas.Dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    return canvas.At(x, y);
}

}  // namespace

TEST(ImageLoading, BitmapsFromTheProgramsResourcesFilesAndModules) {
    HBITMAP own = richtext::LoadBitmapResource(IDB_PHOTO);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(BitmapSize(own).cx, 40);
    EXPECT_EQ(BitmapSize(own).cy, 20);
    EXPECT_EQ(PixelOf(own, 30, 10), RGB(0, 0, 255));
    DeleteObject(own);
    // The id is the low 16 bits of the number.
    HBITMAP wrapped = richtext::LoadBitmapResource(0x10000 + IDB_STRIP);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(BitmapSize(wrapped).cx, 64);
    DeleteObject(wrapped);
    EXPECT_EQ(richtext::LoadBitmapResource(0), nullptr);
    EXPECT_EQ(richtext::LoadBitmapResource(999), nullptr);

    const std::string folder = pictures::ScratchFolder("bitmap-files");
    const std::string path = folder + "\\with blank.bmp";
    // The two halves differ in colour, so the pixel at x = 20 proves that the columns came through
    // in order, which the size alone would not.
    ASSERT_TRUE(pictures::WriteBmp(
        path, 24, 12, [](int x, int) { return x < 12 ? RGB(0, 128, 0) : RGB(200, 100, 50); }));
    HBITMAP file = richtext::LoadBitmapFile(path);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(BitmapSize(file).cx, 24);
    EXPECT_EQ(BitmapSize(file).cy, 12);
    EXPECT_EQ(PixelOf(file, 20, 3), RGB(200, 100, 50));
    DeleteObject(file);
    EXPECT_EQ(richtext::LoadBitmapFile(folder + "\\missing.bmp"), nullptr);
    EXPECT_EQ(richtext::LoadBitmapFile(""), nullptr);
    testing_support::RemoveTree(folder);

    HBITMAP fromModule = richtext::LoadBitmapFromModule(IDB_MODULE_PHOTO, ModulePath(), nullptr);
    ASSERT_NE(fromModule, nullptr) << ModulePath();
    EXPECT_EQ(BitmapSize(fromModule).cx, 30);
    EXPECT_EQ(PixelOf(fromModule, 5, 5), RGB(0, 255, 255));
    DeleteObject(fromModule);
    // The module was freed once the picture was out.
    EXPECT_EQ(GetModuleHandleA(ModulePath().c_str()), nullptr);
}

TEST(ImageLoading, ModulesAreNamedByFullPathOrTakenFromTheRenderer) {
    // A bare or relative name would make the loader search folders for it.
    EXPECT_EQ(richtext::LoadBitmapFromModule(IDB_MODULE_PHOTO, "picture_module.dll", nullptr),
              nullptr);
    EXPECT_EQ(
        richtext::LoadBitmapFromModule(IDB_MODULE_PHOTO, "fixtures\\picture_module.dll", nullptr),
        nullptr);
    EXPECT_EQ(richtext::LoadBitmapFromModule(IDB_MODULE_PHOTO, "", nullptr), nullptr);
    EXPECT_EQ(richtext::LoadBitmapFromModule(0, ModulePath(), nullptr), nullptr);

    // An empty path takes the renderer's resource module, which stays loaded.
    win::Module module = win::LoadModuleFromFullPath(ModulePath().c_str());
    ASSERT_TRUE(module);
    // The handle is only borrowed here: module keeps the single reference until the test ends.
    HBITMAP fromRenderer = richtext::LoadBitmapFromModule(IDB_MODULE_PHOTO, "", module.Get());
    ASSERT_NE(fromRenderer, nullptr);
    EXPECT_EQ(BitmapSize(fromRenderer).cy, 10);
    DeleteObject(fromRenderer);
    HICON icon = richtext::LoadIconFromModule(IDI_MODULE_BADGE, 32, 32, "", module.Get());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(IconPixel(icon, 16, 16), RGB(0, 160, 0));
    DestroyIcon(icon);
    // Had a loader freed the borrowed handle, the count would have dropped to zero and this would
    // be null.
    EXPECT_NE(GetModuleHandleA(ModulePath().c_str()), nullptr);
}

// The badge is green in its 32 pixel image and orange in its 16 pixel one, so the centre pixel
// tells which image was taken.
TEST(ImageLoading, IconsAreLoadedAtTheRequestedSize) {
    HICON large = richtext::LoadIconResource(IDI_BADGE, 32, 32);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(IconSize(large).cx, 32);
    EXPECT_EQ(IconPixel(large, 16, 16), RGB(0, 160, 0));
    // The border is transparent.
    EXPECT_EQ(IconPixel(large, 0, 0), RGB(255, 255, 255));
    DestroyIcon(large);

    HICON small = richtext::LoadIconResource(IDI_BADGE, 16, 16);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(IconSize(small).cx, 16);
    EXPECT_EQ(IconPixel(small, 8, 8), RGB(255, 128, 0));
    DestroyIcon(small);

    // A size the file does not hold is scaled from the nearest image.
    HICON scaled = richtext::LoadIconResource(IDI_BADGE, 48, 48);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(IconSize(scaled).cx, 48);
    DestroyIcon(scaled);
    EXPECT_EQ(richtext::LoadIconResource(0, 32, 32), nullptr);

    const std::string folder = pictures::ScratchFolder("icon-files");
    const std::string path = folder + "\\blue.ico";
    ASSERT_TRUE(pictures::WriteIco(path, 32, RGB(0, 0, 200), 4));
    HICON file = richtext::LoadIconFile(path, 32, 32);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(IconPixel(file, 16, 16), RGB(0, 0, 200));
    // This pixel lies in the transparent border, so the canvas shows through.
    EXPECT_EQ(IconPixel(file, 2, 2), RGB(255, 255, 255));
    DestroyIcon(file);
    EXPECT_EQ(richtext::LoadIconFile(folder + "\\missing.ico", 32, 32), nullptr);
    testing_support::RemoveTree(folder);

    HICON fromModule =
        richtext::LoadIconFromModule(IDI_MODULE_BADGE, 16, 16, ModulePath(), nullptr);
    ASSERT_NE(fromModule, nullptr);
    EXPECT_EQ(IconPixel(fromModule, 8, 8), RGB(255, 128, 0));
    DestroyIcon(fromModule);
    // With neither a path nor a renderer module there is nothing to load from.
    EXPECT_EQ(richtext::LoadIconFromModule(IDI_MODULE_BADGE, 16, 16, "", nullptr), nullptr);
}

TEST(ImageLoading, TheFirstSourceTheTagNamesWinsAndOnlyLoadedPicturesAreReleased) {
    // Three sources are named at once, and the width of 40 shows that idRes is taken before the
    // file and the module id.
    richtext::ImageAttributes record;
    record.idRes = IDB_PHOTO;
    record.file = "C:\\missing.bmp";
    record.idDll = IDB_MODULE_PHOTO;
    {
        // The inner block ends the holder's life, which releases the bitmap it loaded.
        richtext::TagBitmap bitmap = richtext::ObtainBitmap(record, nullptr);
        ASSERT_TRUE(bitmap);
        EXPECT_TRUE(bitmap.Owned());
        EXPECT_EQ(BitmapSize(bitmap.Get()).cx, 40);
    }
    // idres names a picture that is not there: the later sources are not tried.
    record.idRes = 999;
    EXPECT_FALSE(richtext::ObtainBitmap(record, nullptr));
    // A zero id and an empty file count as not named, so the search moves on to the module, whose
    // bitmap is 30 wide.
    record.idRes = 0;
    record.file.clear();
    record.srcDll = ModulePath();
    EXPECT_EQ(BitmapSize(richtext::ObtainBitmap(record, nullptr).Get()).cx, 30);

    HBITMAP mine = pictures::MakeBitmap(6, 4, [](int, int) { return RGB(1, 2, 3); });
    richtext::ImageAttributes byHandle;
    // Windows handles for GDI and USER objects have only 32 significant bits, so the cast loses
    // nothing even in a 64-bit process.
    byHandle.handle = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(mine));
    {
        richtext::TagBitmap bitmap = richtext::ObtainBitmap(byHandle, nullptr);
        EXPECT_EQ(bitmap.Get(), mine);
        EXPECT_FALSE(bitmap.Owned());
    }
    // The markup's writer still has its bitmap.
    EXPECT_EQ(GetObjectType(mine), static_cast<DWORD>(OBJ_BITMAP));
    DeleteObject(mine);

    // A handle of something else is no bitmap.
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    byHandle.handle = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(brush));
    EXPECT_FALSE(richtext::ObtainBitmap(byHandle, nullptr));
    // Turning the handle down must not delete it either.
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    DeleteObject(brush);

    // The icon's own handle is drawn at its own size and stays its writer's.
    ICONINFO info{};
    info.fIcon = FALSE;  // a cursor keeps the hotspot it is given
    // The expected size is twice the hotspot, here 10 x 6, although the bitmaps are 32 x 32. An
    // ordinary icon has its hotspot at the centre, so the same rule gives its full size.
    info.xHotspot = 5;
    info.yHotspot = 3;
    info.hbmMask = pictures::MakeBitmap(32, 32, [](int, int) { return RGB(0, 0, 0); });
    info.hbmColor = pictures::MakeBitmap(32, 32, [](int, int) { return RGB(9, 9, 9); });
    HICON given = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so they are still the test's to delete, even when it
    // fails.
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    ASSERT_NE(given, nullptr);
    richtext::ImageAttributes iconRecord;
    iconRecord.handle = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(given));
    {
        richtext::TagIcon icon = richtext::ObtainIcon(iconRecord, SIZE{32, 32}, nullptr);
        EXPECT_EQ(icon.Get(), given);
        EXPECT_FALSE(icon.Owned());
        // Twice its hotspot.
        EXPECT_EQ(IconSize(icon.Get()).cx, 10);
        EXPECT_EQ(IconSize(icon.Get()).cy, 6);
    }
    // The holder is gone by now, and the icon still answers with its size.
    EXPECT_EQ(IconSize(given).cx, 10);
    DestroyIcon(given);

    richtext::ImageAttributes ownIcon;
    ownIcon.idRes = IDI_BADGE;
    // This one was loaded by id, so the holder owns it and the test has no DestroyIcon for it.
    richtext::TagIcon loaded = richtext::ObtainIcon(ownIcon, SIZE{16, 16}, nullptr);
    EXPECT_TRUE(loaded.Owned());
    EXPECT_EQ(IconSize(loaded.Get()).cx, 16);
}

TEST(ImageLoading, ImageListIconsByIndex) {
    testing_support::ImageList images;
    ASSERT_TRUE(images.Valid());
    HIMAGELIST list = images.Handle();
    HICON badge = richtext::LoadIconResource(IDI_BADGE, 16, 16);
    ASSERT_EQ(images.Add(badge), 0);
    ASSERT_EQ(images.Add(badge), 1);
    // The list keeps its own copy of the image, so the badge can go at once.
    DestroyIcon(badge);

    // The result is a new icon apart from the list, and the caller destroys it.
    HICON second = richtext::ImageListIcon(list, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(IconSize(second).cx, 16);
    EXPECT_EQ(IconPixel(second, 8, 8), RGB(255, 128, 0));
    DestroyIcon(second);
    // Two icons make 0 and 1 the valid indexes; one past the end, a negative index and a null list
    // all give null.
    EXPECT_EQ(richtext::ImageListIcon(list, 2), nullptr);
    EXPECT_EQ(richtext::ImageListIcon(list, -1), nullptr);
    EXPECT_EQ(richtext::ImageListIcon(nullptr, 0), nullptr);
}
