#pragma once

#include <vector>

#include "tests/hostile/machine/footprint.h"

namespace hostile {

// What a removal of the components picked in the catalogue may take of the
// records the browser and Windows keep about them, read from the machine as it
// is before the removal, for each picked class and entry 7's companions:
//
// - its download record (Code Store Database\Distribution Units\<clsid>) and
//   the files it names that lie in the Windows folder's "Downloaded Program
//   Files" or in a picked component folder;
// - its add-on records: the user's Ext\Stats and Ext\Settings keys, the
//   machine's Ext\PreApproved and Browser Helper Objects keys, its toolbar
//   values of the machine and of the user;
// - the ProgID keys and the type library its class key names (machine and
//   user classes);
// - the SharedDLLs values and ModuleUsage keys of its module files (the
//   registered ones and those in its folders);
// - the browser's elevation and drag-and-drop policies whose AppPath lies in
//   the maker's folders.
//
// Kill bits (ActiveX Compatibility) are never among them.
std::vector<Allowance> BrowserRecordAllowances();

}  // namespace hostile
