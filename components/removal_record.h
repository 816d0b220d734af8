#pragma once

#include <string>
#include <vector>

#include "components/catalogue.h"

namespace components {

// What a removal has under way, kept in the machine's registry (below
// HKEY_LOCAL_MACHINE, as this 32-bit process sees it: the 32-bit view) from
// before its first change until its end. A removal stopped by force or by a
// power cut leaves it, and the next run's detection finds by it what nothing
// else names any more: a module's own unregistration deletes the class key
// that held the module's path.
//
// Below kRemovalRecordKey, one key per picked component, named by its CLSID;
// its values "Module 1", "Module 2", ... name the module files the removal is
// to unregister, and for entry 7 "Companion 1", ... its companion classes'
// module files, which go without unregistration; each as the exact code page
// 949 text the class key held.
inline constexpr char kRemovalRecordKey[] = "SOFTWARE\\Hoxa\\HoxaActiveX\\RemovalUnderWay";

// Writes an entry for every selected slot with the module path detection read
// (modulePath) and, for entry 7, the module paths its companion classes' keys
// name now; then flushes the key to disk. A path an entry left by a stopped
// run already names is kept and not written twice. False when the record
// could not be written.
bool WriteRemovalRecord(const ComponentCatalogue& catalogue);

// Whether the record holds an entry for the class.
bool HasRecordEntry(const std::string& clsid);

// What a path of an entry names.
enum class RecordedFile { kModule, kCompanion };

// The paths of that kind the class's entry names, in value order; none without
// an entry.
std::vector<std::string> RecordedPaths(const std::string& clsid, RecordedFile kind);

// The class's removal is done: its entry goes.
void ForgetRecordedComponent(const std::string& clsid);

// The removal is done: the record key goes once it holds no entry, and so do
// the keys above it that the record itself created, each only when empty.
void CloseRemovalRecord();

}  // namespace components
