#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "tests/support/document_generator.h"
#include "tests/support/image_list.h"
#include "win/module.h"

namespace hostile_markup {

// Everything an image tag of a generated document can name: picture files that
// exist, are broken, are of the wrong kind or are missing; modules that hold
// pictures, hold none or are no module at all; handles of pictures, of other
// GDI objects, of deleted objects and of nothing. Made once for the whole run,
// before the GDI objects are counted, and removed at its end.
class PictureSources {
public:
    PictureSources();
    ~PictureSources();
    PictureSources(const PictureSources&) = delete;
    PictureSources& operator=(const PictureSources&) = delete;

    bool Ready() const { return ready_; }

    // What the documents' image tags name.
    const testing_support::PictureNames& Names() const { return names_; }

    // An image list of two icons, for "ilst" tags without a source.
    HIMAGELIST ImageList() const { return imageList_.Handle(); }
    // The fixture module that holds pictures, loaded for the whole run, for
    // renderers given it as their resource module.
    HMODULE PictureModule() const { return pictureModule_.Get(); }
    const std::string& PictureModulePath() const { return pictureModulePath_; }

    // A handle the document may name that the test adds later (the bitmap of
    // the canvas it draws on, which is selected into that canvas).
    void AddHandle(const void* handle);

private:
    std::string folder_;
    testing_support::PictureNames names_;
    std::string pictureModulePath_;
    win::Module pictureModule_;
    HBITMAP photo_ = nullptr;
    HBITMAP strip_ = nullptr;
    HBITMAP tiny_ = nullptr;
    HICON icon_ = nullptr;
    HBRUSH brush_ = nullptr;
    // Two copies of the icon.
    testing_support::ImageList imageList_;
    bool ready_ = false;
};

}  // namespace hostile_markup
