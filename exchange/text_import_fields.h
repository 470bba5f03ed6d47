// The field table of the two text imports (fixed layout and delimited):
// names, types, lengths and places of the columns, laid out as the new
// table's fields and written as its header and descriptors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cImportTarget;

// At most this many fields come from one text.
constexpr int kTextImportMaxFields = 500;

struct ImportField {
  std::string name;
  uint16_t type = 0;
  uint16_t decimals = 0;
  int offset = 0;
  int position = 0;  // 1-based column of a fixed layout
  int length = 0;    // characters
};

// Places the fields one after the other from offset 5; the record size, or
// 0 with "서류의 구조가 잘못 되었습니다." when no field or a record too
// large for a table.
int layoutImportFields(std::vector<ImportField>& fields);
// Header (record count 0), descriptors and zero fill; the data start.
int32_t writeImportTable(cImportTarget& target, const std::vector<ImportField>& fields, int recordSize);
// The record count written at the end.
int finishImportTable(cImportTarget& target, int32_t records);
