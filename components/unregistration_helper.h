#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace components {

// The private argument that makes the program a helper which unregisters one
// module and ends: "<program> --unregister-module <report handle> "<module path>"".
// The removal starts it (components/module_unregistration.h) so that a module
// that crashes, hangs or ends its process takes only the helper with it.
inline constexpr wchar_t kUnregistrationArgument[] = L"--unregister-module";

struct UnregistrationRequest {
    // The write end of the pipe the parent reads the result from, inherited.
    HANDLE report = nullptr;
    // The module's full path.
    std::wstring modulePath;
};

// The request in a command line as GetCommandLineW gives it: exactly the
// program, the private argument, a handle number and a full path. Nothing for
// any other command line.
std::optional<UnregistrationRequest> UnregistrationRequestIn(const wchar_t* commandLine);

// The helper's whole run: no error dialogs of the system, the DLL search
// narrowed as the program narrows it, the module loaded by its full path, its
// DllUnregisterServer called and its HRESULT (4 bytes) written to the report
// handle once the call has returned. The exit code says how far it got
// (UnregistrationExit); the parent trusts only the report.
int RunUnregistrationHelper(const UnregistrationRequest& request);

enum UnregistrationExit : int {
    kUnregistrationReported = 0,
    kUnregistrationNotLoaded = 1,
    kUnregistrationNoEntry = 2,
    kUnregistrationNotReported = 3,
};

}  // namespace components
