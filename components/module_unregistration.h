#pragma once

#include <windows.h>

#include <string>

namespace components {

// How long one module's DllUnregisterServer may take before its helper is ended.
inline constexpr DWORD kDefaultUnregistrationLimitMs = 30000;

// Unregisters one module in a helper process: the program `helperProgram`
// started with the private argument (components/unregistration_helper.h),
// suspended, put in a job that ends it when this process goes, then resumed,
// without a window. Waits at most limitMs for it; past that the job is ended
// and waited for, so that the module is no longer loaded when the caller
// deletes it. True only when the helper reported a success code (S_FALSE
// included) from DllUnregisterServer. A crash, a hang, an exit inside the call,
// no report, a helper that cannot be started, an empty helper path, a path the
// loader cannot take (IsLoadablePath) and a file that is not there all fail,
// the last three without starting a helper.
bool UnregisterModule(const std::wstring& modulePath, const std::wstring& helperProgram,
                      DWORD limitMs);

}  // namespace components
