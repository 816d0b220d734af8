#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace hostile_label {

// What the system counts of this process's memory, in bytes.
struct MemoryFigures {
    SIZE_T workingSet = 0;
    SIZE_T peakWorkingSet = 0;
    SIZE_T privateBytes = 0;
};

// The process's figures from the process status library, bound at run time
// from the system folder; none when the library or its call fails.
std::optional<MemoryFigures> ReadProcessMemory();

// "working set 41.2 MB (peak 43.0 MB), private 30.1 MB".
std::string Describe(const MemoryFigures& figures);

}  // namespace hostile_label
