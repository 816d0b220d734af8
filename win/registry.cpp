/*
 * Opens or creates registry keys as self-closing holders; the error code is dropped.
 */
#include "win/registry.h"

namespace win {

RegKey OpenRegKey(HKEY root, const char* path, REGSAM access) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path, 0, access, &key) != ERROR_SUCCESS) return RegKey();
    return RegKey(key);
}

}  // namespace win

namespace win {

RegKey CreateRegKey(HKEY root, const char* path, REGSAM access) {
    HKEY key = nullptr;
    // An existing key is opened with its values kept, and missing keys along the path are created
    // too.
    if (RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return RegKey();
    }
    return RegKey(key);
}

}  // namespace win
