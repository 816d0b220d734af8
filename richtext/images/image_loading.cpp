/*
 * Loads bitmaps and icons for picture tags from the executable's resources, a file, another module
 * or a handle given in the markup. ObtainBitmap and ObtainIcon pick one source in a fixed order
 * and wrap the result in a holder that knows whether to release it. A source that is named but
 * fails to load gives an empty holder; the next one is not tried. Image-list icons take a path of
 * their own, through functions looked up in comctl32 at run time.
 */
#include "richtext/images/image_loading.h"

#include <cstdint>

#include "win/module.h"

namespace richtext {

namespace {

// The id travels in the pointer value itself, so no string is read. Id 65637 (0x10065) names the
// same resource as 101 (0x65).
LPCSTR ResourceName(int id) { return MAKEINTRESOURCEA(static_cast<WORD>(id & 0xFFFF)); }

// This handle carries no reference of its own, so it must not be freed.
HMODULE OwnResources() { return GetModuleHandleA(nullptr); }

// Shared by the bitmap and icon loaders. An id of 0 ends the call before any module is loaded;
// with an empty path, resourceModule is used and stays loaded.
template <typename Handle>
Handle LoadFromModule(int id, const std::string& modulePath, HMODULE resourceModule, UINT type,
                      int cx, int cy, UINT flags) {
    if (id == 0) return nullptr;
    if (modulePath.empty()) {
        // Given a null module, LoadImage would look for one of the system's predefined pictures
        // under this id.
        if (resourceModule == nullptr) return nullptr;
        return static_cast<Handle>(
            LoadImageA(resourceModule, ResourceName(id), type, cx, cy, flags));
    }
    // The picture outlives the module: LoadImage copies it out of the resource.
    win::Module module = win::LoadModuleFromFullPath(modulePath.c_str());
    if (!module) return nullptr;
    return static_cast<Handle>(LoadImageA(module.Get(), ResourceName(id), type, cx, cy, flags));
}

template <typename Handle>
Handle HandleOf(std::uint32_t value) {
    // Going through uintptr_t widens the value with zero bits in a 64-bit process; 0 becomes a
    // null handle.
    return reinterpret_cast<Handle>(static_cast<std::uintptr_t>(value));
}

// The image-list functions of whichever common-controls library the process
// made its lists with: the one already loaded, else the system's own.
class ImageListFunctions {
public:
    ImageListFunctions() {
        HMODULE loaded = nullptr;
        // With flags 0 the call adds a reference to the library, so the holder has one of its own
        // to give back and the bound functions stay loaded as long as it lives.
        if (GetModuleHandleExA(0, "comctl32.dll", &loaded)) {
            module_ = win::Module(loaded);
        } else {
            module_ = win::LoadSystemModule("comctl32.dll");
        }
        getImageCount_ = win::BindProc<GetImageCountFn>(module_.Get(), "ImageList_GetImageCount");
        getIcon_ = win::BindProc<GetIconFn>(module_.Get(), "ImageList_GetIcon");
    }

    HICON Icon(HIMAGELIST list, int index) const {
        // A function that could not be bound ends in no icon instead of a call through a null
        // pointer.
        if (!getImageCount_ || !getIcon_ || list == nullptr || index < 0) return nullptr;
        if (index >= getImageCount_(list)) return nullptr;
        return getIcon_(list, index, 0);
    }

private:
    using GetImageCountFn = int(WINAPI*)(HIMAGELIST);
    using GetIconFn = HICON(WINAPI*)(HIMAGELIST, int, UINT);

    win::Module module_;
    GetImageCountFn getImageCount_ = nullptr;
    GetIconFn getIcon_ = nullptr;
};

}  // namespace

// Sizes of 0 without LR_DEFAULTSIZE keep the resource's own size. Without LR_CREATEDIBSECTION the
// result is a display-compatible bitmap, unlike those from the file and module loaders.
HBITMAP LoadBitmapResource(int id) {
    if (id == 0) return nullptr;
    return static_cast<HBITMAP>(
        LoadImageA(OwnResources(), ResourceName(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

// LR_LOADFROMFILE makes LoadImage read the name as a path. LR_CREATEDIBSECTION gives a DIB
// section, not a bitmap converted to the display's format.
HBITMAP LoadBitmapFile(const std::string& path) {
    return static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                           LR_CREATEDIBSECTION | LR_DEFAULTSIZE | LR_LOADFROMFILE));
}

HBITMAP LoadBitmapFromModule(int id, const std::string& modulePath, HMODULE resourceModule) {
    return LoadFromModule<HBITMAP>(id, modulePath, resourceModule, IMAGE_BITMAP, 0, 0,
                                   LR_CREATEDIBSECTION | LR_DEFAULTSIZE);
}

// LoadImage stretches the icon to cx by cy; a side of 0 takes the resource's own size.
HICON LoadIconResource(int id, int cx, int cy) {
    if (id == 0) return nullptr;
    return static_cast<HICON>(
        LoadImageA(OwnResources(), ResourceName(id), IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR));
}

HICON LoadIconFile(const std::string& path, int cx, int cy) {
    return static_cast<HICON>(
        LoadImageA(nullptr, path.c_str(), IMAGE_ICON, cx, cy, LR_LOADFROMFILE));
}

HICON LoadIconFromModule(int id, int cx, int cy, const std::string& modulePath,
                         HMODULE resourceModule) {
    return LoadFromModule<HICON>(id, modulePath, resourceModule, IMAGE_ICON, cx, cy,
                                 LR_DEFAULTCOLOR);
}

// The functions are bound anew on each call, and the temporary object keeps the library loaded
// until the icon has been made.
HICON ImageListIcon(HIMAGELIST list, int index) {
    if (list == nullptr) return nullptr;
    return ImageListFunctions().Icon(list, index);
}

// Loaded pictures are marked as owned even when loading failed; the holder tests for null before
// it releases.
TagBitmap ObtainBitmap(const ImageAttributes& record, HMODULE resourceModule) {
    if (record.idRes != 0) return TagBitmap(LoadBitmapResource(record.idRes), true);
    if (!record.file.empty()) return TagBitmap(LoadBitmapFile(record.file), true);
    if (record.idDll != 0) {
        return TagBitmap(LoadBitmapFromModule(record.idDll, record.srcDll, resourceModule), true);
    }
    // A handle of another kind of GDI object would be read as a bitmap's header.
    HBITMAP given = HandleOf<HBITMAP>(record.handle);
    // GetObjectType returns 0 for a handle GDI does not know, so such a value is dropped as well.
    if (given && GetObjectType(given) != OBJ_BITMAP) given = nullptr;
    return TagBitmap(given, false);
}

// The requested size affects loaded icons only; a handle from the markup keeps the size it has.
TagIcon ObtainIcon(const ImageAttributes& record, SIZE request, HMODULE resourceModule) {
    const int cx = request.cx;
    const int cy = request.cy;
    if (record.idRes != 0) return TagIcon(LoadIconResource(record.idRes, cx, cy), true);
    if (!record.file.empty()) return TagIcon(LoadIconFile(record.file, cx, cy), true);
    if (record.idDll != 0) {
        return TagIcon(LoadIconFromModule(record.idDll, cx, cy, record.srcDll, resourceModule),
                       true);
    }
    return TagIcon(HandleOf<HICON>(record.handle), false);
}

}  // namespace richtext
