#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace hostile {

// Putting a machine into the states the scenarios need, as the maker's
// installers and other programs leave it. Every path and name is code page 949.

std::string Clsid(int slot);
std::string DisplayName(int slot);
std::string ZelkFolder(int slot);     // <Zelk module folder>\<clsid>
std::string ActiveXFolder(int slot);  // <ActiveX module folder>\<clsid>

// A copy of a module fixture variant ("ok", "fail", ...) at path.
bool PlaceModule(const std::string& variant, const std::string& path);

// The same with the wide calls, for full paths of any length and names that no
// code page 949 text spells (the won sign, accented letters, emoji), making
// the folders on the way.
bool MakeFoldersWide(const std::wstring& path);
bool WriteFileWide(const std::wstring& path, const std::string& bytes);
bool PlaceModuleWide(const std::string& variant, const std::wstring& path);
// Whether a folder or file is there, asked of its name (any length).
bool ExistsWide(const std::wstring& path);

// What the fixture modules' DllRegisterServer writes, written directly (as fast
// as a test that prepares a machine a hundred times needs): the class's
// InprocServer32 default value and ThreadingModel (32-bit view) and the module's
// record of its classes, so that its DllUnregisterServer clears them again.
bool RegisterDirectly(const std::string& modulePath, const std::string& clsid);

// An entry in the list of installed programs (32-bit view), with the values the
// removal clears and one it does not name.
bool AddUninstallEntry(const std::string& clsid, const std::string& displayName);

// The component's two saved-settings files and its two saved values.
bool AddSavedSettings(int slot);

// A raw registry value (any type) in the given view (KEY_WOW64_32KEY or _64KEY).
bool SetRawValue(HKEY root, const std::string& key, const std::string& name, DWORD type,
                 const std::string& bytes, REGSAM view = KEY_WOW64_32KEY);

// Things that are not the maker's components, or not picked, that every
// scenario puts beside what it removes: another program's class, Uninstall entry
// and folder; the same class and Uninstall names in the 64-bit view as the
// picked ones; someone else's saved settings. slotsToShadow are the components
// whose class and Uninstall keys get a 64-bit-view namesake.
void AddBystanders(const std::vector<int>& slotsToShadow);
inline constexpr const char* kStrangerClsid = "{0D15EA5E-0000-4000-8000-00000000C1A5}";

// Removes everything the scenarios make: the Hoxa folders (from the Unix side,
// so that links, long paths and unspellable names go too), the catalogue's and
// the bystanders' keys in both views, the fixture records, the system-folder
// files, the saved settings; resets the catalogue and the flags.
void CleanMachine();

// Extra folders a scenario makes outside the Hoxa folder; CleanMachine removes them.
std::string OutsideFolder();  // <Program Files>\HoxaHostileOutside

}  // namespace hostile
