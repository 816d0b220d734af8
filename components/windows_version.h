#pragma once

namespace components {

// Windows 95 itself (platform 1, version 4.0): the only system on which
// RegDeleteKeyA removes a whole subtree.
bool IsWindows95();

// Windows Vista or later (major version 6 or more): the browser runs at low
// integrity and components keep their settings in the user's AppDataLow.
bool IsVistaOrLater();

}  // namespace components
