// A post table file as users keep one for the postal-code search: the text
// fields "ZipCode" (19 bytes), "Add1" to "Add4" (80 bytes each) and
// "AreaCode" (4), records in the order given; without "Add4" when asked.
#pragma once

#include <string>
#include <vector>

#include "core/value_type.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace qotest {

struct PostRow {
  std::string zipCode, add1, add2, add3, add4, areaCode;
};

// Seoul's and Busan's districts: 강남구 twice (강남 also in the fourth part
// of a Busan address), and an address with Latin letters in upper case.
inline std::vector<PostRow> seoulAndBusan() {
  return {{"135-080", "서울특별시", "강남구", "역삼동", "테헤란로", "02"},
          {"612-020", "부산광역시", "해운대구", "우동", "강남빌딩", "051"},
          {"135-090", "서울특별시", "강남구", "삼성동", "", "02"},
          {"100-011", "서울특별시", "중구", "ABC타워", "", "02"},
          {"614-010", "부산광역시", "부산진구", "부전동", "", "051"}};
}

// Creates the table file and appends the rows; false when it cannot.
inline bool writePostTable(const std::string& path, const std::vector<PostRow>& rows, bool withAdd4 = true) {
  cFldList list;
  auto add = [&](const char* name, uint16_t width) {
    cFld* field = list.append();
    field->setName(name);
    field->type = TYPE_STR;
    field->width = width;
  };
  add("ZipCode", 19);
  for (const char* part : {"Add1", "Add2", "Add3", "Add4"})
    if (withAdd4 || std::string(part) != "Add4") add(part, 80);
  add("AreaCode", 4);
  int bad = -1;
  if (!cTableName(path.c_str()).createTableEx(list, 0, 0, nullptr, &bad)) return false;
  cTable table;
  if (!table.open(path.c_str())) return false;
  bool written = true;
  {
    cTableBatch batch(&table);
    for (const PostRow& row : rows) {
      std::vector<char> record(static_cast<size_t>(table.recSize()), 0);
      table.records().recNewDef(record.data());
      std::vector<const std::string*> values = {&row.zipCode, &row.add1, &row.add2, &row.add3};
      if (withAdd4) values.push_back(&row.add4);
      values.push_back(&row.areaCode);
      for (size_t i = 0; i < values.size(); ++i)
        table.values().fldSetValueNoTrigger(record.data(), static_cast<int>(i), values[i]->c_str());
      cPasteFromFile counters;
      uint32_t flags = 0;
      written = written && table.records().recAppend(record.data(), 1, 0, &counters, &flags) == 1;
    }
    written = batch.commit() == 1 && written;
  }
  table.close();
  return written;
}

}  // namespace qotest
