#pragma once

#include <string>
#include <vector>

#include "components/catalogue.h"
#include "components/class_key_targets.h"
#include "components/removal_report.h"

namespace components {

// What the browser and Windows keep about a component beyond its class, its
// files and its Uninstall entry: the browser's download record and the files
// it names, its add-on records (statistics, settings, pre-approval, helper
// object, toolbar places), what its class key points to, the shared-file
// records of its modules and the browser's elevation and drag-and-drop
// policies for its folders. Kill bits (ActiveX Compatibility) are never
// touched: they keep a vulnerable control from running again.

// One class of the component (its own, and for entry 7 each companion): what
// its records point to, read while they are still there.
struct ClassRecords {
    std::string clsid;
    ClassKeyTargets classKey;
    // The files the download record names (its INF and Contains\Files), with
    // environment strings expanded.
    std::vector<std::wstring> downloadedFiles;
};

struct ComponentRecords {
    std::vector<ClassRecords> classes;
    // The component's own folders (its folder in each module folder).
    std::vector<std::wstring> ownFolders;
    // The module files its registrations named, expanded.
    std::vector<std::wstring> moduleFiles;
};

// Read at the start of a component's removal, before its module is
// unregistered and its class key goes.
ComponentRecords ReadComponentRecords(const ComponentRecord& component);

// At the end of a component's removal, once its files, folders and classes
// went: clears each record of the component that is still there, with a log
// line for each thing removed. Files named by a download record go only when
// they lie in the Windows folder's "Downloaded Program Files" or in the
// component's own folders, every folder of their path held and the file no
// link; one in use goes at the next restart.
void ClearComponentRecords(const ComponentRecords& records, RemovalReport& report);

// What is left of a component's records after its removal: each record the
// clearing takes that is still there, as the log names it, and apart the
// files the system deletes at its next restart.
struct RecordsLeft {
    std::vector<std::string> stayed;
    std::vector<std::string> awaitingRestart;
    bool Gone() const { return stayed.empty() && awaitingRestart.empty(); }
};
RecordsLeft FindRecordsLeft(const ComponentRecords& records);

// Where the records live (32-bit view for the machine's).
extern const char kDistributionUnitsKey[];  // below HKEY_LOCAL_MACHINE
extern const char kUserExtStatsKey[];       // below HKEY_CURRENT_USER
extern const char kUserExtSettingsKey[];    // below HKEY_CURRENT_USER
extern const char kPreApprovedKey[];        // below HKEY_LOCAL_MACHINE
extern const char kHelperObjectsKey[];      // below HKEY_LOCAL_MACHINE
extern const char kMachineToolbarKey[];     // below HKEY_LOCAL_MACHINE, a value per class
extern const char kUserToolbarKey[];        // below HKEY_CURRENT_USER, a value per class
extern const char kSharedDllsKey[];         // below HKEY_LOCAL_MACHINE
extern const char kModuleUsageKey[];        // below HKEY_LOCAL_MACHINE
extern const char kElevationPolicyKey[];    // below HKEY_LOCAL_MACHINE
extern const char kDragDropPolicyKey[];     // below HKEY_LOCAL_MACHINE

// A path from a record as it is compared and acted on: environment strings
// expanded, "/" made "\", without a trailing separator; empty for a path that
// is not full, not exactly text, or that names "." or "..".
std::wstring ExpandedPath(const std::string& recorded);

// Whether path is folder itself or lies below it, letter case ignored.
bool IsAtOrBelow(const std::wstring& path, const std::wstring& folder);

}  // namespace components
