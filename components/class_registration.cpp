#include "components/class_registration.h"

#include "components/registry_key.h"

namespace components {

HKEY ClassRegistrationRoot() { return HKEY_LOCAL_MACHINE; }

std::string ClassKeyPath(const std::string& clsid) { return "SOFTWARE\\Classes\\CLSID\\" + clsid; }

std::string InprocServerKeyPath(const std::string& clsid) {
    return ClassKeyPath(clsid) + "\\InprocServer32";
}

std::string ReadRegisteredModulePath(const std::string& clsid) {
    if (clsid.empty()) return std::string();
    RegistryKey key;
    key.SetRoot(ClassRegistrationRoot());
    if (!key.SetKey(InprocServerKeyPath(clsid), false)) return std::string();
    return key.ReadString("", "");
}

}  // namespace components
