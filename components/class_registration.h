#pragma once

#include <windows.h>

#include <string>

namespace components {

// Where a class registration is read and cleared: the machine's own classes.
// HKEY_CLASSES_ROOT would merge in the user's classes (HKCU\Software\Classes),
// which the user can write without elevation; the program runs elevated and
// loads and deletes the module a registration names, so it trusts only the
// machine's. A 32-bit process sees the 32-bit view, where the components live.
HKEY ClassRegistrationRoot();

// "SOFTWARE\Classes\CLSID\" + clsid, below ClassRegistrationRoot().
std::string ClassKeyPath(const std::string& clsid);

// The class's "InprocServer32" key, whose default value is its module path.
std::string InprocServerKeyPath(const std::string& clsid);

// The default value of that key (a string of at most 255 bytes, as stored);
// empty when there is none.
std::string ReadRegisteredModulePath(const std::string& clsid);

}  // namespace components
