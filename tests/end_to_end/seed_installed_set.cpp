// Installs the demo set of the maker's components on this machine (see
// installed_set.h), after removing whatever an earlier run left.
//
//   seed_installed_set.exe            remove, then install the set
//   seed_installed_set.exe --remove   remove only
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/end_to_end/installed_set.h"

int main(int argc, char** argv) {
    installed_set::RemoveAll();
    if (argc > 1 && std::strcmp(argv[1], "--remove") == 0) return 0;
    std::string failure;
    if (!installed_set::Install(installed_set::DemoSet(), &failure)) {
        std::fprintf(stderr, "seed_installed_set: %s failed\n", failure.c_str());
        return 1;
    }
    std::printf("installed %zu components below %s\n", installed_set::DemoSet().size(),
                installed_set::HoxaRoot().c_str());
    return 0;
}
