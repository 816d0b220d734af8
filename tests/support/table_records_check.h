#pragma once

#include <string>
#include <vector>

#include "richtext/tables/table_records.h"

namespace testing_support {

// Every record is a full grid, and every stored span stays inside it; table
// names the markup in a failure message.
void ExpectSoundRecords(const std::vector<richtext::TableLayout>& records,
                        const std::string& table);

}  // namespace testing_support
