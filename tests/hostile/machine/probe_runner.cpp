/*
 * Runs the probe as a child process, waits for it to exit or reach its stop, and splits the file
 * it wrote into lines. Both public functions go through Run and differ in who calls the stop: the
 * child through a named event, or the caller's endNow, polled here.
 */
#include "tests/hostile/machine/probe_runner.h"

#include "tests/support/files.h"
#include "tests/support/launched_process.h"
#include "tests/support/paths.h"

namespace hostile {

// The space belongs to the match: for tag "lost", "lost a.txt" gives "a.txt", while "lostx" and a
// bare "lost" are skipped.
std::vector<std::string> ProbeRun::Tagged(const std::string& tag) const {
    std::vector<std::string> lines;
    for (const std::string& line : output) {
        if (line.compare(0, tag.size() + 1, tag + " ") == 0)
            lines.push_back(line.substr(tag.size() + 1));
    }
    return lines;
}

namespace {

ProbeRun Run(const std::string& arguments, int stopAfter, const std::function<bool()>& endNow,
             DWORD timeoutMs) {
    static int serial = 0;
    ++serial;
    // The process id keeps parallel test programs apart, the serial the runs within one, so
    // neither output files nor events are shared.
    const std::string id = std::to_string(GetCurrentProcessId()) + "_" + std::to_string(serial);
    const std::string out = testing_support::TestFolder() + "\\removal_probe_" + id + ".txt";
    const std::string eventName = "HoxaRemovalProbeStop_" + id;
    // Created before the launch, so the child finds the name in place.
    HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    std::string command = testing_support::CommandLineOf(
        testing_support::FixturePath("hostile\\removal_probe.exe"),
        "--out \"" + out + "\" --helper \"" + testing_support::ProgramPath() + "\" " + arguments);
    if (stopAfter >= 0) {
        command += " --stop-after " + std::to_string(stopAfter) + " --stop-event " + eventName;
    }
    ProbeRun run;
    testing_support::LaunchOptions options;
    options.flags = CREATE_NO_WINDOW;
    testing_support::LaunchedProcess process(command, options);
    if (!process.Started()) {
        CloseHandle(stop);
        return run;
    }
    run.started = true;
    HANDLE waits[2] = {process.Handle(), stop};
    DWORD waited = WAIT_TIMEOUT;
    // The unsigned difference stays right when the tick count wraps to 0.
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs;) {
        // If both handles are signalled the lower index wins, so a probe that has already exited
        // counts as ended by itself.
        waited = WaitForMultipleObjects(2, waits, FALSE, endNow ? 20 : timeoutMs);
        if (waited != WAIT_TIMEOUT) break;
        if (endNow && endNow()) {
            // Takes the event's index, so both kinds of stop share the branch below.
            waited = WAIT_OBJECT_0 + 1;
            break;
        }
    }
    if (waited == WAIT_OBJECT_0 + 1) {
        run.stopped = true;
        process.End(1);
    } else if (waited != WAIT_OBJECT_0) {
        process.End(259);
    }
    run.ended = waited == WAIT_OBJECT_0 || waited == WAIT_OBJECT_0 + 1;
    // Termination is asynchronous; the exit code and the output file are read only after this
    // wait.
    process.WaitForExit(10000);
    run.exitCode = process.ExitCode();
    CloseHandle(stop);

    std::string bytes = testing_support::ReadFileBytes(out);
    DeleteFileA(out.c_str());
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        run.output.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return run;
}

}  // namespace

ProbeRun RunProbe(const std::string& arguments, int stopAfter, DWORD timeoutMs) {
    return Run(arguments, stopAfter, nullptr, timeoutMs);
}

ProbeRun RunProbeEndedWhen(const std::string& arguments, const std::function<bool()>& endNow,
                           DWORD timeoutMs) {
    return Run(arguments, -1, endNow, timeoutMs);
}

}  // namespace hostile
