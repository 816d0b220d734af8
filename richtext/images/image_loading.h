#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <utility>

#include "richtext/images/image_attributes.h"

// Where the pictures of the image tags come from. Resource ids are the low 16
// bits of the number; id 0 names no resource. "The program's own resources" are
// those of the process's executable.
namespace richtext {

HBITMAP LoadBitmapResource(int id);
HBITMAP LoadBitmapFile(const std::string& path);
// From the module at modulePath (a full path, loaded for the call and freed
// right after), or from resourceModule when the path is empty.
HBITMAP LoadBitmapFromModule(int id, const std::string& modulePath, HMODULE resourceModule);

HICON LoadIconResource(int id, int cx, int cy);
HICON LoadIconFile(const std::string& path, int cx, int cy);
HICON LoadIconFromModule(int id, int cx, int cy, const std::string& modulePath,
                         HMODULE resourceModule);

// Icon index of an image list as a new icon (the caller's), or null when the
// list has no such index. The image-list functions are bound at run time.
HICON ImageListIcon(HIMAGELIST list, int index);

// A picture obtained for one tag. What was loaded for it is released at the
// end of the tag; a handle the markup gave stays its writer's.
template <typename Handle, BOOL(WINAPI* Release)(Handle)>
class TagPicture {
public:
    TagPicture() = default;
    TagPicture(Handle handle, bool owned) : handle_(handle), owned_(owned) {}
    TagPicture(TagPicture&& other) noexcept
        : handle_(std::exchange(other.handle_, nullptr)), owned_(other.owned_) {}
    TagPicture& operator=(TagPicture&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, nullptr);
            owned_ = other.owned_;
        }
        return *this;
    }
    TagPicture(const TagPicture&) = delete;
    TagPicture& operator=(const TagPicture&) = delete;
    ~TagPicture() { Reset(); }

    Handle Get() const { return handle_; }
    bool Owned() const { return owned_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    void Reset() {
        if (handle_ && owned_) Release(handle_);
        handle_ = nullptr;
    }

    Handle handle_ = nullptr;
    bool owned_ = false;
};

inline BOOL WINAPI DeleteBitmap(HBITMAP bitmap) { return DeleteObject(bitmap); }

using TagBitmap = TagPicture<HBITMAP, DeleteBitmap>;
using TagIcon = TagPicture<HICON, DestroyIcon>;

// The first source the tag names, in the order idres, file, iddll, handle.
TagBitmap ObtainBitmap(const ImageAttributes& record, HMODULE resourceModule);
TagIcon ObtainIcon(const ImageAttributes& record, SIZE request, HMODULE resourceModule);

}  // namespace richtext
