#pragma once

#include <windows.h>

#include <string>

#include "win/file_paths.h"
#include "win/unique_handle.h"

namespace win {

struct ModuleTraits {
    using Handle = HMODULE;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { FreeLibrary(h); }
};

// A loaded module, freed when the holder goes.
using Module = Unique<ModuleTraits>;

// True when the process's default DLL search was narrowed to the system folder
// (Windows 7 with KB2533623 and later); the flags below need it.
bool HasSafeDllSearch();

// Narrows the process's default DLL search to the system folder, where the
// system supports it. The program runs elevated and is often started from a
// downloads folder: nothing may be loaded from there by a bare name.
void RestrictDllSearchToSystemFolder();

// The Windows system folder ("C:\Windows\system32" for a 32-bit process on a
// 32-bit system, its 32-bit redirection otherwise), without a trailing backslash.
std::wstring SystemFolder();

// The full path of the running program's own file; empty when it cannot be read.
std::wstring OwnProgramPath();

// Loads a DLL of the system by name from the system folder only.
Module LoadSystemModule(const char* name);

// Loads a module named by a full path; its own folder still serves its
// dependencies. Refuses (empty holder) a path that is not a full path, since a
// bare or relative name would make the loader search folders for it.
Module LoadModuleFromFullPath(const char* path);
Module LoadModuleFromFullPath(const std::wstring& path);

// The address of an export of a loaded module, cast to the function type F.
template <typename F>
F BindProc(HMODULE module, const char* name) {
    if (module == nullptr) return nullptr;
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace win
