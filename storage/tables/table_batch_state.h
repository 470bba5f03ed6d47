// What an open table keeps while a batch of one user operation over many
// of its records is open (storage/records/table_batch.h runs the batch):
// the records it appended beyond the file's count and those it rewrites,
// held in memory until the batch writes them, which the table's reads of
// stored records see as written.
// Exercised by tests/storage/records/table_batch_test.cpp.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "storage/tables/pending_records.h"

class cTable;

// What a table keeps while a batch is open (owned by the table).
struct cTableBatchState {
  explicit cTableBatchState(int recordSize) : pending(recordSize) {}

  int depth = 0;
  // Ends the batch whatever its depth when the table closes with it open,
  // writing what it holds (1, or 0 with the message); set by whoever opens
  // the batch (tableBatchClose of storage/records/table_batch.h).
  int (*endOnClose)(cTable* table) = nullptr;
  // The append lock over every record position from lockedFirst on.
  bool appendLocked = false;
  long lockedFirst = 0;
  // Records appended and not counted in the file yet (physical numbers
  // from the table's file count on), and how many of them are deleted.
  long appended = 0;
  long appendedDeleted = 0;
  // Records of the file the batch marked deleted (less those it restored)
  // among those it rewrites: the header's deleted count takes them with
  // the records.
  long deletedChange = 0;
  cPendingRecords pending;
  // Whether anything is to be flushed at the end.
  bool changed = false;
  // Index kinds (FI_REBUILD_* flags) that the records rewritten put out of
  // step, to be marked before the records go to the file.
  int indexesBehind = 0;
  // The new record of the table as recNewDef makes it, made at its first
  // call in the batch (the fields stay as they are through one operation
  // over records; writing a field's description drops it).
  std::vector<char> newRecord;
  // The bytes written beyond the count whose way to the disk is not
  // started yet (offsets in the table file; empty when from == to).
  int64_t tailFrom = 0, tailTo = 0;

  // The stored bytes of the last single record read from the file in the
  // batch, which an update of that record that follows takes as the record
  // it replaces instead of reading it again (reading, then updating, is
  // how one operation rewrites record after record). A write of any record
  // in the batch drops them.
  void keepRead(long physical, const char* record, int size) {
    lastRead.assign(record, record + size);
    lastReadPhysical = physical;
  }
  bool takeRead(long physical, char* out) {
    if (physical != lastReadPhysical) return false;
    std::copy(lastRead.begin(), lastRead.end(), out);
    lastReadPhysical = -1;
    return true;
  }
  void dropRead() { lastReadPhysical = -1; }

 private:
  long lastReadPhysical = -1;
  std::vector<char> lastRead;
};
