#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <string_view>

namespace hostile_markup {

// Names the case that runs when the run goes wrong in a way a test cannot
// report: a crash, a failed bounds check of the standard library (which
// aborts), or a case that never finishes: a watchdog thread ends the process
// once a case has run for the limit. One per process.
class CaseWatch {
public:
    explicit CaseWatch(DWORD limitMs);
    ~CaseWatch();
    CaseWatch(const CaseWatch&) = delete;
    CaseWatch& operator=(const CaseWatch&) = delete;

    // The case starts: its name and (the head of) its document are what a
    // fault report shows.
    void Begin(std::string_view name, std::string_view document);
    // The case is over.
    void End();

    // The report of the running case, as the fault handlers print it.
    static void Report(const char* what);

private:
    static DWORD WINAPI Watch(void* self);

    DWORD limitMs_;
    std::atomic<ULONGLONG> startedAt_{0};  // 0: no case runs
    std::atomic<bool> stopping_{false};
    HANDLE thread_ = nullptr;
    HANDLE stop_ = nullptr;
};

}  // namespace hostile_markup
