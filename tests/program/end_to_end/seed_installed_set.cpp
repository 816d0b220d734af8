// Installs the demo set of the maker's components on this machine (see
// installed_set.h), after removing whatever an earlier run left.
//
//   seed_installed_set.exe            remove, then install the set
//   seed_installed_set.exe --slow     the same, but the modules that unregister
//                                     with S_OK take HOXA_FIXTURE_SLEEP_MS each
//                                     (the slow fixture), so that a person sees
//                                     the removal page at work; the log is the same
//   seed_installed_set.exe --remove   remove only
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/program/end_to_end/installed_set.h"

int main(int argc, char** argv) {
    std::string option = argc > 1 ? argv[1] : "";
    installed_set::RemoveAll();
    if (option == "--remove") return 0;
    std::vector<installed_set::Component> set = installed_set::DemoSet();
    if (option == "--slow") {
        for (installed_set::Component& component : set) {
            if (component.variant == "ok") component.variant = "slow";
        }
    }
    std::string failure;
    if (!installed_set::Install(set, &failure)) {
        std::fprintf(stderr, "seed_installed_set: %s failed\n", failure.c_str());
        return 1;
    }
    std::printf("installed %zu components below %s\n", set.size(),
                installed_set::HoxaRoot().c_str());
    return 0;
}
