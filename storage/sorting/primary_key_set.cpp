// Setting a table's primary key: the records are sorted in key order, those
// whose key is empty or repeats the one before are marked deleted, and
// every index of the table is built anew.
// Exercised by tests/storage/indexes/primary_key_test.cpp.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/cstring.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_arrays.h"
#include "services/message_boxes.h"
#include "services/wait_cursor.h"
#include "storage/indexes/index_marks.h"
#include "storage/indexes/index_table_file.h"
#include "storage/indexes/primary_key.h"
#include "storage/records/table_records.h"
#include "storage/sorting/physical_sort.h"
#include "storage/tables/relations.h"
#include "storage/tables/stored_records.h"
#include "storage/tables/table.h"
#include "storage/tables/table_helpers.h"

namespace {

// Marks deleted, batch by batch, the records whose key is empty or equal
// to the key of the last record that stayed; returns how many it marked,
// or -1 when a batch could not be read or written.
long markRepeatedKeys(cTable* table) {
  long total = table->rereadEntries();
  int batch = batchRecordsFor(table->recSize(), total);
  std::vector<char> records(static_cast<size_t>(batch) * table->recSize());
  std::vector<char> kept(static_cast<size_t>(table->recSize()));
  bool haveKept = false;
  long marked = 0;
  for (long first = 0; first < total; first += batch) {
    long n = std::min<long>(batch, total - first);
    if (!recReadPhysical(table, records.data(), first, n)) return -1;
    bool changed = false;
    for (long i = 0; i < n; ++i) {
      char* record = table->recPtr(records.data(), i);
      if (recflagHas(record, RECFLAG_DELETED)) continue;
      if (emptyKeyField(*table, record) >= 0 || (haveKept && !table->key().keyIsDiffer(record, kept.data()))) {
        recflagAdd(record, RECFLAG_DELETED);
        changed = true;
        ++marked;
        continue;
      }
      std::memcpy(kept.data(), record, kept.size());
      haveKept = true;
    }
    if (changed && !table->records().recWriteP(records.data(), first, n, RECFLAG_DELETED)) return -1;
  }
  return marked;
}

}  // namespace

int cTableKey::setKey(const cArrayInt& list) {
  if (list.count() == 0) return qoErrorSetMsg(kMsgNoPrimaryKey);
  if (owner.order().selected()) return qoErrorSetMsg(kMsgCollected);
  // Children hold the present key in their link fields.
  if (relChildCount(&owner) > 0) return qoErrorSetMsg(kMsgChildrenKeepPrimaryKey);
  if (!owner.isSingleUser()) return 0;
  cArrayInt keys;
  for (int k = 0; k < list.count() && k < KEY_MAX_FIELDS; ++k) keys.append(list[k]);
  keys.sort(0);
  if (fldArrHasInvalid(&owner, keys)) return 0;
  if (!owner.lockAll()) return 0;
  cWaitCursor wait;
  keyDropIndexFile(&owner);
  std::vector<uint16_t> formerFlags;
  for (int i = 0; i < owner.fldCount(); ++i) formerFlags.push_back(owner.getFld(i)->flags);
  keyClearFlags(&owner);
  for (int k = 0; k < keys.count(); ++k) owner.getFld(keys[k])->flags |= FLD_PRIMARY;
  if (!owner._WriteFldAll()) {
    // The fields in memory stay as the file has them.
    for (int i = 0; i < owner.fldCount(); ++i) owner.getFld(i)->flags = formerFlags[static_cast<size_t>(i)];
    owner.unlockAll();
    return 0;
  }
  cArrayInt keyFields;
  owner.primeFldArr(keyFields);
  std::vector<cSortField> order;
  for (int k = 0; k < keyFields.count(); ++k) order.push_back({keyFields[k], 1});
  // The sort moves records and the repeated keys are marked deleted, which
  // the link indexes leave out: the indexes are marked first, so that a
  // stop before they are built anew leaves them to be found out at open.
  cIndexMarks marks;
  bool indexesMarked = marks.mark(&owner, FI_REBUILD_LINKS | FI_REBUILD_FIELDS) != 0;
  int ok = indexesMarked && tableSortRecords(&owner, order.data(), static_cast<int>(order.size()));
  long marked = ok ? markRepeatedKeys(&owner) : 0;
  if (marked < 0) ok = 0;
  if (ok && marked > 0) {
    owner.setDeletedCount(owner.deletedCount() + marked);
    FlushFileBuffers(owner.fileHandle());
    cString text(kMsgDuplicateKeysMarkedHead);
    text << marked << kMsgDuplicateKeysMarkedTail;
    MbOK(nullptr, text);
  }
  // The sort moved records to other physical numbers: every index of the
  // table names records by those numbers, so all are built anew; after a
  // failure too, once marked (the failure's message stays).
  const int every = FI_REBUILD_PRIMARY | FI_REBUILD_LINKS | FI_REBUILD_FIELDS;
  if (ok) {
    ok = fiRebuildKinds(&owner, every);
  } else if (indexesMarked) {
    qoErrorStop();
    fiRebuildKinds(&owner, every);
    qoErrorStart();
  }
  if (ok && owner.order().logicalIndex()) {
    owner.order().siDestroy();
    owner.order().siCreate();
  }
  owner.unlockAll();
  return ok;
}
