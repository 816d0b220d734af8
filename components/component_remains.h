#pragma once

#include <string>
#include <vector>

#include "components/catalogue.h"
#include "components/install_locations.h"

namespace components {

// One kind of thing a removal may leave of a component.
enum class Remnant {
    kZelkModuleFolder,     // its folder in the Zelk module folder
    kActiveXModuleFolder,  // its folder in the ActiveX module folder
    kModuleFile,           // the module file its registration named
    kClassKey,             // its class key in the machine's classes
    kUninstallEntry,       // its entry in the list of installed programs
    kSavedFile,            // a saved-settings file (Zelk or ActiveX)
    kSavedValue,           // one of its two saved values
    kCompanionClass,       // entry 7: a companion class key
    kCompanionFile,        // entry 7: a companion class's module file
    kRecordedFile,         // a module file the removal record names (removal_record.h)
    kRecordEntry,          // its entry in the removal record
    kBrowserRecord,        // a record the browser or Windows keeps of it (browser_records.h)
};

// What is left of one component, each kind in the order above: what stayed,
// and what the system deletes at its next restart (every file and folder of
// the remnant scheduled, PendingDeletions).
struct ComponentRemains {
    int index = 0;  // the record's index in the catalogue
    std::vector<Remnant> remnants;
    std::vector<Remnant> awaitingRestart;
    bool Gone() const { return remnants.empty() && awaitingRestart.empty(); }
    // Nothing stayed that a restart does not take.
    bool WaitsForRestart() const { return remnants.empty() && !awaitingRestart.empty(); }
};

// Looks for everything of a component that a removal takes: its folders in
// both module folders, its registered module file, its class key in the
// machine's classes, its Uninstall entry, its saved files and its saved values
// (the values, not the key, which the cleanup itself creates), for entry 7
// the companion classes and the module files they named (companionFiles, as the
// removal read them before it deleted the classes), the module files the
// removal record named (recordedFiles, as the removal read them before it
// forgot them; each file once, after those named above) and its entry in the
// record. A module path that is not a full path, or not exactly text, counts
// as left: the removal refused it. A link where a folder or file should be
// counts as left too.
ComponentRemains FindRemains(const ComponentRecord& component,
                             const std::vector<std::string>& companionFiles,
                             const std::vector<std::string>& recordedFiles);

// One remnant a removal can take, and where it is: the maker folder of a
// module folder or a saved file; the path of a module file as the registry
// named it (code page 949 text); the CLSID of a companion class.
struct RemnantPlace {
    Remnant kind = Remnant::kClassKey;
    MakerFolder folder = MakerFolder::kZelkModules;
    std::string named;
};

// What is left of a component on the machine as it is now, in the order of
// FindRemains, where the companion files are those the companion classes'
// keys and the removal record name now, and the recorded files the modules
// the record names now:
// only what stayed and a removal can take. Not what waits for a restart, nor
// a link where a folder or file should be, nor a module path that is not a
// full path or not exactly text, nor a module folder that holds a file or a
// link (the folder passes take those).
std::vector<RemnantPlace> FindRemovableRemnants(const ComponentRecord& component);

// The remnant as the log names it, in Korean.
const char* RemnantText(Remnant remnant);

// The log's line for a component after its removal: that it is gone, what of
// it waits for a restart, or what of it stayed.
std::string OutcomeLine(const ComponentRecord& component, const ComponentRemains& remains);

// What a removal came to, component by component (the picked ones, in
// catalogue order), beside the steps it counted.
struct RemovalOutcome {
    std::vector<ComponentRemains> components;
    bool AllGone() const;
    // Something waits for a restart, and nothing stayed for another reason.
    bool WaitsForRestart() const;
    // Some component kept something that a restart does not take.
    bool SomethingStayed() const;
};

// The kinds of remnant in a list, each once, in order, joined by ", ".
std::string RemnantList(const std::vector<Remnant>& remnants);

}  // namespace components
