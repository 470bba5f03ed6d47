// The base table of view tests: a table file of one integer field N made
// and opened in a test's folder, with blank records appended.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/value_type.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace shelltest {

inline ::testing::AssertionResult openViewTable(const std::string& path, cTable& table, int records) {
  cFldList list;
  cFld* f = list.append();
  f->setName("N");
  f->type = TYPE_INT;
  cTableName name(path.c_str());
  int bad = -1;
  if (!name.createTableEx(list, CREATE_NO_INDEX, 0, nullptr, &bad) || !table.open(path.c_str()))
    return ::testing::AssertionFailure() << static_cast<const char*>(qoErrorGetMsg());
  if (records == 0) return ::testing::AssertionSuccess();
  std::vector<char> buffer(size_t(table.recSize()) * size_t(records), 0);
  for (int i = 0; i < records; ++i) table.records().recNew(buffer.data() + i * table.recSize());
  uint32_t flags = 0;
  if (!table.records().recAppend(buffer.data(), uint16_t(records), 0, nullptr, &flags))
    return ::testing::AssertionFailure() << static_cast<const char*>(qoErrorGetMsg());
  return ::testing::AssertionSuccess();
}

}  // namespace shelltest
