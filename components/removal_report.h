#pragma once

#include <cstdint>
#include <string>

#include "components/component_remains.h"

namespace components {

// Where a removal tells what it does while it runs: the removal page shows it
// with its log list and progress bar. Called on the removal's own thread, in
// this order: lines and progress as the steps go, StepsEnded once after the
// last pass, Outcome once after every line.
class RemovalReport {
public:
    // One line of the log.
    virtual void LogLine(const std::string& text) = 0;
    // The progress bar's position: the steps counted so far, and the expected
    // total once the passes are over, whatever was counted.
    virtual void ShowProgress(std::int32_t position) = 0;
    // The module whose DllUnregisterServer the removal waits for, as the log
    // names files; an empty name once it is through.
    virtual void ModuleInHand(const std::string& shownName) = 0;
    // The passes are over; allStepsDone: every expected step came.
    virtual void StepsEnded(bool allStepsDone) = 0;
    // What is left of each picked component, checked after the removal.
    virtual void Outcome(const RemovalOutcome& outcome) = 0;

protected:
    ~RemovalReport() = default;
};

}  // namespace components
