#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/hostile/machine/footprint.h"
#include "tests/hostile/machine/machine_state.h"
#include "tests/support/page_picks.h"
#include "tests/support/removal_harness.h"

namespace hostile {

// Every scenario detects and picks as the selection page does.
using removal_tests::DetectLikeTheSelectionPage;
using removal_tests::PickLikeTheSelectionPage;
using removal_tests::Picks;
using removal_tests::SelectedSlots;

// One hostile machine run through the removal, and what the check found.
struct Outcome {
    std::vector<std::string> listed;  // the selection list's items
    std::vector<int> picked;          // the slots the picks marked
    int stepsTotal = 0;
    removal_tests::WorkerRun worker;  // in-process runs only
    std::vector<Change> changes;
    std::vector<Change> violations;            // changes outside the footprint: items lost
    std::vector<Footprint::Remnant> remnants;  // what stayed of the picked components
    // What is left of them that the system deletes at its next restart.
    std::vector<Footprint::Remnant> awaitingRestart;
    std::size_t entries = 0;  // entries compared

    // The violations, one a line; empty when nothing outside was touched.
    std::string Lost() const;
};

// Performs the removal once detection and the picks are done; stepsTotal is the
// count the removal page would expect.
using Remover = std::function<void(int stepsTotal, Outcome& outcome)>;

// Takes the machine state, runs detection and the picks as the selection page
// does, lets `remover` remove, takes the state again and checks every change
// against the footprint of the picked components.
Outcome RemoveAndCheck(const Picks& picks, const Remover& remover);

// The removal worker on its own thread in this process, against real controls.
Outcome RemoveInProcess(const Picks& picks, DWORD timeoutMs = 60000);

// Checks a later state against an earlier one and a footprint (several runs
// on one machine: the union of their footprints).
void Check(const MachineState& before, const MachineState& after, const Footprint& footprint,
           Outcome& outcome);

// The entries of the remnants, in order.
std::vector<std::string> RemnantEntries(const std::vector<Footprint::Remnant>& remnants);

// The remnants without the entries below (or at) any of the given names: what a
// scenario expects to stay. Gives the unexpected ones.
std::vector<std::string> UnexpectedRemnants(const std::vector<Footprint::Remnant>& remnants,
                                            const std::vector<std::string>& expected);

// The reasons of the remnants, each once, in order: what stayed, in words.
std::vector<std::string> RemnantReasons(const std::vector<Footprint::Remnant>& remnants);

// The suite's figures: one line per scenario run, appended to
// hostile_figures.txt beside the test programs and printed. atRestart: the
// entries of the picked components left for the system to delete at its next
// restart, which are not lost.
void Tally(const std::string& scenario, int inputs, int faults, std::size_t lost,
           std::size_t atRestart = 0);

// True in the long runs (./scripts/test-long sets HOXA_LONG=1).
bool LongRun();

// Lines joined for a failure message.
std::string Join(const std::vector<std::string>& lines);

}  // namespace hostile
