#pragma once

#include <atomic>
#include <cstdint>

namespace components {

// Flags shared by the selection page, the removal page and the removal worker.
// All start at 0. componentsScanned and removalFinished, once set, are never
// cleared; selectAllChecked is cleared again by the selection page.

// The selection page has scanned the module folders once; a second showing
// does not scan again.
inline std::int32_t componentsScanned = 0;

// The select-all box was ticked: set and cleared as the box is ticked and
// unticked, and cleared at Next when not every entry is picked (unchecking an
// entry unticks the box but leaves the flag). Written on the user-interface
// thread before the worker starts (starting the thread orders the write before
// the worker's read).
inline std::int32_t selectAllChecked = 0;

// Set by the worker as its very last act. Its store releases every earlier write
// of the worker (step counters, list lines) to the page that polls it.
inline std::atomic<std::int32_t> removalFinished{0};

}  // namespace components
