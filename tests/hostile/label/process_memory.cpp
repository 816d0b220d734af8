#include "tests/hostile/label/process_memory.h"

#include <psapi.h>

#include <cstdio>

#include "win/module.h"

namespace hostile_label {

std::optional<MemoryFigures> ReadProcessMemory() {
    using GetProcessMemoryInfoProc = BOOL(WINAPI*)(HANDLE, PPROCESS_MEMORY_COUNTERS, DWORD);
    static const win::Module psapi = win::LoadSystemModule("psapi.dll");
    static const auto getProcessMemoryInfo =
        win::BindProc<GetProcessMemoryInfoProc>(psapi.Get(), "GetProcessMemoryInfo");
    if (getProcessMemoryInfo == nullptr) return std::nullopt;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!getProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return std::nullopt;
    // The commit charge is the process's private memory; Wine fills it in the
    // short record only, and leaves the longer record's private usage 0.
    return MemoryFigures{counters.WorkingSetSize, counters.PeakWorkingSetSize,
                         counters.PagefileUsage};
}

std::string Describe(const MemoryFigures& figures) {
    constexpr double kMegabyte = 1024.0 * 1024.0;
    char text[96];
    std::snprintf(text, sizeof text, "working set %.1f MB (peak %.1f MB), private %.1f MB",
                  figures.workingSet / kMegabyte, figures.peakWorkingSet / kMegabyte,
                  figures.privateBytes / kMegabyte);
    return text;
}

}  // namespace hostile_label
