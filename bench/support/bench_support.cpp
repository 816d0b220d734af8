/*
 * Times pieces of work, summarises the runs by their medians and prints a table that compares them
 * with goals. Measure and MeasurePair call TimeWork for warm-ups, whose times are dropped, and
 * then for the runs that are kept. Report's public figures are turned into text and a ratio, and
 * pass through Row, which judges the goal and keeps the tally that the destructor prints.
 */
#include "bench/support/bench_support.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

double CounterMilliseconds(LONGLONG ticks) {
    // The counter's frequency is fixed while the system runs, so it is queried once.
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency);
}

double TimeWork(const Work& work) {
    if (work.prepare) work.prepare();
    // Preparation stays outside the measured time. Work with a timed function reports its own
    // milliseconds, which suits cases where only part of the run should count; otherwise the whole
    // of run is timed.
    return work.timed ? work.timed() : TimeMilliseconds(work.run);
}

std::string Milliseconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f ms", value);
    return text;
}

}  // namespace

double Samples::Median() const {
    if (milliseconds.empty()) return 0;
    // Sorting a copy leaves the samples in the order they were taken.
    std::vector<double> sorted = milliseconds;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    // An even count averages the two middle values: 1, 2, 4 and 9 give (2 + 4) / 2 = 3. With 1, 2
    // and 9 the middle one, 2, is taken.
    return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

double TimeMilliseconds(const std::function<void()>& work) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    work();
    QueryPerformanceCounter(&end);
    return CounterMilliseconds(end.QuadPart - start.QuadPart);
}

Samples Measure(const Work& work, const Options& options) {
    for (int i = 0; i < options.warmUps; ++i) TimeWork(work);
    Samples samples;
    for (int i = 0; i < options.runs; ++i) samples.milliseconds.push_back(TimeWork(work));
    return samples;
}

Pair MeasurePair(const Work& program, const Work& baseline, const Options& options) {
    for (int i = 0; i < options.warmUps; ++i) {
        TimeWork(program);
        TimeWork(baseline);
    }
    Pair pair;
    for (int i = 0; i < options.runs; ++i) {
        // The side that goes first alternates, so that drift or the effect of running second does
        // not always fall on the same side. With 9 runs the program goes first in 5.
        if (i % 2 == 0) {
            pair.program.milliseconds.push_back(TimeWork(program));
            pair.baseline.milliseconds.push_back(TimeWork(baseline));
        } else {
            pair.baseline.milliseconds.push_back(TimeWork(baseline));
            pair.program.milliseconds.push_back(TimeWork(program));
        }
    }
    return pair;
}

Report::Report(std::string title, const Options& options) {
    std::printf(
        "%s\n(medians of %d runs after %d warm-ups; goal: ratio at most the figure "
        "given)\n",
        title.c_str(), options.runs, options.warmUps);
    std::printf("%-44s %14s %14s %7s %6s  %s\n", "figure", "program", "baseline", "ratio", "goal",
                "");
    // Flushing after each piece of output shows it at once, even when a long measurement follows.
    std::fflush(stdout);
}

Report::~Report() {
    std::printf("goals: %d met, %d missed\n", met_, missed_);
    std::fflush(stdout);
}

void Report::Ratio(const std::string& name, const Pair& pair, double goal) {
    const double program = pair.program.Median();
    const double baseline = pair.baseline.Median();
    Row(name, Milliseconds(program), Milliseconds(baseline), baseline > 0 ? program / baseline : 0,
        goal);
}

void Report::Ratio(const std::string& name, double program, double baseline, const char* unit,
                   double goal) {
    char programText[40], baselineText[40];
    std::snprintf(programText, sizeof programText, "%.0f %s", program, unit);
    std::snprintf(baselineText, sizeof baselineText, "%.0f %s", baseline, unit);
    // The texts are rounded to whole units, but the ratio uses the unrounded values.
    Row(name, programText, baselineText, baseline > 0 ? program / baseline : 0, goal);
}

// Puts the larger case in the program column and the smaller in the baseline column, so the ratio
// tells how the time grows between them.
void Report::Growth(const std::string& name, double larger, double smaller, double goal) {
    Row(name, Milliseconds(larger), Milliseconds(smaller), smaller > 0 ? larger / smaller : 0,
        goal);
}

void Report::Note(const std::string& text) {
    std::printf("  %s\n", text.c_str());
    std::fflush(stdout);
}

void Report::Row(const std::string& name, const std::string& program, const std::string& baseline,
                 double ratio, double goal) {
    const char* verdict = "";
    char goalText[16] = "-";
    // A goal of zero or below means there is none: the row shows "-" and counts as neither met nor
    // missed.
    if (goal > 0) {
        std::snprintf(goalText, sizeof goalText, "%.2f", goal);
        // The comparison uses the exact ratio, so 1.304 prints as 1.30 and still misses a goal of
        // 1.3.
        const bool met = ratio <= goal;
        verdict = met ? "met" : "MISSED";
        ++(met ? met_ : missed_);
    }
    std::printf("%-44s %14s %14s %7.2f %6s  %s\n", name.c_str(), program.c_str(), baseline.c_str(),
                ratio, goalText, verdict);
    std::fflush(stdout);
}

}  // namespace bench
