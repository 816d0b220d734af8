#pragma once

#include <random>
#include <string>
#include <vector>

#include "richtext/tables/table_records.h"

namespace tables_test {

// Every record is a full grid, and every stored span stays inside it.
void ExpectSoundRecords(const std::vector<richtext::TableLayout>& records,
                        const std::string& table);

// Random markup made of the table's own tags, attributes and contents.
std::string RandomTable(std::mt19937& random);

// Tables nested depth deep, the innermost holding text; closed or left open.
std::string NestedTables(int depth, const std::string& text, bool closed);

}  // namespace tables_test
