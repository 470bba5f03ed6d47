/*
 * Makes a bulk append undoable. emptyFirst, for a table whose records are to be replaced, backs up
 * the table and its blob store before emptying it; begin then notes the blob store's state and the
 * file length and opens a batch. commit makes the result final, and a guard destroyed without it
 * rolls everything back.
 */
#include "storage/copy_guard.h"

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "storage/index_table_file.h"
#include "storage/positioned_io.h"
#include "storage/table.h"

namespace {

cFileName storeOf(const cTable* table) {
  cFileName name(table->path());
  name.changeExtension("ED");
  return name;
}

}  // namespace

cAppendGuard::~cAppendGuard() {
  if (!done) rollBack();
}

int cAppendGuard::emptyFirst() {
  tableCopy = std::make_unique<cBackupCopy>();
  if (!tableCopy->take(table->fileHandle(), table->dir(), kMsgTaskCopyRecordsInto)) return 0;
  cFileName blobs = storeOf(table);
  hadStore = qoio::fileExistsQuiet(blobs);
  if (hadStore) {
    storeCopy = std::make_unique<cBackupCopy>();
    HFILE source = qoOpenFileRead(blobs);
    bool ok = source && storeCopy->take(source, table->dir(), kMsgTaskCopyRecordsInto);
    if (source) qoCloseFile(source);
    if (!ok) return 0;
  }
  if (!table->empty()) return 0;
  emptied = true;
  return 1;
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
  done = true;
  return 1;
}

void cAppendGuard::rollBack() {
  if (done) return;
  // Set before the work starts, so that the destructor does not roll back a second time after a
  // failed commit.
  done = true;
  qoErrorStop();
  if (batch) batch->abandon();
  batch.reset();
  // Appended records were placed beyond the count at once: they go too.
  if (length >= 0 && qoGetFileLength(table->fileHandle()) > length) qoSetFileLength(table->fileHandle(), length);
  // Undoes the blobs added since begin; the block below goes further and brings back what
  // emptyFirst removed.
  if (store) store->restore();
  const int every = FI_REBUILD_PRIMARY | FI_REBUILD_LINKS | FI_REBUILD_FIELDS;
  if (emptied && table->_ReplaceFile(tableCopy->name(), every)) {
    tableCopy->placedByCaller();
    cFileName blobs = storeOf(table);
    if (storeCopy) {
      storeCopy->putInPlaceOf(blobs);
    } else if (qoio::fileExistsQuiet(blobs)) {
      // There was no store before the table was emptied, so one found now came from the append.
      qoDeleteFile(blobs);
    }
    table->rereadEntries();
    table->siDestroy();
    fiRebuildKinds(table, every);
    table->siCreate();
  }
  qoErrorStart();
}
