#pragma once

#include <windows.h>
#include <shlwapi.h>

#include <string>

namespace components {

// Closes the browser before its controls are removed: asks its frame windows to
// close for a while (browser 7 and later), then ends every browser process
// (one whose image path IsBrowserImagePath). Blocks the calling thread while it
// works (up to about 7 seconds).
void CloseBrowsers();

// True when the file name of an image path (what follows its last backslash or
// slash) is the browser's, "iexplore.exe", in any letter case. A program whose
// name merely holds the browser's, or that lies in a folder so named, is not
// the browser.
bool IsBrowserImagePath(const std::string& path);

// EnumWindows callback: posts WM_CLOSE to a top-level window of class "IEFrame".
BOOL CALLBACK PostCloseToBrowserFrame(HWND window, LPARAM context);

// Shows, restores and brings to the front the window titled "Internet Explorer",
// without waiting for its program to answer.
void BringBrowserToFront();

// Lets WM_CLOSE reach this process's windows from processes of lower integrity,
// where the system has the filter (Windows Vista and later).
void AllowCloseMessage();

// The browser's version from the system's shdocvw.dll; for the major version 6,
// which that library reports for several browsers, from the "Version" value of
// the browser's machine key. False when the version is unknown.
bool GetBrowserVersion(DLLVERSIONINFO& version);

// The browser's major and minor version read from a "Version" text such as
// "9.11.9600.17843": the leading digits before the first and between the first
// and the second ".", each 0 when its part is missing.
void ParseBrowserVersionText(const char* text, DLLVERSIONINFO& version);

}  // namespace components
