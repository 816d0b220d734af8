/*
 * Builds the key paths of a class registration; they are relative to ClassRegistrationRoot, not to
 * HKEY_CLASSES_ROOT.
 */
#include "components/class_registration.h"

namespace components {

HKEY ClassRegistrationRoot() { return HKEY_LOCAL_MACHINE; }

std::string ClassKeyPath(const std::string& clsid) { return "SOFTWARE\\Classes\\CLSID\\" + clsid; }

std::string InprocServerKeyPath(const std::string& clsid) {
    return ClassKeyPath(clsid) + "\\InprocServer32";
}

}  // namespace components
