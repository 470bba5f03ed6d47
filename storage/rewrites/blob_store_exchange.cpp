// Exercised by tests/storage/files/blob_store_exchange_test.cpp.
#include "storage/rewrites/blob_store_exchange.h"

#include <algorithm>
#include <vector>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "services/progress.h"
#include "storage/files/block_store.h"
#include "storage/files/positioned_io.h"
#include "storage/records/record.h"
#include "storage/sorting/physical_sort.h"
#include "storage/tables/table.h"

namespace {

// Records read and rewritten per step.
constexpr long kStepRecords = 256;

// "t.TAB" gives "t.ED", from which withTilde makes the new store's name "t.ED~".
cString blobStoreOf(const char* tablePath) {
  cFileName name(tablePath);
  name.changeExtension("ED");
  return cString(static_cast<const char*>(name));
}

cString withTilde(const char* name) {
  cString text(name);
  text << "~";
  return text;
}

// Silenced so that cleaning up does not replace the message of the step that failed.
void deleteQuietly(const char* name) {
  qoErrorStop();
  if (qoIsFile(name)) qoDeleteFile(name);
  qoErrorStart();
}

// The new files of an exchange not made: the table's first, so that a new
// table is never found alone before its store was renamed in.
void dropNewFiles(const char* newTable, const char* newStore) {
  deleteQuietly(newTable);
  deleteQuietly(newStore);
}

}  // namespace

// newStoreName is built from storeName, so the class must go on declaring storeName first: members
// are initialized in that order.
cBlobStoreExchange::cBlobStoreExchange(cTable& t)
    : table(t), rewrite(&t), storeName(blobStoreOf(t.path())), newStoreName(withTilde(storeName)),
      newTableName(withTilde(t.path())) {}

// Once the new store is in place the new table file is the only one that matches it, so it has to
// survive a failed replaceTableFile for blobStoreExchangeSettle to finish.
cBlobStoreExchange::~cBlobStoreExchange() {
  if (store) BdClose(store);
  if (!storeIn) dropNewFiles(newTableName, newStoreName);
}

// The exchange keeps ownership of the handle: putInPlace or the destructor closes it.
HFILE cBlobStoreExchange::beginStore() {
  dropNewFiles(newTableName, newStoreName);
  store = BdOpen(newStoreName, 1, 1);
  return store;
}

bool cBlobStoreExchange::rewriteRecords(const std::function<bool(const cFld& field, int32_t& value)>& newValue,
                                        const char* progressTitle) {
  std::vector<const cFld*> blobs;
  for (int i = 0; i < table.fldCount(); ++i) {
    const cFld* f = table.getFld(i);
    // Only fields whose 4-byte offset lies inside the record: in 20 bytes, offset 16 passes and 17
    // does not.
    if ((f->type == TYPE_TEXT || f->type == TYPE_IMAGE) && f->offset + 4 <= table.recSize()) blobs.push_back(f);
  }
  long total = table.rereadEntries();
  // beginStore must have succeeded first.
  if (!store || !rewrite.begin(total, newTableName)) return false;
  std::vector<char> records(static_cast<size_t>(std::min(std::max(total, 1L), kStepRecords)) * table.recSize());
  HWND progress = progressTitle ? initProgress(progressTitle) : nullptr;
  bool ok = true;
  // 600 records go in steps of 256, 256 and 88.
  for (long first = 0; ok && first < total; first += kStepRecords) {
    long n = std::min(kStepRecords, total - first);
    ok = recReadPhysical(&table, records.data(), first, n) != 0;
    for (long r = 0; ok && r < n; ++r) {
      unsigned char* record = reinterpret_cast<unsigned char*>(table.recPtr(records.data(), r));
      for (size_t k = 0; ok && k < blobs.size(); ++k) {
        int32_t value = qole::getI32(record + blobs[k]->offset);
        // 0 means no value, so it stays 0 and newValue is not asked.
        if (!value) continue;
        ok = newValue(*blobs[k], value);
        // Written even when newValue failed, but then the step is not passed on to rewrite.write.
        qole::putI32(record + blobs[k]->offset, value);
      }
      paintProgress(progress, total, first + r + 1);
    }
    if (ok) ok = rewrite.write(records.data(), n);
  }
  termProgress(progress);
  return ok;
}

bool cBlobStoreExchange::putInPlace() {
  if (!store) return false;
  bool flushed = FlushFileBuffers(store) != 0;
  BdClose(store);
  // Cleared so that the destructor does not close it again.
  store = nullptr;
  if (!flushed) {
    qoErrorSetSystem(kMsgCannotWriteFile);
    qoErrorSetFile(newStoreName);
    return false;
  }
  // The new table has to be complete before the store is renamed, because after that rename there
  // is no way back to the old pair.
  if (!rewrite.handOver(table.rereadEntries(), table.deletedCount())) return false;
  if (!qoio::replaceFile(storeName, newStoreName)) return false;
  storeIn = true;
  // The records keep their numbers and every indexed value: only blob
  // offsets change.
  return replaceTableFile(&table, newTableName, 0) != 0;
}

void blobStoreExchangeSettle(const char* tablePath) {
  cString newStore = withTilde(blobStoreOf(tablePath)), newTable = withTilde(tablePath);
  bool storeBeside = qoio::fileExistsQuiet(newStore);
  // With neither new file there the usual opening ends here, without an unshared open of the
  // table.
  if (!storeBeside && !qoio::fileExistsQuiet(newTable)) return;
  // Someone has the table open: an exchange under way is theirs, and a
  // stopped one was settled by whoever opened the table first.
  qoErrorStop();
  HFILE alone = qoOpenFileNoShare(tablePath);
  if (alone) {
    if (storeBeside) {
      dropNewFiles(newTable, newStore);
    } else {
      qoio::replaceFile(tablePath, newTable);
    }
    qoCloseFile(alone);
  }
  qoErrorStart();
}
