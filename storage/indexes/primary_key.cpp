// Releasing a table's primary key, and the key of a record (setting one,
// which sorts the records, is storage/sorting/primary_key_set.cpp).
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
#include "services/wait_cursor.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/index_table_file.h"
#include "storage/indexes/table_indexes.h"
#include "storage/tables/field_values.h"
#include "storage/tables/relations.h"
#include "storage/tables/stored_records.h"
#include "storage/tables/table.h"
#include "storage/tables/table_helpers.h"

int emptyKeyField(const cTable& table, const char* record) {
  // The scan goes in field order and stops at the first empty key field. With key fields 1 and 3
  // both empty, the answer is 1.
  for (int i = 0; i < table.fldCount(); ++i)
    if (table.fldIsPrimary(i) && table.values().fldIsNull(record, i)) return i;
  return -1;
}

void keyDropIndexFile(cTable* table) {
  cString name = fiFileName(table->path(), 0, INDEX_PRIMARY);
  // The quiet test comes first because a table without a key may have no index file, and then no
  // message is left.
  if (qoio::fileExistsQuiet(name)) _DeleteFile(name);
}

int keyClearFlags(cTable* table) {
  // Only the flags in memory change here, and the other flag bits stay. releaseKey writes the
  // fields to the table file afterwards.
  for (int i = 0; i < table->fldCount(); ++i) table->getFld(i)->flags &= static_cast<uint16_t>(~FLD_PRIMARY);
  return table->fldCount();
}

int cTableKey::keyIsDiffer(const char* a, const char* b) const {
  for (int i = 0; i < owner.fldCount(); ++i) {
    if (!owner.fldIsPrimary(i)) continue;
    int result = 0;
    // A comparison that fails counts as a difference, so 0 is returned only when every key field
    // was compared and found equal.
    if (!dbCompareFld(const_cast<cTable*>(&owner), i, a, b, 0, &result) || result != 0) return 1;
  }
  return 0;
}

int cTableKey::keyIsNull(const char* record) const {
  // Field 0 is a valid answer, so only a negative result means that no key field is empty.
  if (emptyKeyField(owner, record) < 0) return 0;
  qoErrorSetMsg(kMsgPrimaryKeyNull);
  return 1;
}

int cTableKey::keySetData(cBuffer& out, const char* record) const {
  if (owner.fldPrimeCount() == 0) return qoErrorSetMsg(kMsgPrimaryKeyNotSet);
  if (!out.alloc(owner.recSize())) return 0;
  // Key fields seldom fill the whole record width. Zeroing the rest makes equal key values give
  // equal buffers.
  std::memset(out, 0, static_cast<size_t>(owner.recSize()));
  int at = 0;
  for (int i = 0; i < owner.fldCount(); ++i) {
    if (!owner.fldIsPrimary(i)) continue;
    if (owner.values().fldIsNull(record, i)) return qoErrorSetMsg(kMsgPrimaryKeyNull);
    const cFld* f = owner.getFld(i);
    // The values are packed without gaps: key fields of 4 and 10 bytes land at 0 to 3 and 4 to 13,
    // wherever they stand in the record.
    std::memcpy(out + at, record + f->offset, f->size);
    at += f->size;
  }
  return 1;
}

cKeyBuilder::cKeyBuilder(const cTable& table) : key(static_cast<size_t>(table.recSize()), 0) {
  qoErrorStop();
  for (int i = 0; i < table.fldCount(); ++i) {
    const cFld* f = table.fldIsPrimary(i) ? table.getFld(i) : nullptr;
    // A field for which valueField gives null is copied without the test for emptiness.
    if (f) parts.push_back({f->offset, f->size, f->type, valueField(table, i) != nullptr});
  }
  // Lets build() skip the loop over parts. Two integer key fields, or one field of another size,
  // still go through buildParts.
  oneInt32 = parts.size() == 1 && parts[0].type == TYPE_INT && parts[0].size == 4;
  qoErrorStart();
}

// The result points into the builder's own buffer, so the next build overwrites it. The bytes
// after the last part stay zero because every call writes the same offsets.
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

int cTableKey::releaseKey() {
  // Without key fields there is nothing to clear or write, but an index file left under the key's
  // name is still removed.
  if (owner.fldPrimeCount() == 0) {
    keyDropIndexFile(&owner);
    return 1;
  }
  // Child tables refer to this key, so their presence refuses the release before any lock is taken
  // or file removed.
  if (relChildCount(&owner) > 0) return qoErrorSetMsg(kMsgChildrenKeepPrimaryKey);
  if (!owner.isSingleUser() || !owner.lockAll()) return 0;
  cWaitCursor wait;
  keyDropIndexFile(&owner);
  keyClearFlags(&owner);
  // The result is kept so that the lock is released whether or not the write succeeded.
  int ok = owner._WriteFldAll();
  owner.unlockAll();
  return ok;
}

cTableKey& cTable::key() const { return part<cTableKey>(TABLE_PART_KEY); }
