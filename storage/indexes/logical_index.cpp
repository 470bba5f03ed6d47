// The logical index of a table: physical record numbers in the order the
// table presents its records. Shuffling, inverting and the physical
// rewriting along the index.
#include <random>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/notification.h"
#include "core/value_arrays.h"
#include "services/progress.h"
#include "storage/indexes/table_indexes.h"
#include "storage/sorting/physical_sort.h"
#include "storage/tables/table.h"
#include "storage/tables/table_users.h"

namespace {

int noIndex(const char* where) { return qoErrorSetMsg(where); }

std::mt19937_64& shuffleRandom() {
  static std::mt19937_64 random{std::random_device{}()};
  return random;
}

}  // namespace

int cTable::siCreate() {
  if (selectionDepth > 0) {
    qoErrorSetMsg(kMsgCanNotCreateLogicalTable);
    qoErrorSetFile(pathName);
    return 0;
  }
  long n = rereadEntries();
  bool byKey = (header.fileStyle & FILESTYLE_HIDE_DELETED) && fldPrimeCount() > 0;
  if (byKey) n -= deletedCount();
  if (n < 0) n = 0;
  cArrayInt* index = new cArrayInt(static_cast<int>(n));
  if (!index || index->count() != n) {
    delete index;
    return qoErrorSetMsg(kMsgOutOfMemory);
  }
  if (byKey && !fiOrderNewIndexByKey(this, *index)) {
    delete index;
    return 0;
  }
  delete logicalIdx;
  logicalIdx = index;
  coveredRecords = entriesFile();
  previousLevel[0] = 0;
  return 1;
}

void cTable::siDestroy() {
  while (selectionDepth > 0 && _PopLevel(false)) {
  }
  delete logicalIdx;
  logicalIdx = nullptr;
  previousLevel[0] = 0;
  selectionDepth = 0;
}

long cTable::siPno(long index) const {
  if (!logicalIdx) {
    noIndex(kMsgNoLogicalIndexInSiPno);
    return -1;
  }
  if (index < 0 || index >= logicalIdx->count()) {
    qoErrorSetMsg(kMsgRecordOutOfRange);
    return -1;
  }
  return (*logicalIdx)[static_cast<int>(index)];
}

int cTable::siPno(long index, long* out, long n) const {
  if (!logicalIdx) return noIndex(kMsgNoLogicalIndexInSiPno);
  // The whole run must lie in the index, not only its start.
  if (index < 0 || n < 0 || index + n > logicalIdx->count()) return qoErrorSetMsg(kMsgRecordOutOfRange);
  for (long i = 0; i < n; ++i) out[i] = (*logicalIdx)[static_cast<int>(index + i)];
  return 1;
}

int cTable::siSetPno(long index, long pno) { return siSetPno(index, &pno, 1); }

int cTable::siSetPno(long index, const long* values, long n) {
  if (!logicalIdx) return noIndex(kMsgNoLogicalIndexInSiSetPno);
  if (index < 0 || index >= logicalIdx->count()) return qoErrorSetMsg(kMsgRecordOutOfRange);
  for (long i = 0; i < n && index + i < logicalIdx->count(); ++i)
    logicalIdx->replace(static_cast<int>(index + i), static_cast<int32_t>(values[i]));
  return 1;
}

int cTable::siRno(long pno, long* index) const {
  if (!logicalIdx) return noIndex(kMsgNoLogicalIndexInSiRno);
  int at = logicalIdx->find(static_cast<int32_t>(pno));
  if (at < 0) return qoErrorSetMsg(kMsgNoSuchData);
  if (index) *index = at;
  return 1;
}

int cTable::siInsert(long index, int n) {
  if (!logicalIdx) return noIndex(kMsgNoLogicalIndexInSiInsert);
  if (index < 0 || index >= logicalIdx->count()) return qoErrorSetMsg(kMsgRecordOutOfRange);
  if (n <= 0) return 1;
  int32_t b = (*logicalIdx)[static_cast<int>(index)];
  for (int i = 0; i < logicalIdx->count(); ++i) {
    int32_t v = (*logicalIdx)[i];
    if (v >= b) logicalIdx->replace(i, v + n);
  }
  std::vector<int32_t> added(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) added[static_cast<size_t>(i)] = b + i;
  return logicalIdx->insert(index, added.data(), n) >= 0;
}

int cTable::siEmpty() {
  if (!logicalIdx) return noIndex(kMsgNoLogicalIndexInSiEmpty);
  logicalIdx->removeAll();
  return 1;
}

int cTable::shuffle() {
  if (!logicalIdx) return noIndex(kMsgNoLogicalIndexInShuffle);
  int previous = workSet(WORK_SORT);
  HWND progress = initProgress(kMsgProgressShuffle);
  // Every order equally likely: the partner of entry k is drawn from 0..k.
  for (int k = logicalIdx->count() - 1; k >= 1; --k) {
    std::uniform_int_distribution<int> pick(0, k);
    int j = pick(shuffleRandom());
    int32_t a = (*logicalIdx)[k];
    logicalIdx->replace(k, (*logicalIdx)[j]);
    logicalIdx->replace(j, a);
  }
  termProgress(progress);
  workFree(previous);
  currentRecord = 0;
  return 1;
}

int cTable::invert() {
  if (!logicalIdx) return noIndex(kMsgNoLogicalIndexInInvert);
  int previous = workSet(WORK_SORT);
  HWND progress = initProgress(kMsgProgressInvert);
  int count = logicalIdx->count();
  for (int i = 0; i < count - 1 - i; ++i) {
    int32_t a = (*logicalIdx)[i];
    logicalIdx->replace(i, (*logicalIdx)[count - 1 - i]);
    logicalIdx->replace(count - 1 - i, a);
  }
  termProgress(progress);
  workFree(previous);
  currentRecord = 0;
  return 1;
}

int cTable::reorderWithSI() {
  if (selectionDepth > 0) return qoErrorSetMsg(kMsgCollected);
  if (!logicalIdx) return noIndex(kMsgNoLogicalIndexInReorderWithSI);
  // The lock first, then the single-user test: whoever opens after the
  // lock finds the table locked, whoever opened before is seen by the test.
  if (!lockAll()) return qoErrorSetTask(kMsgTaskReorderWithSI);
  if (!isSingleUser()) {
    unlockAll();
    return 0;
  }
  qoNotifyComment(nullptr, kMsgRearrangeData);
  // Written beside the table and renamed into its place, so that a stop
  // midway leaves the table as it was; every index file is built anew for
  // the records' new numbers.
  int ok = 1;
  if (logicalIdx->count() > 1) {
    std::vector<int32_t> order(logicalIdx->valuePtr(0), logicalIdx->valuePtr(0) + logicalIdx->count());
    ok = tableRewriteAlong(this, order);
  }
  qoNotifyCommentFree(nullptr);
  unlockAll();
  if (!ok) qoErrorSetTask(kMsgTaskReorderWithSI);
  return ok;
}
