/*
 * Builds, on disk and in memory, the stock of names that generated documents draw their image tags
 * from, good ones mixed with ones that must fail. The constructor writes the files, loads the
 * module and creates the GDI objects, then records them as text in names_. Paths stay as they are,
 * while handles become decimal numbers. One flag gathers the outcome, so a caller checks Ready()
 * before it uses the names.
 */
#include "tests/hostile/markup/picture_sources.h"

#include <cstdint>

#include "tests/fixtures/images_links/test_resources.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/pictures.h"
#include "win/code_page_text.h"

namespace hostile_markup {

namespace {

// Decimal text of the handle's low 32 bits, which are all that Windows uses of a GDI or user
// handle: 0x1F yields "31".
std::string Number(const void* handle) {
    return std::to_string(static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(handle)));
}

}  // namespace

PictureSources::PictureSources() {
    // One folder per process: the parts of the long run share a prefix.
    folder_ = pictures::ScratchFolder("hostile-markup-" + std::to_string(GetCurrentProcessId()));
    const std::string photo = folder_ + "\\photo.bmp";
    const std::string strip = folder_ + "\\strip.bmp";
    const std::string icon = folder_ + "\\badge.ico";
    const std::string broken = folder_ + "\\broken.bmp";
    const std::string empty = folder_ + "\\empty.ico";
    const std::string blanks = folder_ + "\\name with blanks.bmp";
    bool written =
        pictures::WriteBmp(photo, 24, 12, [](int x, int) { return RGB(x * 10, 40, 200); }) &&
        pictures::WriteBmp(strip, 48, 12, [](int x, int) { return RGB(0, x * 5, 0); }) &&
        pictures::WriteBmp(blanks, 3, 70, [](int, int y) { return RGB(y, 0, 0); }) &&
        pictures::WriteIco(icon, 32, RGB(0, 0, 200), 2) &&
        testing_support::WriteFileBytes(broken, std::string("BM\x10\0\0\0", 6) + "no bitmap") &&
        testing_support::WriteFileBytes(empty, "");
    // Only the first six are written above. The folder itself is a path that exists but is no
    // file, and the 300-letter name is longer than MAX_PATH (260).
    names_.files = {photo,
                    strip,
                    icon,
                    broken,
                    empty,
                    blanks,
                    folder_,
                    folder_ + "\\missing.bmp",
                    "missing.bmp",
                    "C:\\no such folder\\x.ico",
                    "\\\\no-such-server\\share\\x.bmp",
                    std::string(300, 'x') + ".bmp",
                    folder_ + "\\\xC1\xA6\xB0\xC5.bmp",
                    ""};

    pictureModulePath_ = testing_support::FixturePath("picture_module.dll");
    pictureModule_ = win::LoadModuleFromFullPath(pictureModulePath_.c_str());
    names_.modules = {pictureModulePath_,
                      pictureModulePath_,
                      win::NarrowForDisplay(win::SystemFolder()) + "\\user32.dll",
                      broken,
                      folder_ + "\\missing.dll",
                      "picture_module.dll",
                      "\\\\no-such-server\\share\\x.dll",
                      ""};

    // The factors keep each colour within a byte, as RGB would cut off more: here 19 * 12 = 228,
    // in the strip 63 * 4 = 252.
    photo_ = pictures::MakeBitmap(20, 10, [](int x, int) { return RGB(200, x * 12, 0); });
    strip_ = pictures::MakeBitmap(64, 16, [](int x, int) { return RGB(x * 4, 0, 90); });
    tiny_ = pictures::MakeBitmap(1, 1, [](int, int) { return RGB(1, 2, 3); });
    icon_ = static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_BADGE), IMAGE_ICON, 16, 16, 0));
    brush_ = CreateSolidBrush(RGB(9, 9, 9));
    HBITMAP deleted = pictures::MakeBitmap(4, 4, [](int, int) { return RGB(0, 0, 0); });
    // Taken while the bitmap still exists. Windows may give the same value to a later object, so
    // this number can come to name a live one.
    const std::string deletedNumber = Number(deleted);
    DeleteObject(deleted);
    names_.handles = {Number(photo_), Number(strip_), Number(tiny_), Number(icon_),
                      Number(brush_), deletedNumber,  "0",           "1",
                      "-1",           "4294967295",   "0x10"};

    imageList_.Add(icon_);
    imageList_.Add(icon_);
    ready_ = written && pictureModule_ && photo_ && strip_ && tiny_ && icon_ && brush_ &&
             imageList_.Valid();
}

// An icon needs DestroyIcon, the bitmaps and the brush DeleteObject. Each is tested for null
// because the constructor may have failed halfway.
PictureSources::~PictureSources() {
    if (icon_) DestroyIcon(icon_);
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(photo_), static_cast<HGDIOBJ>(strip_),
                           static_cast<HGDIOBJ>(tiny_), static_cast<HGDIOBJ>(brush_)}) {
        if (object) DeleteObject(object);
    }
    testing_support::RemoveTree(folder_);
}

// Only the number is kept: the caller still owns the object, and the destructor does not delete
// it.
void PictureSources::AddHandle(const void* handle) { names_.handles.push_back(Number(handle)); }

}  // namespace hostile_markup
