// Compaction of a table's blob store: the live values are copied into a new
// store and the records are written anew with the new offsets; the two new
// files take the old ones' places as a pair (cBlobStoreExchange), so that
// the records always point into the store they were written for. Runs
// under the whole-file lock and only while nobody else has the table open.
// Exercised by tests/storage/files/blob_values_test.cpp.
#include <vector>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "storage/files/block_store.h"
#include "storage/rewrites/blob_store_exchange.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace {

// The value's block copied into the new store; 0 for a block that is empty,
// deleted or unreadable. False when the copy cannot be written: the run
// stops and nothing is lost.
bool copyValue(HFILE oldStore, HFILE newStore, int32_t& value) {
  qoErrorStop();
  int32_t length = BdGetDataSize(oldStore, value);
  qoErrorStart();
  int32_t before = value;
  value = 0;
  if (length <= 0) return true;
  std::vector<char> bytes(static_cast<size_t>(length));
  uint16_t kind = 0;
  qoErrorStop();
  bool read = BdGetData(oldStore, before, &kind, bytes.data()) != 0;
  qoErrorStart();
  if (!read) return true;
  value = BdNewData(newStore, kind, bytes.data(), length);
  return value != 0;
}

}  // namespace

int cTableName::optimizeBlob() const {
  cTable table;
  if (!table.open(*this, 251)) return 0;
  cFileName store = table.blobs().blobFileName();
  if (!qoIsFile(store)) return 1;
  if (!table.lockAll()) return 0;
  if (!table.isSingleUser()) {
    table.unlockAll();
    return 0;
  }
  if (!table.fldBlobCount()) {
    int killed = table.blobs().blobKill();
    table.unlockAll();
    return killed;
  }
  bool ok;
  {
    cBlobStoreExchange exchange(table);
    HFILE newStore = exchange.beginStore();
    HFILE oldStore = newStore ? BdOpen(store, 0, 0) : nullptr;
    ok = oldStore && exchange.rewriteRecords(
                         [&](const cFld&, int32_t& value) { return copyValue(oldStore, newStore, value); },
                         "Optimize ED file");
    if (oldStore) BdClose(oldStore);
    ok = ok && exchange.putInPlace();
  }
  table.unlockAll();
  return ok;
}
