// Finding a record by its primary key through the table, which keeps the
// index's handle from one find to the next. A find first searches the
// kept index as it stands, without its lock, and takes what it finds when
// the record it names holds the key; otherwise (not found, or another
// user's change met halfway) it searches again under the index lock.
#include <vector>

#include "core/error_state.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/index_kept.h"
#include "storage/indexes/table_index_ops.h"
#include "storage/records/record.h"
#include "storage/tables/table.h"

namespace {

// Another process may be changing the index while it is read without its
// lock, so an entry found counts only when the record it names is counted
// in the file, not deleted, and holds the sought key: that record then is
// the one with the key, whatever the index held.
bool foundWithoutLock(cTable* table, HFILE index, const char* record, long& physical) {
  qoErrorStop();
  long candidate = -1;
  bool found = fiFindKey(index, table, record, &candidate) && candidate >= 0 && candidate < table->entriesFile();
  if (found) {
    std::vector<char> stored(static_cast<size_t>(table->recSize()));
    found = recReadPhysical(table, stored.data(), candidate, 1) && !recflagHas(stored.data(), RECFLAG_DELETED) &&
            !table->keyIsDiffer(record, stored.data());
  }
  qoErrorStart();
  if (found) physical = candidate;
  return found;
}

}  // namespace

int cTable::keyFind(const char* record, long* outPhysical) {
  if (outPhysical) *outPhysical = -1;
  if (!file) return 0;
  if (keyIndexName.isBlank()) keyIndexName = fiFileName(pathName, 0, INDEX_PRIMARY);
  long physical = -1;
  if (!batchState && fiKeptReadable(keyIndex, pathName, keyIndexName) &&
      foundWithoutLock(this, keyIndex, record, physical)) {
    if (outPhysical) *outPhysical = physical;
    return 1;
  }
  HFILE index = fiKeptOpenKnown(keyIndex, pathName, keyIndexName, false);
  if (!index) return 0;
  keyIndex = index;
  int found = fiFindKey(index, this, record, outPhysical);
  fiClose(index);
  return found;
}
