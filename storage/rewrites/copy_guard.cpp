// Exercised by tests/storage/rewrites/table_copies_test.cpp.
#include "storage/rewrites/copy_guard.h"

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/index_table_file.h"
#include "storage/rewrites/table_rewrites.h"
#include "storage/rewrites/table_swap.h"
#include "storage/tables/table.h"

cAppendGuard::~cAppendGuard() {
  if (!done) rollBack();
}

int cAppendGuard::emptyFirst() {
  restorePoint = std::make_unique<cTableRestorePoint>(table);
  if (!restorePoint->take(kMsgTaskCopyRecordsInto)) {
    restorePoint.reset();
    return 0;
  }
  long before = table->entries();
  if (table->rewrites().empty()) {
    emptied = true;
    return 1;
  }
  // Refused before it changed anything (another user, a selection, no
  // right): nothing to put back. Failed part way: the point puts it back.
  emptied = table->rereadEntries() != before;
  if (!emptied) restorePoint->drop();
  return 0;
}

void cAppendGuard::begin() {
  store = std::make_unique<cBlobStoreMark>(table->path());
  length = qoGetFileLength(table->fileHandle());
  batch = std::make_unique<cTableBatch>(table);
}

int cAppendGuard::commit() {
  if (batch && !batch->commit()) {
    rollBack();
    return 0;
  }
  batch.reset();
  if (restorePoint) restorePoint->drop();
  done = true;
  return 1;
}

void cAppendGuard::rollBack() {
  if (done) return;
  done = true;
  qoErrorStop();
  if (batch) batch->abandon();
  batch.reset();
  // Appended records were placed beyond the count at once: they go too.
  if (length >= 0 && qoGetFileLength(table->fileHandle()) > length) qoSetFileLength(table->fileHandle(), length);
  if (store) store->restore();
  const int every = FI_REBUILD_PRIMARY | FI_REBUILD_LINKS | FI_REBUILD_FIELDS;
  if (emptied && restorePoint->putBack()) {
    table->rereadEntries();
    table->order().siDestroy();
    fiRebuildKinds(table, every);
    table->order().siCreate();
  }
  qoErrorStart();
}
