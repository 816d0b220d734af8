/*
 * Classifies the running Windows by the version numbers GetVersionExA reports, answering false
 * when the query fails.
 */
#include "components/windows_version.h"

#include <windows.h>

namespace components {

bool IsWindows95() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExA(&info)) return false;
    return info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && info.dwMajorVersion == 4 &&
           info.dwMinorVersion == 0;
}

bool IsVistaOrLater() {
    OSVERSIONINFOEXA extended{};
    // The size tells GetVersionExA which record it was handed, so it must be set before the call;
    // the short record follows if this one is refused.
    extended.dwOSVersionInfoSize = sizeof extended;
    if (GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&extended))) {
        return extended.dwMajorVersion >= 6;
    }
    // Systems older than Windows NT 4 SP6 know only the short record.
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExA(&info)) return false;
    return info.dwMajorVersion >= 6;
}

}  // namespace components
