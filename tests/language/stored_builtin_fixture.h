// Built-in calls run from procedure source over a real table file: the
// fields N (int), NAME (text of 8), PIC (image), R (real), B (big integer),
// D (date) and T (time), records put in through the table's own append,
// and procedures run on one record whose buffer the test gets back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "language/executor/run_context.h"
#include "language/executor/stored_run_table.h"
#include "storage/tables/field_values.h"
#include "tests/storage/open_table_fixture.h"

class StoredBuiltinRun : public storage_test::OpenTable {
 protected:
  enum Field { N = 0, NAME, PIC, R, B, D, T };
  cTable table;
  cStoredRunTable run{table};
  cRunView* view = nullptr;

  void SetUp() override;
  void TearDown() override;

  // Appends a record with the given values in N, R, B, D and T.
  void append(int32_t n, double r, int64_t b = 0, int32_t d = 0, int32_t t = 0);
  // Runs the procedure on the logical record; whether it ran, and the
  // record's buffer afterwards (not written back).
  bool runOn(long record, const std::string& source, std::vector<char>* buffer = nullptr);
  template <class T>
  T valueIn(const std::vector<char>& buffer, Field field) const {
    T v{};
    table.values().fldValue(buffer.data(), field, &v);
    return v;
  }
};
