/*
 * Builds a table file with seven fields of different types, appends records to it and runs
 * procedure text on the buffer of one record. SetUp has to add the fields in the order of the
 * Field enum, because append and valueIn use the enum values as field numbers.
 */
#include "stored_builtin_fixture.h"

#include "language/executor/run_procedures.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"

void StoredBuiltinRun::SetUp() {
  OpenTable::SetUp();
  cFldList list;
  addField(list, "N", TYPE_INT);
  addField(list, "NAME", TYPE_STR, 8);
  addField(list, "PIC", TYPE_IMAGE);
  addField(list, "R", TYPE_DOUBLE);
  addField(list, "B", TYPE_BIGINT);
  addField(list, "D", TYPE_DATE);
  addField(list, "T", TYPE_TIME);
  makeTableOf(list);
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
}

void StoredBuiltinRun::TearDown() {
  table.close();
  OpenTable::TearDown();
}

void StoredBuiltinRun::append(int32_t n, double r, int64_t b, int32_t d, int32_t t) {
  std::vector<char> buffer(static_cast<size_t>(table.recSize()), 0);
  // NAME and PIC are not set below, so they keep what recNewDef puts in the buffer.
  table.records().recNewDef(buffer.data());
  table.values().fldSetValueNoTrigger(buffer.data(), N, &n);
  table.values().fldSetValueNoTrigger(buffer.data(), R, &r);
  table.values().fldSetValueNoTrigger(buffer.data(), B, &b);
  table.values().fldSetValueNoTrigger(buffer.data(), D, &d);
  table.values().fldSetValueNoTrigger(buffer.data(), T, &t);
  uint32_t flags = 0;
  ASSERT_EQ(table.records().recAppend(buffer.data(), 1, 0, nullptr, &flags), 1) << message();
}

bool StoredBuiltinRun::runOn(long record, const std::string& source, std::vector<char>* buffer) {
  std::vector<char> own(static_cast<size_t>(table.recSize()), 0);
  std::vector<char>& b = buffer ? *buffer : own;
  // Whatever the caller's buffer held is lost: it is resized to one record and zeroed.
  b.assign(static_cast<size_t>(table.recSize()), 0);
  // A record number at or past the end is not read, so the procedure then starts from a zeroed
  // buffer.
  if (record < table.entries()) table.records().recRead(b.data(), record);
  cRunContext c;
  c.table = &run;
  c.view = view;
  return procRunTextOnRecord(source.c_str(), &c, record, b.data()) == 1;
}
