// An open table with a field of every stored type, record buffers for it,
// and stand-ins for the language's hooks that record what ran.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/value_type.h"
#include "open_table_fixture.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"

namespace storage_test {

// Field numbers of the table FieldValues makes.
enum {
  F_N = 0,     // int
  F_NAME,      // text of 5
  F_DATE,
  F_TIME,
  F_BOOL,
  F_SHORT,
  F_REAL,
  F_BIG,
  F_STAMP,
  F_MEMO,      // blob text
  F_PIC,       // blob image
  F_COUNT
};

class FieldValues : public OpenTable {
 protected:
  void TearDown() override {
    table.close();
    OpenTable::TearDown();
  }

  void openTable(int records = 0) {
    cFldList list;
    addField(list, "N", TYPE_INT);
    addField(list, "NAME", TYPE_STR, 5);
    addField(list, "D", TYPE_DATE);
    addField(list, "T", TYPE_TIME);
    addField(list, "B", TYPE_BOOL);
    addField(list, "S", TYPE_SHORT);
    addField(list, "R", TYPE_DOUBLE);
    addField(list, "G", TYPE_BIGINT);
    addField(list, "TS", TYPE_TIMESTAMP);
    addField(list, "MEMO", TYPE_TEXT);
    addField(list, "PIC", TYPE_IMAGE);
    makeTableOf(list);
    ASSERT_TRUE(table.open(tablePath().c_str())) << message();
    record.alloc(table.recSize());
    for (int i = 0; i < records; ++i) appendRecord();
  }

  // Appends the record buffer as it stands; its logical number.
  long appendRecord() {
    long n = table.entries();
    recflagSet(record, 0);
    EXPECT_TRUE(table.records().recWriteP(record, n, 1, RECFLAG_DELETED | RECFLAG_LOCKED)) << message();
    EXPECT_TRUE(table.setFileEntries(n + 1)) << message();
    table.records().refreshEntries();
    return n;
  }

  // Writes n zero-filled records that fill shapes, in one write, in place
  // of the records there were.
  void writeRecords(long n, const std::function<void(char* record, long k)>& fill) {
    std::vector<char> block(static_cast<size_t>(n) * table.recSize(), 0);
    for (long k = 0; k < n; ++k) fill(table.recPtr(block.data(), k), k);
    ASSERT_TRUE(table.records().recWriteP(block.data(), 0, n, RECFLAG_DELETED | RECFLAG_LOCKED)) << message();
    ASSERT_TRUE(table.setFileEntries(n));
    // Opened again, the table takes the records in as they now are.
    table.close();
    ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  }
  template <typename T>
  void putIn(char* someRecord, int i, T value) {
    std::memcpy(someRecord + field(i)->offset, &value, sizeof value);
  }

  cFld* field(int i) { return table.getFld(i); }
  char* at(int i) { return record + field(i)->offset; }
  template <typename T>
  void put(int i, T value) {
    std::memcpy(at(i), &value, sizeof value);
  }
  template <typename T>
  T get(int i) {
    T value;
    std::memcpy(&value, at(i), sizeof value);
    return value;
  }
  std::vector<char> bytesOf(const char* buffer) const {
    return std::vector<char>(buffer, buffer + table.recSize());
  }

  cTable table;
  cRecord record;
};

}  // namespace storage_test
