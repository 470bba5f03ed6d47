// The logical index of a table: physical record numbers in the order the
// table presents its records.
#include "storage/tables/logical_order.h"

#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_arrays.h"
#include "storage/tables/table.h"

namespace {

// Reads and edits a table's logical index, an array in which the position is the logical record
// number and the value the physical one, both counted from zero. Reading, searching and changing
// need an existing index and otherwise leave an error message; destroying works without one.
// Positions are checked against the current count before they are used.
int noIndex(const char* where) { return qoErrorSetMsg(where); }

}  // namespace

void cLogicalOrder::siDestroy() {
  // Levels are dropped without bringing back their saved indexes. The loop ends early when a pop
  // fails, and the fields are reset below in either case.
  while (selectionDepth > 0 && popLevel(false)) {
  }
  delete logicalIdx;
  logicalIdx = nullptr;
  previousLevel[0] = 0;
  selectionDepth = 0;
}

long cLogicalOrder::siPno(long index) const {
  if (!logicalIdx) {
    noIndex(kMsgNoLogicalIndexInSiPno);
    return -1;
  }
  if (index < 0 || index >= logicalIdx->count()) {
    qoErrorSetMsg(kMsgRecordOutOfRange);
    // Failure is -1 here because 0 is a valid physical number; the overload that fills an array
    // returns 0 or 1 instead.
    return -1;
  }
  return (*logicalIdx)[static_cast<int>(index)];
}

int cLogicalOrder::siPno(long index, long* out, long n) const {
  if (!logicalIdx) return noIndex(kMsgNoLogicalIndexInSiPno);
  // The whole run must lie in the index, not only its start.
  if (index < 0 || n < 0 || index + n > logicalIdx->count()) return qoErrorSetMsg(kMsgRecordOutOfRange);
  for (long i = 0; i < n; ++i) out[i] = (*logicalIdx)[static_cast<int>(index + i)];
  return 1;
}

int cLogicalOrder::siSetPno(long index, long pno) { return siSetPno(index, &pno, 1); }

int cLogicalOrder::siSetPno(long index, const long* values, long n) {
  if (!logicalIdx) return noIndex(kMsgNoLogicalIndexInSiSetPno);
  if (index < 0 || index >= logicalIdx->count()) return qoErrorSetMsg(kMsgRecordOutOfRange);
  // Values that would run past the end are ignored: with 5 entries, index 3 and n 4, only
  // positions 3 and 4 change.
  for (long i = 0; i < n && index + i < logicalIdx->count(); ++i)
    logicalIdx->replace(static_cast<int>(index + i), static_cast<int32_t>(values[i]));
  return 1;
}

int cLogicalOrder::siRno(long pno, long* index) const {
  if (!logicalIdx) return noIndex(kMsgNoLogicalIndexInSiRno);
  int at = logicalIdx->find(static_cast<int32_t>(pno));
  if (at < 0) return qoErrorSetMsg(kMsgNoSuchData);
  if (index) *index = at;
  return 1;
}

int cLogicalOrder::siInsert(long index, int n) {
  if (!logicalIdx) return noIndex(kMsgNoLogicalIndexInSiInsert);
  if (index < 0 || index >= logicalIdx->count()) return qoErrorSetMsg(kMsgRecordOutOfRange);
  if (n <= 0) return 1;
  // Copied before the loop, which also raises the entry at index itself.
  int32_t b = (*logicalIdx)[static_cast<int>(index)];
  for (int i = 0; i < logicalIdx->count(); ++i) {
    int32_t v = (*logicalIdx)[i];
    // Compares values, not positions, as the order may be arbitrary. Inserting 2 at position 2 of
    // {2, 0, 1} takes b = 1, shifts to {4, 0, 3} and ends as {4, 0, 1, 2, 3}.
    if (v >= b) logicalIdx->replace(i, v + n);
  }
  std::vector<int32_t> added(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) added[static_cast<size_t>(i)] = b + i;
  return logicalIdx->insert(index, added.data(), n) >= 0;
}

int cLogicalOrder::siEmpty() {
  if (!logicalIdx) return noIndex(kMsgNoLogicalIndexInSiEmpty);
  logicalIdx->removeAll();
  return 1;
}
