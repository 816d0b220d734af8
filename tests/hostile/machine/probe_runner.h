#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace hostile {

// A run of the removal probe (tests/fixtures/hostile/removal_probe.cpp): the
// removal in a process of its own.
struct ProbeRun {
    bool started = false;
    bool stopped = false;  // it reached the step it was to stop at and was ended there
    bool ended = false;    // it ended by itself (exitCode) or was ended after stopping
    DWORD exitCode = 0;
    std::vector<std::string> output;

    // The lines that begin with tag + " ", without it.
    std::vector<std::string> Tagged(const std::string& tag) const;
};

// Starts the probe with the arguments (--out is added). With stopAfter >= 0 it
// is ended with TerminateProcess once it has made that many calls that change
// the machine, right before the next one. A probe that runs longer than
// timeoutMs is ended too (ended stays false).
ProbeRun RunProbe(const std::string& arguments, int stopAfter = -1, DWORD timeoutMs = 120000);

// Starts the probe and ends it with TerminateProcess as soon as endNow() says so
// (asked every 20 ms); stopped tells whether it came to that.
ProbeRun RunProbeEndedWhen(const std::string& arguments, const std::function<bool()>& endNow,
                           DWORD timeoutMs = 120000);

}  // namespace hostile
