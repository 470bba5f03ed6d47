// The table of people the grid benches work on: NAME (text of 20), AGE
// (integer), CITY (text of 12), every record filled ("Person n", n mod 90,
// "Seoul"), appended in batches.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/value_type.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

// A bench table of the fields (name, type, width), without indexes,
// made and opened.
struct BenchField {
  const char* name;
  uint16_t type;
  uint16_t width;
};
inline bool createBenchTable(const std::string& path, cTable& table, const std::vector<BenchField>& fields) {
  cFldList list;
  for (const BenchField& field : fields) {
    cFld* f = list.append();
    f->setName(field.name);
    f->type = field.type;
    f->width = field.width;
  }
  int bad = -1;
  return cTableName(path.c_str()).createTableEx(list, CREATE_NO_INDEX, 0, nullptr, &bad) && table.open(path.c_str());
}

inline bool makePeopleTable(const std::string& path, cTable& table, long records, int batchSize) {
  if (!createBenchTable(path, table, {{"NAME", TYPE_STR, 20}, {"AGE", TYPE_INT, 0}, {"CITY", TYPE_STR, 12}}))
    return false;
  const size_t size = static_cast<size_t>(table.recSize());
  std::vector<char> batch(size * static_cast<size_t>(batchSize));
  for (long done = 0; done < records; done += batchSize) {
    int count = static_cast<int>(std::min<long>(batchSize, records - done));
    for (int i = 0; i < count; ++i) {
      char* record = batch.data() + size * static_cast<size_t>(i);
      table.records().recNew(record);
      int changed = 0;
      std::string name = "Person " + std::to_string(done + i);
      dbSetFldValueFromStr(&table, name.c_str(), -1, record, 0, &changed);
      dbSetFldValueFromStr(&table, std::to_string((done + i) % 90).c_str(), -1, record, 1, &changed);
      dbSetFldValueFromStr(&table, "Seoul", -1, record, 2, &changed);
    }
    uint32_t flags = 0;
    if (!table.records().recAppend(batch.data(), static_cast<uint16_t>(count), 0, nullptr, &flags)) return false;
  }
  return true;
}
