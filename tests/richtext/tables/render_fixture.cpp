/*
 * Adds up a run of sizes; at() throws when the run leaves the vector.
 */
#include "render_fixture.h"

namespace tables_test {

int Sum(const std::vector<int>& values, int from, int count) {
    int sum = 0;
    for (int i = from; i < from + count; ++i) sum += values.at(i);
    return sum;
}

}  // namespace tables_test
