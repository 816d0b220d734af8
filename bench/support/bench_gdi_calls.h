#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

// How often a piece of work calls the GDI functions that text layout uses, and
// how long those calls take: the program's import table entries for them are
// pointed at counting wrappers for the time of the work. The timing inside the
// wrappers adds a little to each call.
struct GdiCall {
    std::string name;
    double calls;  // per run of the work
    double milliseconds;
};

// Runs the work `repeat` times with the calls counted; the figures are per run.
struct GdiCalls {
    std::vector<GdiCall> calls;
    double milliseconds = 0;  // of one run of the work, counting included
};
GdiCalls CountGdiCalls(const std::function<void()>& work, int repeat);

void PrintGdiCalls(const std::string& title, const GdiCalls& calls);

}  // namespace bench
