#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

// Where the time of a piece of work goes, by sampling: a second thread stops
// the working thread about once a millisecond and notes where its instruction
// pointer stands, by module and, inside this program, by function (from the
// program's own symbol table). Under Wine a thread inside a system call is
// seen at the call's gate in ntdll.dll or win32u.dll.
struct ProfileLine {
    std::string where;
    int samples;
};

struct Profile {
    int samples = 0;
    std::vector<ProfileLine> modules;    // most samples first
    std::vector<ProfileLine> functions;  // of this program, most samples first
};

// Repeats `work` on the calling thread for about `milliseconds`.
Profile Sample(const std::function<void()>& work, int milliseconds);

// Prints the modules and the `top` functions, each with its share of the samples.
void PrintProfile(const std::string& title, const Profile& profile, int top = 12);

}  // namespace bench
