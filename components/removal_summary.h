#pragma once

#include <string>
#include <vector>

#include "components/catalogue.h"
#include "components/component_remains.h"

namespace components {

// What an unattended run found and came to, component by component, for the
// report that deployment tools read.
struct ComponentSummary {
    enum class Outcome {
        kRemoved,       // picked, and nothing of it is left
        kRestart,       // picked; what is left goes at the next restart
        kStayed,        // picked; something stayed
        kNotInstalled,  // asked for, but not found
        kInstalled,     // found, and only listed (nothing was removed)
    };
    int index = 0;                   // the record's index in the catalogue
    std::vector<std::string> found;  // where detection found it, in report words
    Outcome outcome = Outcome::kNotInstalled;
    ComponentRemains remains;
};

struct RemovalSummary {
    int exitCode = 0;
    bool restartNeeded = false;
    std::vector<ComponentSummary> components;  // in catalogue order
    // Profiles whose per-user data the run could not reach (their hives were
    // not loaded).
    std::vector<std::string> perUserDataNotReached;
};

// Where detection found a record: "zelkFolder", "activexFolder", "registered".
std::vector<std::string> FoundIn(const ComponentRecord& record);

// The outcome of a picked component from what is left of it.
ComponentSummary::Outcome OutcomeOf(const ComponentRemains& remains);

// A remnant in the report's words ("zelkFolder", "moduleFile", ...).
const char* RemnantKey(Remnant remnant);

// The report: one JSON document in UTF-8 whose fields are always the same:
//
//   {"format": 1, "exitCode": N, "restartNeeded": B,
//    "components": [{"clsid": S, "displayName": S, "found": [S...],
//                    "outcome": "removed" | "restart" | "stayed" | "notInstalled" | "installed",
//                    "stayed": [S...], "awaitingRestart": [S...]}],
//    "perUserDataNotReached": [S...]}
//
// Texts of the catalogue are code page 949 and come out as UTF-8.
std::string SummaryJson(const RemovalSummary& summary, const ComponentCatalogue& catalogue);

}  // namespace components
