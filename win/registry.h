#pragma once

#include <windows.h>

#include "win/unique_handle.h"

namespace win {

struct RegKeyTraits {
    using Handle = HKEY;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { RegCloseKey(h); }
};

// An open registry key, closed when the holder goes.
using RegKey = Unique<RegKeyTraits>;

// Opens root\path with the given access; an empty holder on failure.
RegKey OpenRegKey(HKEY root, const char* path, REGSAM access);

// Opens or creates root\path (non-volatile) with the given access; an empty
// holder on failure.
RegKey CreateRegKey(HKEY root, const char* path, REGSAM access);

}  // namespace win
