#pragma once

#include <windows.h>

#include <vector>

#include "richtext/layout_records.h"

namespace richtext {

// Index of the first area, in drawing order, whose rectangle holds the point
// with all four edges included; -1 when none does.
int HitTest(const std::vector<HotArea>& areas, POINT point);

}  // namespace richtext
