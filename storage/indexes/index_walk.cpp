// Walking an index into a logical index: the root once, each leaf once, the
// record numbers in index order (or backwards).
// Exercised by tests/storage/indexes/index_damage_test.cpp.
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_arrays.h"
#include "services/progress.h"
#include "services/wait_cursor.h"
#include "storage/indexes/index_node.h"
#include "storage/indexes/index_node_check.h"
#include "storage/indexes/table_indexes.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"

namespace {

// Hands the record numbers of the index with their keys, leaf by leaf, to
// store(position, numbers, keys, count), which answers false to stop. 0
// when the index cannot be read or a buffer cannot be had.
template <typename Store>
int walkIndex(cTable* table, int number, int kind, bool descending, Store store) {
  HFILE file = fiOpenRead(table->path(), number, kind);
  if (!file) return 0;
  FIHEADER h;
  if (!fiReadHeader(file, h)) {
    fiClose(file);
    return 0;
  }
  // The walk checks the nodes as it goes: record numbers from a damaged
  // index must not reach the logical index or the caller.
  cIndexNodeWalk walker(file, h, table->rereadEntries());
  std::vector<long> numbers;
  std::vector<const unsigned char*> keys;
  bool ok = true;
  try {
    numbers.resize(static_cast<size_t>(h.maxEntries) + 1);
    keys.resize(numbers.size());
  } catch (const std::bad_alloc&) {
    qoErrorSetMsg(kMsgOutOfMemory);
    ok = false;
  }
  cWaitCursor wait;
  HWND progress = initProgress(kMsgTaskSort);
  long position = 0;
  ok = ok && walker.walk(descending, [&](const cIndexNode& leaf) {
    int n = leaf.count();
    for (int j = 0; j < n; ++j) {
      numbers[static_cast<size_t>(j)] = leaf.recordNumber(descending ? n - 1 - j : j);
      keys[static_cast<size_t>(j)] = leaf.key(descending ? n - 1 - j : j);
    }
    if (!store(position, numbers.data(), keys.data(), n)) return false;
    position += n;
    paintProgress(progress, h.entries, position);
    return true;
  });
  termProgress(progress);
  fiClose(file);
  return ok ? 1 : 0;
}

// Stores the walk into the table's logical index from position 0 on, as
// far as the logical index reaches.
int walkIntoLogicalIndex(cTable* table, int number, int kind, bool descending) {
  if (!table->order().logicalIndex()) return qoErrorSetMsg(kMsgNoLogicalIndexInSiSetPno);
  long size = table->order().logicalIndex()->count();
  return walkIndex(table, number, kind, descending, [&](long position, const long* numbers, const unsigned char* const*, int n) {
    if (position >= size) return false;
    table->order().siSetPno(position, numbers, n);
    return true;
  });
}

}  // namespace

int fiOrderNewIndexByKey(cTable* table, cArrayInt& index) {
  if (!table->fldPrimeCount()) return 0;
  index.removeAll();
  bool stored = true;
  int walked = walkIndex(table, 0, INDEX_PRIMARY, false, [&](long, const long* numbers, const unsigned char* const*, int n) {
    for (int i = 0; stored && i < n; ++i) stored = index.append(static_cast<int32_t>(numbers[i])) >= 0;
    return stored;
  });
  return walked && stored;
}

int fiOrderByKey(cTable* table) {
  if (!checkTableHandle(table) || !table->fldPrimeCount()) return 0;
  return walkIntoLogicalIndex(table, 0, INDEX_PRIMARY, false);
}

int fiOrderByField(cTable* table, int fieldNumber, int descending) {
  if (!checkTableHandle(table) || !table->fldIsValid(fieldNumber) || !(table->fldFlag(fieldNumber) & FLD_INDEX))
    return 0;
  return walkIntoLogicalIndex(table, fieldNumber, INDEX_FIELD, descending != 0);
}

int fiWalkFieldEntries(cTable* table, int fieldNumber, const std::function<bool(long, const unsigned char*)>& visit) {
  if (!checkTableHandle(table) || !table->fldIsValid(fieldNumber) || !(table->fldFlag(fieldNumber) & FLD_INDEX))
    return 0;
  return walkIndex(table, fieldNumber, INDEX_FIELD, false,
                   [&](long, const long* numbers, const unsigned char* const* keys, int n) {
                     for (int i = 0; i < n; ++i)
                       if (!visit(numbers[i], keys[i])) return false;
                     return true;
                   });
}
