#pragma once

#include <string>
#include <vector>

#include "components/catalogue.h"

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
// (the values, not the key, which the cleanup itself creates), and for entry 7
// the companion classes and the module files they named (companionFiles, as the
// removal read them before it deleted the classes). A module path that is not
// a full path, or not exactly text, counts as left: the removal refused it.
// A link where a folder or file should be counts as left too.
ComponentRemains FindRemains(const ComponentRecord& component,
                             const std::vector<std::string>& companionFiles);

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
