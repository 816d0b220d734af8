#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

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

    // Values of "file" attributes and of "file:" table backgrounds.
    const std::vector<std::string>& Files() const { return files_; }
    // Values of "srcdll" attributes.
    const std::vector<std::string>& Modules() const { return modules_; }
    // Values of "handle" attributes, as decimal numbers.
    const std::vector<std::string>& Handles() const { return handles_; }

    // An image list of two icons, for "ilst" tags without a source.
    HIMAGELIST ImageList() const { return imageList_; }
    // The fixture module that holds pictures, loaded for the whole run, for
    // renderers given it as their resource module.
    HMODULE PictureModule() const { return pictureModule_.Get(); }
    const std::string& PictureModulePath() const { return pictureModulePath_; }

    // A handle the document may name that the test adds later (the bitmap of
    // the canvas it draws on, which is selected into that canvas).
    void AddHandle(const void* handle);

private:
    using CreateListFn = HIMAGELIST(WINAPI*)(int, int, UINT, int, int);
    using ReplaceIconFn = int(WINAPI*)(HIMAGELIST, int, HICON);
    using DestroyListFn = BOOL(WINAPI*)(HIMAGELIST);

    std::string folder_;
    std::vector<std::string> files_;
    std::vector<std::string> modules_;
    std::vector<std::string> handles_;
    std::string pictureModulePath_;
    win::Module pictureModule_;
    win::Module comctl_;
    DestroyListFn destroyList_ = nullptr;
    HIMAGELIST imageList_ = nullptr;
    HBITMAP photo_ = nullptr;
    HBITMAP strip_ = nullptr;
    HBITMAP tiny_ = nullptr;
    HICON icon_ = nullptr;
    HBRUSH brush_ = nullptr;
    bool ready_ = false;
};

}  // namespace hostile_markup
