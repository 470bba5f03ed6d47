// Appending many records into an existing table as one whole: either
// every step goes in, or the table is left as it was. The appends run in
// one table batch; the blob store and the file's length are remembered
// before the first, and a target emptied first keeps a restore point until
// the end, put back when the appends do not complete, and at the next open
// when a crash cut them.
#pragma once

#include <cstdint>
#include <memory>

#include "storage/records/table_batch.h"
#include "storage/rewrites/copy_records.h"
#include "storage/rewrites/table_swap.h"

class cTable;

class cAppendGuard {
 public:
  explicit cAppendGuard(cTable* target) : table(target) {}
  // Rolls back what was not committed.
  ~cAppendGuard();
  cAppendGuard(const cAppendGuard&) = delete;
  cAppendGuard& operator=(const cAppendGuard&) = delete;

  // Empties the table (cTableRewrites::empty), having taken its restore point
  // first. 1, or 0 with the message (roll back to put it back).
  int emptyFirst();
  // Opens the batch the appends join; call once, before the first append.
  void begin();
  // Commits the batch; a failure rolls back. 1, or 0 with the message.
  int commit();
  // Puts the table back as it was; the message in the error state stays.
  void rollBack();

 private:
  cTable* table;
  std::unique_ptr<cTableBatch> batch;
  std::unique_ptr<cBlobStoreMark> store;
  int64_t length = -1;
  std::unique_ptr<cTableRestorePoint> restorePoint;
  bool emptied = false;
  bool done = false;
};
