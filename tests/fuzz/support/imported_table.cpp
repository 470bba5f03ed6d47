/*
 * Reads back a freshly imported table, showing the fields of up to 200 records as text, then
 * clears the error state for the next import.
 */
#include "tests/fuzz/support/imported_table.h"

#include <vector>

#include "core/cstring.h"
#include "core/error_state.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"

namespace fuzz {

void readImportedTable(const std::string& path) {
  cTable table;
  if (table.open(path.c_str())) {
    std::vector<char> record(static_cast<size_t>(table.recSize()) + 1);
    for (long r = 0; r < table.entries() && r < 200; ++r) {
      // A record that cannot be read is skipped; those after it are still tried.
      if (!table.records().recRead(record.data(), r)) continue;
      for (int f = 0; f < table.fldCount(); ++f) cString shown = table.values().fldValueStr(record.data(), f);
    }
  }
  table.close();
  qoErrorClear();
}

}  // namespace fuzz
