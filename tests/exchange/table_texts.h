// The records of a table read back as texts, for tests that compare
// results value by value: fixed-width text up to its first NUL, numbers in
// decimal, reals in a format the test chooses, empty values as a mark.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/value_type.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"

namespace exchange_test {

struct TextsOfValues {
  const char* realFormat = "%g";
  const char* empty = "-";

  std::string of(const cFld* fld, const char* record) const {
    const char* at = record + fld->offset;
    if (fld->type == TYPE_STR) return std::string(at, strnlen(at, fld->size));
    if (fld->type == TYPE_DOUBLE) {
      double d;
      std::memcpy(&d, at, 8);
      if (d == QO_EMPTY_DOUBLE) return empty;
      char text[64];
      std::snprintf(text, sizeof text, realFormat, d);
      return text;
    }
    if (fld->type == TYPE_BIGINT) {
      int64_t n;
      std::memcpy(&n, at, 8);
      return n == QO_EMPTY_BIGINT ? empty : std::to_string(n);
    }
    int32_t n;
    std::memcpy(&n, at, 4);
    return n == QO_EMPTY_INT ? empty : std::to_string(n);
  }

  // Every record in the table's order, every field.
  std::vector<std::vector<std::string>> records(cTable* t) const {
    std::vector<std::vector<std::string>> out;
    std::vector<char> r(static_cast<size_t>(t->recSize()));
    for (long i = 0; i < t->entries(); ++i) {
      EXPECT_EQ(t->records().recRead(r.data(), i), 1);
      std::vector<std::string> values;
      for (int f = 0; f < t->fldCount(); ++f) values.push_back(of(t->getFld(f), r.data()));
      out.push_back(values);
    }
    return out;
  }

  // One field of every record, in the table's order.
  std::vector<std::string> column(cTable* t, const char* name) const {
    std::vector<std::string> out;
    int f = t->fldNo(name);
    EXPECT_GE(f, 0) << name;
    if (f < 0) return out;
    std::vector<char> r(static_cast<size_t>(t->recSize()));
    for (long i = 0; i < t->entries(); ++i) {
      EXPECT_EQ(t->records().recRead(r.data(), i), 1);
      out.push_back(of(t->getFld(f), r.data()));
    }
    return out;
  }
};

}  // namespace exchange_test
