#pragma once

#include <windows.h>

#include <array>
#include <string>

namespace components {

// What a removed component leaves outside its module files: its class
// registration, its entry in the list of installed programs and the settings it
// saved under its name. Every failure is silent; the removal goes on.

// Deletes the class key CLSID\<clsid> with all it holds where it is
// registered: the machine's classes (HKLM\SOFTWARE\Classes, 32-bit view) and
// the user's own copy (HKCU\Software\Classes) when there is one. Gives back
// the module path that the machine's registration of the class named (empty
// when it could not be read). Refuses an empty clsid, which would name all
// classes.
std::string DeleteClsidKey(const std::string& clsid);

// Writes the keys a component's removal changes (the machine's classes, the
// Uninstall list, the saved values) to disk now, so that a power cut after its
// files went finds its keys gone as well, as far as the registry allows.
void FlushComponentKeys();

// Clears the values of HKLM\...\Uninstall\<clsid> and deletes the key.
void DeleteUninstallEntry(const std::string& clsid);

// Deletes the subkey of an open key with everything below it; true when it is
// gone. Refuses an empty name, which would name the open key itself.
bool DeleteKeyTree(HKEY key, const char* subKey);

// Delete the saved-settings file of a component in the Zelk or the ActiveX
// saved folder, when that folder is held from "Hoxa" down (HoldMakerFolder)
// and the file is no link; one in use goes at the next restart.
void DeleteZelkSavedFile(const std::string& displayName);
void DeleteActiveXSavedFile(const std::string& displayName);

// Deletes the component's two saved values under the user's AppDataLow key
// (Windows Vista and later only), creating that key when it is missing.
void DeleteSavedValues(const std::string& displayName);

// The same saved values, and with the select-all box their whole key, in
// another user's hive (userRoot: HKEY_USERS\<SID>, opened by the caller), as
// an unattended run as the system account clears them for every user whose
// hive is loaded. Nothing is created there.
void DeleteSavedValuesOfUser(HKEY userRoot, const std::string& displayName);
void DeleteSavedValuesKeyOfUser(HKEY userRoot);

// After a removal of everything: empties the ActiveX saved folder (its files,
// never a link nor a sub-folder), held as above, and deletes the
// saved-settings key.
void CleanSavedSettings();

// Deletes a file named by a full path, of any length; false for a path that is
// not full (a bare name would be looked for in the current folder) and when
// the deletion fails.
bool DeleteFileIfNamed(const std::wstring& path);

// Deletes a file as DeleteFileIfNamed does; a file that stays because it is in
// use (error 32: another program holds it open; error 5 on a file that is not
// read-only: another process has loaded the module) is scheduled for deletion
// at the next restart instead (win::ScheduleDeletionAtRestart).
enum class FileDeletion { kDeleted, kScheduled, kFailed };
FileDeletion DeleteFileNowOrAtRestart(const std::wstring& path);

// The name a component's settings are saved under: its display name with every
// space replaced by an underscore.
std::string SavedName(const std::string& displayName);

// Where the cleanup looks: the component's entry in the list of installed
// programs (below HKEY_LOCAL_MACHINE), the user's key of saved values (below
// HKEY_CURRENT_USER) and the names of the component's two values there.
std::string UninstallEntryKey(const std::string& clsid);
extern const char kSavedValuesKey[];
std::array<std::string, 2> SavedValueNames(const std::string& displayName);

}  // namespace components
