/*
 * Puts a table's records in key order, either by rewriting its logical index or by rewriting the
 * records of the file. Multi-key sorts go through _Sort, which reads the present logical order as
 * its input, has the sort engine produce a sorted list of record numbers, and then stores that
 * list or rewrites the file along it. A sort by one field first tries to read the order from the
 * field's index and falls back to _Sort. File sorts need a table with no selection pushed and a
 * single user. Definition sorts are turned into keys and handed to the same table methods.
 */
#include "storage/sorting/table_sort.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/notification.h"
#include "core/value_arrays.h"
#include "core/value_type.h"
#include "services/wait_cursor.h"
#include "storage/dictionary/dictionary.h"
#include "storage/indexes/index_key.h"
#include "storage/indexes/table_indexes.h"
#include "storage/sorting/physical_sort.h"
#include "storage/sorting/sort_definition.h"
#include "storage/sorting/sort_engine.h"
#include "storage/sorting/table_selection.h"
#include "storage/tables/table.h"
#include "storage/tables/table_users.h"

namespace {

const char kSortTask[] = "_Sort().";

// Adds the table's path to the error state and returns 0, so a caller can return it directly as
// its own failure.
int failWithPath(cTable* table) {
  qoErrorSetFile(table->path());
  return 0;
}

// Needs a logical index to exist. The result is a copy, so sorting it does not touch the index
// itself.
std::vector<int32_t> logicalOrder(const cTable* table) {
  const cArrayInt* index = table->order().logicalIndex();
  return std::vector<int32_t>(index->valuePtr(0), index->valuePtr(0) + index->count());
}

// The logical order by one field read from its index, exactly as the sort
// would give it: records of equal values keep their present logical order
// whichever the direction. Only when the logical index holds every record
// of the file once; false when the index does not fit that or cannot be read.
bool orderByFieldIndex(cTable* table, int field, int descending, std::vector<int32_t>& out) {
  // The inverse of the logical index (place), the walked entries and the result hold one 4-byte
  // number per record each, hence the factor 3: 1,000,000 records count as 12,000,000 bytes
  // against the limit.
  const cArrayInt* index = table->order().logicalIndex();
  long n = index ? index->count() : 0;
  const cFld* f = table->getFld(field);
  if (!index || n != table->entriesFile() || !f ||
      static_cast<size_t>(n) * sizeof(int32_t) * 3 > sortMemoryLimit())
    return false;
  std::vector<int32_t> place(static_cast<size_t>(n), -1);
  for (long i = 0; i < n; ++i) {
    int32_t pno = (*index)[static_cast<int>(i)];
    // With exactly n numbers, all within 0 to n-1 and none repeated, the index must hold every
    // record once; -1 in place marks a record not met yet.
    if (pno < 0 || pno >= n || place[static_cast<size_t>(pno)] >= 0) return false;
    place[static_cast<size_t>(pno)] = static_cast<int32_t>(i);
  }
  // Entries in index order, cut into groups of equal values.
  std::vector<int32_t> entries;
  std::vector<size_t> groups;
  std::vector<unsigned char> previous(static_cast<size_t>(f->size));
  bool sound = true;
  qoErrorStop();
  // The walk's errors are bracketed by qoErrorStop and qoErrorStart because a failure here only
  // sends the caller to the ordinary sort. A bad or surplus entry also clears sound, so the result
  // is refused whatever the walk returns.
  int walked = fiWalkFieldEntries(table, field, [&](long pno, const unsigned char* key) {
    if (pno < 0 || pno >= n || static_cast<long>(entries.size()) >= n) return sound = false;
    // The test for no entries comes first because previous holds no key until one entry has been
    // taken.
    if (entries.empty() || fiCompareValue(f->type, previous.data(), key, f->size, false) != 0) groups.push_back(entries.size());
    std::memcpy(previous.data(), key, previous.size());
    entries.push_back(static_cast<int32_t>(pno));
    return true;
  });
  qoErrorStart();
  if (!walked || !sound || static_cast<long>(entries.size()) != n) return false;
  // The closing bound lets group g run from groups[g] to groups[g + 1], the last one included.
  groups.push_back(entries.size());
  out.clear();
  out.reserve(static_cast<size_t>(n));
  for (size_t g = 0; g + 1 < groups.size(); ++g) {
    // Descending reverses the groups, not the records inside them. With bounds 0, 2, 5 the first
    // pass takes k = 1, entries 2 to 4, and the second k = 0, entries 0 and 1.
    size_t k = descending ? groups.size() - 2 - g : g;
    size_t from = out.size();
    out.insert(out.end(), entries.begin() + static_cast<long>(groups[k]), entries.begin() + static_cast<long>(groups[k + 1]));
    // Ties are put back in their present logical order, which the index order need not follow.
    std::sort(out.begin() + static_cast<long>(from), out.end(),
              [&](int32_t a, int32_t b) { return place[static_cast<size_t>(a)] < place[static_cast<size_t>(b)]; });
  }
  // Every record exactly once.
  std::vector<char> seen(static_cast<size_t>(n), 0);
  for (int32_t pno : out)
    if (seen[static_cast<size_t>(pno)]++) return false;
  return true;
}

// An order of 10,000 numbers is stored as blocks of 4096, 4096 and 1808. The first failed block
// ends the loop, and the progress comment is released either way.
int storeLogicalOrder(cTable* table, const std::vector<int32_t>& order) {
  qoNotifyComment(nullptr, kMsgWriting);
  // Handed over a block at a time, so that a big table's order needs no
  // second copy of its whole size.
  constexpr size_t kNumbersPerStore = 4096;
  long values[kNumbersPerStore];
  int ok = 1;
  for (size_t done = 0; ok && done < order.size(); done += kNumbersPerStore) {
    size_t part = std::min(kNumbersPerStore, order.size() - done);
    std::copy(order.begin() + static_cast<long>(done), order.begin() + static_cast<long>(done + part), values);
    ok = table->order().siSetPno(static_cast<long>(done), values, static_cast<long>(part));
  }
  qoNotifyCommentFree(nullptr);
  return ok;
}

// Takes no lock itself; _Sort holds one around the physical case only. The engine writes to a
// separate vector, so a failed prepare or run returns before the index or file is written.
int sortLocked(cTable* table, const cSorti& keys, bool physical) {
  cSortEngine engine(table);
  std::vector<int32_t> records = logicalOrder(table), sorted;
  int previous = table->workSet(WORK_SORT);
  int ok = engine.prepare(keys) && engine.run(records.data(), static_cast<long>(records.size()), sorted, true);
  // Restores the previous work state before the result is looked at, so a failed sort restores it
  // too.
  table->workFree(previous);
  if (!ok) return 0;
  if (!physical) return storeLogicalOrder(table, sorted);
  return tableRewriteAlong(table, sorted);
}

}  // namespace

int _Sort(cTable* table, const cSorti& keys, int physical) {
  long count = table->order().logicalIndex() ? table->order().logicalIndex()->count() : table->rereadEntries();
  // Comes before the key check, so a table of 0 or 1 records succeeds whatever the keys.
  if (count <= 1) return 1;
  if (keys.count() > kMaxSortFields) {
    qoErrorSetMsg(kMsgTooManySortFields);
    return qoErrorSetTask(kSortTask);
  }
  bool made = false;
  // Without a logical index a temporary one supplies the input order. It is destroyed at the end,
  // so an order stored in it would be lost; the sort is therefore made physical even if the caller
  // asked for a logical one.
  if (!table->order().logicalIndex()) {
    if (!table->order().siCreate()) return qoErrorSetTask(kSortTask);
    made = true;
    physical = 1;
  }
  int ok;
  if (physical) {
    ok = table->lockAll();
    if (ok) {
      ok = sortLocked(table, keys, true);
      table->unlockAll();
    }
  } else {
    ok = sortLocked(table, keys, false);
  }
  if (!ok) qoErrorSetTask(kSortTask);
  if (made) table->order().siDestroy();
  return ok;
}

int cTableSelection::sort(const cSorti& keys) {
  if (!owner.order().logicalIndex()) return qoErrorSetMsg(kMsgSortCanNotSupportPhysicalSort);
  // A single key takes the path that can use the field's index; a negative order means descending.
  if (keys.count() == 1) return sortFld(keys.fldno(0), keys.order(0) < 0);
  cWaitCursor wait;
  return _Sort(&owner, keys, 0) ? 1 : failWithPath(&owner);
}

int cTableSelection::sortFld(int field, int descending) {
  if (!owner.fldIsValid(field)) return qoErrorSetMsg(kMsgBadFieldNumber);
  uint16_t type = owner.fldType(field);
  if (type == TYPE_TEXT || type == TYPE_IMAGE) return qoErrorSetMsg(kMsgCannotSortByBlob);
  if (!owner.order().logicalIndex()) return qoErrorSetMsg(kMsgSortCanNotSupportPhysicalSort);
  cSorti keys;
  keys.append(field, descending ? -1 : 1);
  cWaitCursor wait;
  // A selection or a child's subset sorts its own records; otherwise the
  // field's index gives the order at once when it gives the same order.
  std::vector<int32_t> order;
  // When the index cannot give the order, nothing has been stored yet and the full sort below
  // starts from the unchanged logical order.
  if (owner.order().selected() == 0 && !owner.isChildView() && (owner.fldFlag(field) & FLD_INDEX) &&
      orderByFieldIndex(&owner, field, descending, order))
    return storeLogicalOrder(&owner, order);
  return _Sort(&owner, keys, 0) ? 1 : failWithPath(&owner);
}

int cTableSelection::sortFile(const cSorti& keys) {
  if (!(owner.userRight() & RIGHT_KEEPSORT)) return qoErrorSetMsg(kMsgNoRightToKeepSort);
  // Checked before the logical index is dropped, so a refusal changes nothing.
  if (owner.order().selected() > 0) return qoErrorSetMsg(kMsgCollected);
  // With the index gone, _Sort builds its own temporary one for the rewrite.
  owner.order().siDestroy();
  // The sort builds the index files anew when it moved records.
  int ok = SortDirect(&owner, keys);
  // Runs even when the sort failed, so that the table gets a logical index back; success needs
  // both steps.
  int made = owner.order().siCreate();
  return ok && made;
}

extern "C" {

int SortDirect(cTable* table, const cSorti& keys) {
  if (!checkTableHandle(table)) return 0;
  if (table->order().selected() > 0) return qoErrorSetMsg(kMsgCollected);
  if (!table->isSingleUser()) return qoErrorSetTask(kMsgTaskSortDirect);
  if (table->rereadEntries() <= 1) return 1;
  cWaitCursor wait;
  // A logical index still present here is the input order of the rewrite.
  return _Sort(table, keys, 1) ? 1 : qoErrorSetTask(kMsgTaskSortDirect);
}

int dbSortRelease(cTable* table) {
  if (!checkTableHandle(table)) return 0;
  if (table->order().selected() > 0) return qoErrorSetMsg(kMsgCollected);
  table->order().siDestroy();
  return table->order().siCreate();
}
}

int sortByDefinitionItems(cTable* table, const cSort& definition, int physical) {
  cSorti keys;
  qoErrorStop();
  for (int i = 0; i < definition.count(); ++i) {
    const cSortItem* item = definition.item(i);
    // Fields that resolve keep the definition's order as key order: items "A", an empty name and
    // "B" give the keys A, B.
    int field = item->name.hasContent() ? table->fldNo(item->name) : -1;
    if (field >= 0) keys.append(field, item->order);
  }
  qoErrorStart();
  int ok = physical ? table->selection().sortFile(keys) : table->selection().sort(keys);
  return ok ? 1 : failWithPath(table);
}

int sortByDefinition(cTable* table, const char* name, int physical) {
  if (!name || !*name) return qoErrorSetMsg(kMsgSortNameNotSpecified);
  if (!checkTableHandle(table)) return 0;
  cString bare;
  // The dictionary lookup uses the bare name this call fills in, not the name as given.
  dicWhereByViewKind(0, 0, name, bare);
  cSort definition;
  if (!dicGetSort(table->path(), bare, definition)) return failWithPath(table);
  return sortByDefinitionItems(table, definition, physical);
}
