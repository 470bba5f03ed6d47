// Exercised by tests/storage/indexes/index_kept_test.cpp.
#include "storage/indexes/index_batch.h"

#include "storage/indexes/index_kept.h"
#include "storage/tables/table.h"

// Passes a table's batch calls on to the kept-index functions, which are given the table by its
// path.
void fiBatchBegin(cTable* table) { fiKeptBatchBegin(table->path()); }

int fiBatchEnd(cTable* table, bool tableFlushFollows) {
  // The durable user count is asked for only when a table flush follows; otherwise the last
  // argument is false.
  return fiKeptBatchEnd(table->path(), tableFlushFollows, tableFlushFollows && table->userCountDurable());
}

int fiBatchAwaitWrites(cTable* table) { return fiKeptBatchAwaitWrites(table->path()); }

bool fiBatchWritesSent(cTable* table) { return fiKeptBatchWritesSent(table->path()); }

int fiBatchRelease(cTable* table) { return fiKeptBatchRelease(table->path()); }

void fiBatchAbandon(cTable* table) { fiKeptBatchAbandon(table->path()); }

bool fiBatchTouched(cTable* table) { return fiKeptBatchTouched(table->path()); }
