// Setting and releasing a table's primary key, and the key of a record.
#include "storage/indexes/primary_key.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/buffer.h"
#include "core/cstring.h"
#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/value_arrays.h"
#include "core/value_type.h"
#include "services/message_boxes.h"
#include "services/wait_cursor.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/index_marks.h"
#include "storage/indexes/index_table_file.h"
#include "storage/indexes/table_indexes.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/relations/relations.h"
#include "storage/sorting/physical_sort.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_helpers.h"

namespace {

// The first key field of the record that is empty, or -1.
int emptyKeyField(const cTable& table, const char* record) {
  for (int i = 0; i < table.fldCount(); ++i)
    if (table.fldIsPrimary(i) && table.values().fldIsNull(record, i)) return i;
  return -1;
}

// Marks deleted, batch by batch, the records whose key is empty or equal
// to the key of the last record that stayed; returns how many it marked,
// or -1 when a batch could not be read or written.
long markRepeatedKeys(cTable* table) {
  long total = table->rereadEntries();
  int batch = 0;
  _GetBufferSize(&batch, table->recSize());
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

void keyDropIndexFile(cTable* table) {
  cString name = fiFileName(table->path(), 0, INDEX_PRIMARY);
  if (qoio::fileExistsQuiet(name)) _DeleteFile(name);
}

int keyClearFlags(cTable* table) {
  for (int i = 0; i < table->fldCount(); ++i) table->getFld(i)->flags &= static_cast<uint16_t>(~FLD_PRIMARY);
  return table->fldCount();
}

int cTableKey::keyIsDiffer(const char* a, const char* b) const {
  for (int i = 0; i < owner.fldCount(); ++i) {
    if (!owner.fldIsPrimary(i)) continue;
    int result = 0;
    if (!dbCompareFld(const_cast<cTable*>(&owner), i, a, b, 0, &result) || result != 0) return 1;
  }
  return 0;
}

int cTableKey::keyIsNull(const char* record) const {
  if (emptyKeyField(owner, record) < 0) return 0;
  qoErrorSetMsg(kMsgPrimaryKeyNull);
  return 1;
}

int cTableKey::keySetData(cBuffer& out, const char* record) const {
  if (owner.fldPrimeCount() == 0) return qoErrorSetMsg(kMsgPrimaryKeyNotSet);
  if (!out.alloc(owner.recSize())) return 0;
  std::memset(out, 0, static_cast<size_t>(owner.recSize()));
  int at = 0;
  for (int i = 0; i < owner.fldCount(); ++i) {
    if (!owner.fldIsPrimary(i)) continue;
    if (owner.values().fldIsNull(record, i)) return qoErrorSetMsg(kMsgPrimaryKeyNull);
    const cFld* f = owner.getFld(i);
    std::memcpy(out + at, record + f->offset, f->size);
    at += f->size;
  }
  return 1;
}

cKeyBuilder::cKeyBuilder(const cTable& table) : key(static_cast<size_t>(table.recSize()), 0) {
  qoErrorStop();
  for (int i = 0; i < table.fldCount(); ++i) {
    const cFld* f = table.fldIsPrimary(i) ? table.getFld(i) : nullptr;
    if (f) parts.push_back({f->offset, f->size, f->type, valueField(table, i) != nullptr});
  }
  oneInt32 = parts.size() == 1 && parts[0].type == TYPE_INT && parts[0].size == 4;
  qoErrorStart();
}

const unsigned char* cKeyBuilder::buildParts(const char* record) {
  if (parts.empty()) return nullptr;
  size_t at = 0;
  for (const Part& p : parts) {
    const char* value = record + p.offset;
    if (p.checked && qoIsEmptyValue(value, p.type, p.size)) return nullptr;
    std::memcpy(key.data() + at, value, static_cast<size_t>(p.size));
    at += static_cast<size_t>(p.size);
  }
  return key.data();
}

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

int cTableKey::releaseKey() {
  if (owner.fldPrimeCount() == 0) {
    keyDropIndexFile(&owner);
    return 1;
  }
  if (relChildCount(&owner) > 0) return qoErrorSetMsg(kMsgChildrenKeepPrimaryKey);
  if (!owner.isSingleUser() || !owner.lockAll()) return 0;
  cWaitCursor wait;
  keyDropIndexFile(&owner);
  keyClearFlags(&owner);
  int ok = owner._WriteFldAll();
  owner.unlockAll();
  return ok;
}

cTableKey& cTable::key() const { return part<cTableKey>(TABLE_PART_KEY); }
