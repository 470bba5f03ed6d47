// The table of people the grid benches work on: NAME (text of 20), AGE
// (integer), CITY (text of 12), every record filled ("Person n", n mod 90,
// "Seoul"), appended in batches.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/value_type.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

inline bool makePeopleTable(const std::string& path, cTable& table, long records, int batchSize) {
  cFldList list;
  const char* names[] = {"NAME", "AGE", "CITY"};
  const uint16_t types[] = {TYPE_STR, TYPE_INT, TYPE_STR};
  const uint16_t widths[] = {20, 0, 12};
  for (int i = 0; i < 3; ++i) {
    cFld* f = list.append();
    f->setName(names[i]);
    f->type = types[i];
    f->width = widths[i];
  }
  int bad = -1;
  if (!cTableName(path.c_str()).createTableEx(list, CREATE_NO_INDEX, 0, nullptr, &bad) || !table.open(path.c_str()))
    return false;
  const size_t size = static_cast<size_t>(table.recSize());
  std::vector<char> batch(size * static_cast<size_t>(batchSize));
  for (long done = 0; done < records; done += batchSize) {
    int count = static_cast<int>(std::min<long>(batchSize, records - done));
    for (int i = 0; i < count; ++i) {
      char* record = batch.data() + size * static_cast<size_t>(i);
      table.recNew(record);
      int changed = 0;
      std::string name = "Person " + std::to_string(done + i);
      dbSetFldValueFromStr(&table, name.c_str(), -1, record, 0, &changed);
      dbSetFldValueFromStr(&table, std::to_string((done + i) % 90).c_str(), -1, record, 1, &changed);
      dbSetFldValueFromStr(&table, "Seoul", -1, record, 2, &changed);
    }
    uint32_t flags = 0;
    if (!table.recAppend(batch.data(), static_cast<uint16_t>(count), 0, nullptr, &flags)) return false;
  }
  return true;
}
