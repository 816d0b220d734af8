#pragma once

#include <functional>
#include <string>
#include <vector>

// Each benchmark measures the program and its baseline in the same run and
// reports the ratio of their medians: absolute times drift from run to run and
// machine to machine, ratios taken in one run hold.
namespace bench {

// One piece of timed work. `prepare`, when given, runs before every run and is
// not timed (for example re-creating the files that a removal deletes).
struct Work {
    std::function<void()> run;
    std::function<void()> prepare = {};
    // Work that times itself (for example a process watched from outside),
    // used in place of `run`: gives its own milliseconds.
    std::function<double()> timed = {};
};

struct Options {
    int warmUps = 2;
    int runs = 9;  // at least 5
};

struct Samples {
    std::vector<double> milliseconds;  // in the order they were taken
    double Median() const;
};

// Milliseconds of one call, by the performance counter.
double TimeMilliseconds(const std::function<void()>& work);

// Warms the work up, then times it `runs` times.
Samples Measure(const Work& work, const Options& options = {});

// The program and the baseline timed in turns, so that whatever drifts during
// the run (caches, the host's load) reaches both: after the warm-ups, each
// round runs both, the order swapping from round to round.
struct Pair {
    Samples program;
    Samples baseline;
};
Pair MeasurePair(const Work& program, const Work& baseline, const Options& options = {});

// The printed report of one benchmark program: a title, one row per figure,
// and a last line that counts the goals met.
class Report {
public:
    Report(std::string title, const Options& options);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Program against baseline: both medians (ms) and their ratio, which must
    // stay at or below `goal` (0: no goal, the row is for information).
    void Ratio(const std::string& name, const Pair& pair, double goal);
    // The same for figures that are not times (bytes, counts): `unit` names them.
    void Ratio(const std::string& name, double program, double baseline, const char* unit,
               double goal);
    // One figure over another of the program itself (for example its time for
    // twice the input over its time for the input).
    void Growth(const std::string& name, double larger, double smaller, double goal);
    // A line of its own (where the time goes, what was checked).
    void Note(const std::string& text);

    int GoalsMissed() const { return missed_; }

private:
    void Row(const std::string& name, const std::string& program, const std::string& baseline,
             double ratio, double goal);

    int met_ = 0;
    int missed_ = 0;
};

}  // namespace bench
