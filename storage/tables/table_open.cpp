// The open table's record counters read from and written to the file's
// header, its busy state and its backups (the opening itself is
// storage/repair/table_opening.cpp).
#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/notification.h"
#include "core/value_arrays.h"
#include "core/value_type.h"
#include "storage/files/backup_copy.h"
#include "storage/files/positioned_io.h"
#include "storage/tables/field.h"
#include "storage/tables/server_tables.h"
#include "storage/tables/table.h"
#include "storage/tables/table_batch_state.h"
#include "storage/tables/table_format.h"
#include "storage/tables/table_header_words.h"
#include "storage/tables/table_lock.h"
#include "storage/tables/table_name.h"
#include "storage/tables/table_users.h"

namespace {

void sendWork(WORD code, int state) {
  cNoti noti;
  noti.value = state;
  noti.sendTop(code);
}

}  // namespace

extern "C" cTable* new_cTable(void) { return new cTable(); }

extern "C" void delete_cTable(cTable* table) { delete table; }

long cTable::entries() const {
  if (const cArrayInt* index = logicalOrder.logicalIndex()) return index->count();
  return entriesFile();
}

long cTable::entriesFile() const { return fileRecords + (batchState ? batchState->appended : 0); }

long cTable::rereadEntries() {
  // A server table's records are the rows its server counted at the open
  // and those appended since through this table; other users' counts in
  // the shared header say nothing about this table's record numbers.
  if (serverLink) return entriesFile();
  int32_t count = 0;
  fileRecords = file && readI32At(file, TH_OFFSET_RECORD_COUNT, count) && count > 0 ? count : 0;
  return entriesFile();
}

int cTable::setFileEntries(long n) {
  if (!file || !writeI32At(file, TH_OFFSET_RECORD_COUNT, static_cast<int32_t>(n))) return 0;
  fileRecords = n;
  return 1;
}

long cTable::deletedCount() const {
  int32_t count = 0;
  if (!file || !readI32At(file, TH_OFFSET_DELETED_COUNT, count)) return 0;
  return count;
}

long cTable::setDeletedCount(long n) {
  if (file) writeI32At(file, TH_OFFSET_DELETED_COUNT, static_cast<int32_t>(n));
  return n;
}

int cTable::workSet(int state) {
  int previous = busyState;
  busyState = state;
  sendWork(NOTI_WORKSET, state);
  return previous;
}

void cTable::workFree(int previous) {
  sendWork(NOTI_WORKFREE, busyState);
  busyState = previous;
}

int cTable::backup(uint16_t operationBits, int withBlobs) {
  if (!(dbGetBackupFlag(this) & operationBits)) return 1;
  return backup(withBlobs);
}

int cTable::backup(int withBlobs) {
  if (!file) return 0;
  int64_t length = qoGetFileLength(file);
  if (length <= 0) return 1;
  cFileName target(pathName), blobs(pathName), blobTarget(pathName);
  target.changeExtension("~YB");
  blobs.changeExtension("ED");
  blobTarget.changeExtension("~ED");
  bool withStore = withBlobs && qoio::fileExistsQuiet(blobs);
  // Both copies are written new beside the old ones and put in their
  // place only when both are complete: a failed backup leaves the previous
  // pair as it was, and the two always belong to the same moment.
  cBackupCopy table, store;
  int ok =
      qoDiskSpaceAvailable(target, static_cast<ULONGLONG>(length)) && table.take(file, folder, kMsgTaskBackUpTableFile);
  // The copy was taken while the table was open: its counters are ours.
  if (ok) ok = cTableName(table.name()).clearlock();
  if (ok && withStore) {
    HFILE source = qoOpenFileRead(blobs);
    ok = source && store.take(source, folder, kMsgTaskBackUpBlobFile);
    if (source) qoCloseFile(source);
  }
  if (ok && withStore) ok = store.putInPlaceOf(blobTarget);
  if (ok) ok = table.putInPlaceOf(target);
  if (ok) return 1;
  qoErrorSetTask(kMsgTaskBackUpTable);
  return 0;
}
