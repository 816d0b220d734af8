#pragma once

#include <string>
#include <vector>

#include "components/catalogue.h"
#include "tests/hostile/machine/machine_state.h"

namespace hostile {

// One part of the machine that a removal may change, and why.
struct Allowance {
    enum class Source {
        kComponent,   // a picked component's own, which the removal takes away
        kModuleOwn,   // what a picked module's DllUnregisterServer clears of its own
        kSideEffect,  // the removal's own doing, beyond the picked components
    };
    enum class Effect { kMayGo, kMayAppear };

    std::string entry;               // an entry name (machine_state.h); letter case ignored...
    std::size_t exactTail = 0;       // ...except in its last this many bytes
    bool subtree = true;             // the entry and everything below it, or the entry alone
    Effect effect = Effect::kMayGo;  // kMayGo: removed or changed; kMayAppear: added
    Source source = Source::kComponent;
    std::string why;

    bool Covers(const std::string& name) const;
};

// Everything a removal of the components picked in the catalogue may change on
// this machine. Read from the catalogue (selected, clsid, displayName,
// modulePath, as detection and the picks left them) and from the machine as it
// is now, before the removal runs:
//
// - a picked component's folder (named exactly like its clsid) in either module
//   folder, with everything below it (links are entries of their own; what they
//   point to is not below them);
// - the module file its registration named (modulePath), when that is a full path;
// - its class key and its Uninstall entry (32-bit view);
// - its two saved-settings files and its two saved values;
// - for entry 7, the two companion classes and the module files they name;
// - where a picked folder holds "HoxaPle.ocx", the two system-folder files;
// - what the fixture modules' DllUnregisterServer clears of its own: the classes
//   it recorded for the module file it was loaded from, and that record.
//
// A file or folder of these (a component's file allowance) that the removal
// cannot take now it schedules for deletion at the next restart: the system's
// record of what it does then (MachineState's "restart" entries) may gain a
// deletion of such a path, and its value may appear or change for that. Every
// other pair (another path, a rename to a name) and every pair that goes from
// the record is an item lost, and so is the value's change beside one.
//
// And the removal's own side effects, listed once here:
// - DeleteSavedValues creates the saved-values key (and the keys above it from
//   AppDataLow on) when it is missing;
// - with the select-all box, CleanSavedSettings deletes every file directly in
//   the ActiveX saved folder and the saved-values key with all it holds.
class Footprint {
public:
    static Footprint OfPickedComponents(bool selectAll);
    // What a run that did not finish (stopped by force, crashed) may leave
    // besides: its record of what was under way, below the keys it created.
    static Footprint OfAnUnfinishedRun();

    const std::vector<Allowance>& Allowances() const { return allowances_; }
    void Add(const Footprint& other);

    // The changes that no allowance covers: items lost.
    std::vector<Change> Violations(const std::vector<Change>& changes) const;

    // The picked components' entries that were there before and still are: what
    // the removal left of them, each with the reason it belongs to a component,
    // and whether the system deletes it at its next restart.
    struct Remnant {
        std::string entry;
        std::string why;
        bool atRestart = false;
    };
    std::vector<Remnant> Remnants(const MachineState& before, const MachineState& after) const;

private:
    bool Allows(const Change& change) const;
    // A deletion at the next restart of a path that a component's file allowance covers.
    bool AllowsDeletionAtRestart(const std::string& fileEntry) const;

    std::vector<Allowance> allowances_;
};

// The saved-values key and the saved folders, as the removal names them.
inline constexpr const char* kSavedValuesKey =
    "Software\\AppDataLow\\Software\\Hoxa\\HoxaActiveX\\saved";

}  // namespace hostile
