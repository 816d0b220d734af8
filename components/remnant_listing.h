#pragma once

#include <string>

#include "components/detection.h"

namespace components {

// What the list shows after the display name of a component listed for what
// is left of it.
inline constexpr char kRemnantEntrySuffix[] = " (남은 항목)";

// The list text of such an entry: the display name and kRemnantEntrySuffix.
std::string RemnantEntryText(const std::string& displayName);

// The fourth listing step, after the three of detection.h: every catalogue
// slot that none of them listed (nor held back as registered with a versioned
// module) and of which something is left that a removal can take
// (FindRemovableRemnants) is appended as RemnantEntryText, in slot order,
// with remnantCount set to the number of its remnants.
void ListRemnants(const SelectionView& view);

}  // namespace components
