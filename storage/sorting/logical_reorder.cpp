// Shuffling and inverting a table's logical index, and the physical
// rewriting of its records along it.
// Exercised by tests/storage/indexes/logical_index_test.cpp.
// Exercised by tests/storage/sorting/physical_sort_test.cpp.
#include <random>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/notification.h"
#include "core/value_arrays.h"
#include "services/progress.h"
#include "storage/sorting/physical_sort.h"
#include "storage/sorting/table_selection.h"
#include "storage/tables/table.h"
#include "storage/tables/table_users.h"

namespace {

int noLogicalIndex(const char* where) { return qoErrorSetMsg(where); }

std::mt19937_64& shuffleRandom() {
  static std::mt19937_64 random{std::random_device{}()};
  return random;
}

}  // namespace

int cTableSelection::shuffle() {
  cArrayInt* index = owner.order().logicalIndex();
  if (!index) return noLogicalIndex(kMsgNoLogicalIndexInShuffle);
  int previous = owner.workSet(WORK_SORT);
  HWND progress = initProgress(kMsgProgressShuffle);
  // Every order equally likely: the partner of entry k is drawn from 0..k.
  for (int k = index->count() - 1; k >= 1; --k) {
    std::uniform_int_distribution<int> pick(0, k);
    int j = pick(shuffleRandom());
    int32_t a = (*index)[k];
    index->replace(k, (*index)[j]);
    index->replace(j, a);
  }
  termProgress(progress);
  owner.workFree(previous);
  owner.setCurRno(0);
  return 1;
}

int cTableSelection::invert() {
  cArrayInt* index = owner.order().logicalIndex();
  if (!index) return noLogicalIndex(kMsgNoLogicalIndexInInvert);
  int previous = owner.workSet(WORK_SORT);
  HWND progress = initProgress(kMsgProgressInvert);
  int count = index->count();
  for (int i = 0; i < count - 1 - i; ++i) {
    int32_t a = (*index)[i];
    index->replace(i, (*index)[count - 1 - i]);
    index->replace(count - 1 - i, a);
  }
  termProgress(progress);
  owner.workFree(previous);
  owner.setCurRno(0);
  return 1;
}

int cTableSelection::reorderWithSI() {
  if (owner.order().selected() > 0) return qoErrorSetMsg(kMsgCollected);
  if (!owner.order().logicalIndex()) return noLogicalIndex(kMsgNoLogicalIndexInReorderWithSI);
  // The lock first, then the single-user test: whoever opens after the
  // lock finds the table locked, whoever opened before is seen by the test.
  if (!owner.lockAll()) return qoErrorSetTask(kMsgTaskReorderWithSI);
  if (!owner.isSingleUser()) {
    owner.unlockAll();
    return 0;
  }
  qoNotifyComment(nullptr, kMsgRearrangeData);
  // Written beside the table and renamed into its place, so that a stop
  // midway leaves the table as it was; every index file is built anew for
  // the records' new numbers.
  int ok = 1;
  const cArrayInt& index = *owner.order().logicalIndex();
  if (index.count() > 1) {
    std::vector<int32_t> order(index.valuePtr(0), index.valuePtr(0) + index.count());
    ok = tableRewriteAlong(&owner, order);
  }
  qoNotifyCommentFree(nullptr);
  owner.unlockAll();
  if (!ok) qoErrorSetTask(kMsgTaskReorderWithSI);
  return ok;
}
