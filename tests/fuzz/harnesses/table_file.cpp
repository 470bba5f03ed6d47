// A table file with its blob store and dictionary (three parts of the
// input): opened as the run time opens a table, every record read and each
// field shown as text, blob texts read, a sum over a numeric field, then a
// record written back and one appended.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/cstring.h"
#include "core/value_type.h"
#include "storage/dictionary/dictionary.h"
#include "storage/records/table_records.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/fuzz_support.h"

namespace {

constexpr long kMostRecords = 200;

void readRecords(cTable& table, std::vector<char>& record) {
  long count = table.entries();
  for (long r = 0; r < count && r < kMostRecords; ++r) {
    if (!table.records().recRead(record.data(), r)) continue;
    for (int f = 0; f < table.fldCount(); ++f) {
      cString shown = table.values().fldValueStr(record.data(), f);
      table.values().fldIsNull(record.data(), f);
      if (table.fldType(f) == TYPE_TEXT) cString text = table.values().fldText(record.data(), f);
    }
  }
  for (int f = 0; f < table.fldCount(); ++f) {
    if (!table.fldIsNumeric(f)) continue;
    long summed = 0;
    table.values().fldSum(f, 0, kMostRecords - 1, &summed);
    break;
  }
}

void writeRecords(cTable& table, std::vector<char>& record) {
  uint32_t flags = 0;
  if (table.entries() > 0 && table.records().recRead(record.data(), 0))
    table.records().recUpdate(record.data(), 0, &flags);
  if (table.records().recNew(record.data())) table.records().recAppend(record.data(), 1, 0, nullptr, &flags);
}

}  // namespace

int fuzzTableFile(const uint8_t* data, size_t size) {
  fuzz::resetProcess();
  std::vector<fuzz::Part> parts = fuzz::splitParts(data, size, 3);
  std::string path = fuzz::pathOf("t.yb");
  if (!fuzz::writeFile(path, parts[0]) || !fuzz::writeFile(fuzz::pathOf("t.ED"), parts[1]) ||
      !fuzz::writeFile(dicFileName(path.c_str()).data(), parts[2]))
    std::abort();
  cTable table;
  if (table.open(path.c_str())) {
    std::vector<char> record(static_cast<size_t>(table.recSize()) + 1);
    readRecords(table, record);
    writeRecords(table, record);
  }
  table.close();
  return 0;
}
