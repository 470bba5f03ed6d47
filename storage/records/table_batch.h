// One user operation over many records of a table (a batch of appends, a
// paste, a procedure over a range, a copy): the records it rewrites stay in
// memory and go to the file once, at the end, after the index entries, each
// run of consecutive records with one write; the records it appends go
// beyond the file's count at once (no one reads them there) and are taken
// in by the count written at the end, after the index entries; then one
// flush of the table. Appends take the append lock once, at the first, and
// keep it to the end.
//
// A single recAppend or recUpdate makes a batch of its own, so it is
// durable when it returns; inside an open batch it joins that one.
#pragma once

#include <cstdint>

#include "storage/tables/table_batch_state.h"

class cTable;

class cTableBatch {
 public:
  // Opens a batch on the table, or joins the one open on it.
  explicit cTableBatch(cTable* table);
  // Commits when commit() was not called.
  ~cTableBatch();
  cTableBatch(const cTableBatch&) = delete;
  cTableBatch& operator=(const cTableBatch&) = delete;

  // The outermost batch writes everything and gives the append lock back;
  // a joined one only leaves. 1, or 0 with the message of the failure.
  int commit();
  // Whether this batch opened the table's batch (rather than joined one).
  bool outermost() const;
  // The outermost batch drops what it holds (the records appended and
  // rewritten, the index changes), takes its appended records out of the
  // logical order and gives the append lock back: the table's records,
  // count and indexes stay as they were when it opened, provided nothing
  // was written out meanwhile (tableBatchWriteOut). Appended records
  // already placed beyond the file's count stay there uncounted. A joined
  // batch only leaves, and 0 comes back.
  int abandon();

 private:
  cTable* table;
  bool open = false;
};

// Writes what the table's open batch holds so far (index entries, records,
// the count) and flushes, keeping the batch and its append lock open; the
// way a long batch keeps its memory bounded. 1, or 0 with the message.
int tableBatchWriteOut(cTable* table);
// Writes out when the table's batch holds more than its bound in memory.
// 1, or 0 with the message.
int tableBatchBound(cTable* table);
// The physical number the next appended record gets; the batch takes the
// append lock at its first append (reading the count again under it).
// -1 with the message when the lock cannot be had.
long tableBatchAppendAt(cTable* table);
// Counts records appended (written into the batch) and the deleted among
// them; they are counted in the file when the batch writes out.
void tableBatchAppended(cTable* table, long written, long deleted);
// Counts records of the file that the batch's rewrites mark deleted
// (change > 0) or restore (change < 0): the header's deleted count takes
// them when the records are written. Without a batch the count is changed
// at once. 1, or 0 with the message.
int tableBatchChangedDeleted(cTable* table, long change);
// Index kinds (FI_REBUILD_* flags of storage/indexes/index_table_file.h) that the
// records rewritten from now on put out of step until the caller builds
// them anew after the batch (a procedure writing indexed or link fields):
// they are marked (storage/indexes/index_marks.h) before the first of those
// records goes to the file, at once without a batch. 1, or 0 with the
// message.
int tableBatchIndexesFallBehind(cTable* table, int kinds);
// Notes bytes of appended records written beyond the count: every few
// megabytes their way to the disk is started, so that the flush at the
// end finds them written.
void tableBatchWroteTail(cTable* table, int64_t at, int64_t bytes);
// Ends the table's batch whatever its depth (the table is closing): what
// it holds is written. 1, or 0 with the message.
int tableBatchClose(cTable* table);
