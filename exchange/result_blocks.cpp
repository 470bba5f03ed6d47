// Exercised by tests/exchange/summary_test.cpp.
// Exercised by tests/exchange/crosstab_test.cpp.
#include "exchange/result_blocks.h"

#include <cstring>

#include "storage/records/table_records.h"
#include "storage/tables/table.h"

cResultBlocks::cResultBlocks(cTable& table, long blockRecords)
    : table(table), blockRecords(blockRecords), block(static_cast<size_t>(blockRecords) * table.recSize()) {}

// The pointer is good only until the next call, which may flush the full buffer and use its slots
// again. With blocks of 100, the 101st call writes records 0 to 99 first.
char* cResultBlocks::next() {
  if (!ok) return nullptr;
  if (gathered == blockRecords && !flush()) return nullptr;
  size_t size = static_cast<size_t>(table.recSize());
  char* record = block.data() + static_cast<size_t>(gathered++) * size;
  std::memset(record, 0, size);
  return record;
}

int cResultBlocks::flush() {
  if (gathered) ok = table.records().recWriteP(block.data(), written, gathered);
  written += gathered;
  gathered = 0;
  return ok;
}

// The count is set after the last block, so a failed write leaves it unset.
int cResultBlocks::finish() {
  if (ok && flush()) ok = table.setFileEntries(written);
  return ok;
}
