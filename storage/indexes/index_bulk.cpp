// Building whole index files: the bulk writer over a sorted projection and
// the build of one index of a table through its projection.
// Exercised by tests/storage/indexes/table_indexes_test.cpp.
#include <algorithm>

#include "core/buffer.h"
#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/value_arrays.h"
#include "services/progress.h"
#include "services/wait_cursor.h"
#include "storage/indexes/index_build.h"
#include "storage/indexes/index_projection.h"
#include "storage/indexes/table_indexes.h"
#include "storage/tables/field.h"
#include "storage/tables/stored_records.h"
#include "storage/tables/table.h"
#include "storage/tables/table_format.h"
#include "storage/tables/table_helpers.h"

namespace {

// The key length of a projection: its fields but the last lie one after
// the other from the first field on, the last is the 32-bit record number
// right behind them. -1 for a table of another shape.
int projectionKeyLength(cTable* projection) {
  int fields = projection->fldCount();
  if (fields < 2) return -1;
  int at = TABLE_FIRST_FIELD_OFFSET;
  for (int i = 0; i < fields; ++i) {
    const cFld* f = projection->getFld(i);
    if (!f || f->offset != at) return -1;
    if (i == fields - 1) return f->type == TYPE_INT && f->size == 4 ? at - TABLE_FIRST_FIELD_OFFSET : -1;
    at += f->size;
  }
  return -1;
}

}  // namespace

int fiBuild(const char* indexPath, cTable* projection, int kind, const FIHEADER* keyFields) {
  if (!checkTableHandle(projection)) return 0;
  int keyLength = projectionKeyLength(projection);
  if (keyLength < 1 || keyLength > 0xFFFF - FI_ENTRY_KEY ||
      (keyFields && keyFields->keyLength != keyLength)) {
    qoErrorSetMsg(kMsgCannotCreateFile);
    qoErrorSetFile(indexPath);
    return 0;
  }
  long count = projection->entriesFile();
  if (count > FI_MOST_ENTRIES) {
    qoErrorSetMsg(kMsgIndexFull);
    qoErrorSetFile(indexPath);
    return 0;
  }
  cWaitCursor wait;
  HWND progress = initProgress(kMsgCreatingIndex);
  int batch = batchRecordsFor(projection->recSize(), count);
  cBuffer block;
  cIndexBuilder builder;
  bool ok = batch > 0 && block.alloc(batch * projection->recSize());
  if (!ok) qoErrorSetMsg(kMsgOutOfMemory);
  ok = ok && builder.begin(indexPath, kind, keyLength);
  if (ok && keyFields) fiCopyKeyFields(*keyFields, builder.header());
  for (long first = 0; ok && first < count; first += batch) {
    long n = std::min<long>(batch, count - first);
    ok = recReadPhysical(projection, block, first, n) != 0;
    for (long i = 0; ok && i < n; ++i) {
      const unsigned char* record = reinterpret_cast<const unsigned char*>(projection->recPtr(block, i));
      if (kind == INDEX_PRIMARY && (record[0] & RECFLAG_DELETED)) continue;
      const unsigned char* key = record + TABLE_FIRST_FIELD_OFFSET;
      ok = builder.add(key, qole::getI32(key + keyLength));
      paintProgress(progress, count, first + i);
    }
  }
  ok = ok && builder.finish();
  if (!ok) builder.abandon();
  termProgress(progress);
  if (!ok) qoErrorSetFile(indexPath);
  return ok ? 1 : 0;
}

int fiBuildIndex(cTable* table, const cArrayInt& fieldNumbers, int kind, int number) {
  if (!checkTableHandle(table)) return 0;
  if (kind == INDEX_FIELD) number = fieldNumbers.count() > 0 ? fieldNumbers[0] : 0;
  if (kind == INDEX_PRIMARY) number = 0;
  cString indexPath = fiFileName(table->path(), number, kind);
  FIHEADER key;
  bool ok = (kind == INDEX_FIELD || kind == INDEX_FOREIGN || kind == INDEX_PRIMARY) &&
            fiKeyHeader(table, fieldNumbers, kind, key);
  bool overfull = false;
  // The projection file goes whatever happens.
  {
    cIndexProjection projection;
    ok = ok && projection.make(table, key) && projection.sort();
    overfull = ok && projection.table()->entriesFile() > FI_MOST_ENTRIES;
    ok = ok && fiBuild(indexPath, projection.table(), kind, &key);
  }
  if (ok) return 1;
  // An overfull index says so; any other failure is a file not made.
  if (!overfull) qoErrorSetMsg(kMsgCannotCreateFile);
  qoErrorSetFile(indexPath);
  return 0;
}
