/*
 * Keeps a description of the running case in a static buffer, so that the fault handlers and the
 * watchdog thread can print it and end the process at once. Begin fills the buffer and starts the
 * clock, End clears the clock, and Watch polls it. Exit code 3 means an exception or abort, 4 a
 * case over its limit.
 */
#include "tests/hostile/markup/case_watch.h"

#include <csignal>
#include <cstdio>
#include <cstring>

#include "tests/support/markup_generator.h"

namespace hostile_markup {

namespace {

using testing_support::Printable;

// Written before each case and read by the fault handlers, which may run on any
// thread and must not allocate.
char gCaseReport[4096];

LONG WINAPI ReportFault(EXCEPTION_POINTERS* fault) {
    char what[160];
    const EXCEPTION_RECORD* record = fault->ExceptionRecord;
    std::snprintf(what, sizeof what, "exception 0x%08lX at %p", record->ExceptionCode,
                  record->ExceptionAddress);
    CaseWatch::Report(what);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

// The standard library's bounds checks end the process through abort().
void ReportAbort(int) {
    CaseWatch::Report("abort (a failed check of the standard library, or a fault)");
    TerminateProcess(GetCurrentProcess(), 3);
}

}  // namespace

CaseWatch::CaseWatch(DWORD limitMs) : limitMs_(limitMs) {
    SetUnhandledExceptionFilter(ReportFault);
    std::signal(SIGABRT, ReportAbort);
    // Made before the thread, whose loop waits on it from the start.
    stop_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, Watch, this, 0, nullptr);
}

CaseWatch::~CaseWatch() {
    stopping_ = true;
    if (stop_) SetEvent(stop_);
    if (thread_) {
        // The thread uses this object and the event, so it must be over before either goes.
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
    }
    if (stop_) CloseHandle(stop_);
    std::signal(SIGABRT, SIG_DFL);
    SetUnhandledExceptionFilter(nullptr);
}

void CaseWatch::Begin(std::string_view name, std::string_view document) {
    // Stops the clock while the text changes, so the old case's time does not run on into the new
    // one.
    startedAt_ = 0;
    const std::string report = std::string(name) + ": \"" + Printable(document, 1500) + "\"";
    std::snprintf(gCaseReport, sizeof gCaseReport, "%s", report.c_str());
    startedAt_ = GetTickCount64();
}

void CaseWatch::End() { startedAt_ = 0; }

void CaseWatch::Report(const char* what) {
    std::fprintf(stderr, "\n*** %s while running %s\n", what, gCaseReport);
    std::fflush(stderr);
}

DWORD WINAPI CaseWatch::Watch(void* self) {
    CaseWatch& watch = *static_cast<CaseWatch*>(self);
    while (WaitForSingleObject(watch.stop_, 250) == WAIT_TIMEOUT && !watch.stopping_) {
        // Read once, because End may clear it at any moment: a zero in the subtraction would make
        // the whole uptime look like the case's time.
        const ULONGLONG started = watch.startedAt_;
        // Checked every 250 ms, so a limit of 1000 ends a case after roughly 1000 to 1250 ms.
        if (started && GetTickCount64() - started > watch.limitMs_) {
            char what[96];
            std::snprintf(what, sizeof what, "watchdog: no end after %lu ms",
                          static_cast<unsigned long>(watch.limitMs_));
            Report(what);
            TerminateProcess(GetCurrentProcess(), 4);
        }
    }
    return 0;
}

}  // namespace hostile_markup
