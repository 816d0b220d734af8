/*
 * Creates solid brushes until the system refuses one or 100,000 exist, then deletes them and
 * returns how many there were.
 */
#include "tests/support/gdi_objects.h"

#include <windows.h>

#include <vector>

namespace testing_support {

int CreatableGdiObjects() {
    std::vector<HBRUSH> brushes;
    brushes.reserve(70000);
    while (brushes.size() < 100000) {
        // Stops at the first refusal.
        HBRUSH brush = CreateSolidBrush(RGB(brushes.size() & 0xFF, 0, 0));
        if (brush == nullptr) break;
        brushes.push_back(brush);
    }
    for (HBRUSH brush : brushes) DeleteObject(brush);
    return static_cast<int>(brushes.size());
}

}  // namespace testing_support
