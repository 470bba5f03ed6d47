// Finding a record by its primary key through the table, which keeps the
// index's handle from one find to the next. A find first searches the
// kept index as it stands, without its lock, and takes what it finds when
// the record it names holds the key; otherwise (not found, or another
// user's change met halfway) it searches again under the index lock.
#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/index_kept.h"
#include "storage/indexes/primary_key.h"
#include "storage/indexes/server_key_find.h"
#include "storage/indexes/table_index_ops.h"
#include "storage/tables/stored_records.h"
#include "storage/tables/table.h"

namespace {

// Another process may be changing the index while it is read without its
// lock, so an entry found counts only when the record it names is counted
// in the file, not deleted, and holds the sought key: that record then is
// the one with the key, whatever the index held.
bool foundWithoutLock(cTable* table, HFILE index, const char* record, long& physical, char* stored) {
  qoErrorStop();
  long candidate = -1;
  bool found = fiFindKey(index, table, record, &candidate) && candidate >= 0 && candidate < table->entriesFile();
  found = found && recReadPhysical(table, stored, candidate, 1) && !recflagHas(stored, RECFLAG_DELETED) &&
          !table->key().keyIsDiffer(record, stored);
  qoErrorStart();
  if (found) physical = candidate;
  return found;
}

}  // namespace

int cTableKey::keyFind(const char* record, long* outPhysical, char* found) {
  if (outPhysical) *outPhysical = -1;
  if (!owner.file) return 0;
  if (owner.serverLink) return serverKeyFind(&owner, record, outPhysical, found) == kServerKeyFound ? 1 : 0;
  if (keyIndexName.isBlank()) keyIndexName = fiFileName(owner.pathName, 0, INDEX_PRIMARY);
  // The record is read into a buffer of its own: the caller's may be the
  // one that holds the sought key.
  std::vector<char> stored(static_cast<size_t>(owner.recSize()));
  long physical = -1;
  bool withoutLock = !owner.batchState && fiKeptReadable(keyIndex, owner.pathName, keyIndexName) &&
                     foundWithoutLock(&owner, keyIndex, record, physical, stored.data());
  if (!withoutLock) {
    HFILE index = fiKeptOpenKnown(keyIndex, owner.pathName, keyIndexName, false);
    if (!index) return 0;
    keyIndex = index;
    int had = fiFindKey(index, &owner, record, &physical);
    fiClose(index);
    if (!had || (found && !recReadPhysical(&owner, stored.data(), physical, 1))) return 0;
  }
  if (found) {
    std::memcpy(found, stored.data(), stored.size());
    recflagRemove(found, kBufferOnlyFlagBits);
  }
  if (outPhysical) *outPhysical = physical;
  return 1;
}
