/*
 * Pairs the records of two tables by key, or by position when no usable key pair is left, and can
 * then build a table from the pairs. run() has match() fill the pair file, calls build() if there
 * is a result path, and drops the selection levels at the end whether or not the work succeeded.
 * Pairing by key loads both sides, pushes their sorted orders where that applies, and only then
 * merges. levelsPushed and pairFileMade tell the cleanup whether there is anything to undo.
 */
#include "exchange/join.h"

#include <algorithm>

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "exchange/join_keys.h"
#include "exchange/join_side.h"
#include "services/app_info.h"
#include "services/wait_cursor.h"
#include "storage/tables/table.h"

namespace {

void cutTo(cArrayInt& list, int count) {
  while (list.count() > count) list.remove(list.count() - 1);
}

// Types a join key cannot be: reals, and the blob references of texts and
// pictures.
bool comparableKeyType(uint16_t type) { return type != TYPE_DOUBLE && type != TYPE_TEXT && type != TYPE_IMAGE; }

}  // namespace

cJoin::cJoin(const char* result, cTable* a, const cArrayInt& a_keys, int aLeaveOut, cTable* b,
             const cArrayInt& b_keys, int bLeaveOut, int joinOptions)
    : resultPath(result),
      tableA(a),
      keysA(a_keys),
      leaveOutDeletedA(aLeaveOut),
      tableB(b),
      keysB(b_keys),
      keyCount(std::min(a_keys.count(), b_keys.count())),
      options(joinOptions),
      leaveOutDeletedB(bLeaveOut) {
  cutTo(keysA, keyCount);
  cutTo(keysB, keyCount);
  pairFileName.getTempName();
  // A cancel asked for during earlier work must not stop this join.
  qoApp()->clearUserCancel();
}

cJoin::~cJoin() {
  if (!pairFileMade) return;
  qoErrorStop();
  pairFileName.kill();
  qoErrorStart();
}

// Unusable pairs are dropped without a message: INT and DOUBLE against INT and DOUBLE leaves one
// pair, and when none is left match() pairs by position.
void cJoin::keepComparableKeys() {
  cArrayInt keptA, keptB;
  for (int k = 0; k < keyCount; ++k) {
    uint16_t type = tableA->fldType(keysA[k]);
    if (type != tableB->fldType(keysB[k]) || !comparableKeyType(type)) continue;
    keptA.append(keysA[k]);
    keptB.append(keysB[k]);
  }
  keysA = keptA;
  keysB = keptB;
  keyCount = keysA.count();
}

HFILE cJoin::openPairFile() {
  qoErrorStop();
  HFILE file = pairFileMade ? qoCreateFileOver(pairFileName) : qoCreateFile(pairFileName);
  qoErrorStart();
  if (!file) {
    qoErrorSetMsg(kMsgCannotMakePairFile);
    qoErrorSetFile(pairFileName);
    return nullptr;
  }
  // Set only once the file exists, since the destructor deletes pairFileName on the strength of
  // it.
  pairFileMade = true;
  return file;
}

int cJoin::match() {
  pairs = 0;
  if (!tableA || !tableB) return qoErrorSetMsg(kMsgNoTableHandle);
  if (keyCount > kMaxKeyPairs) return qoErrorSetMsg(kMsgTooManyItems);
  // Checked before keepComparableKeys(), which looks up the type of each field number.
  if (fldArrHasInvalid(tableA, keysA) || fldArrHasInvalid(tableB, keysB)) return 0;
  keepComparableKeys();
  return keyCount == 0 ? pairByPosition() : pairByKeys();
}

int cJoin::pairByPosition() {
  cHeldFile file(openPairFile());
  if (!file.get()) return 0;
  cJoinPairWriter out(file.get());
  int ok = joinPairByPosition(tableA->entriesFile(), tableB->entriesFile(), options, out);
  pairs = static_cast<int>(out.written());
  return ok;
}

int cJoin::pairByKeys() {
  // The sorted orders are pushed as selection levels, which needs logical
  // orders; one table on both sides keeps its order as it is, since one
  // order cannot be sorted two ways.
  bool sortedLevels = !leaveOutDeletedA && !leaveOutDeletedB && tableA != tableB;
  if (sortedLevels && (!tableA->order().logicalIndex() || !tableB->order().logicalIndex()))
    return qoErrorSetMsg(kMsgNoLogicalIndexInRecSelectRange);
  cJoinKeyLayout keys;
  keys.set(tableA, keysA, tableB, keysB);
  cUserCancelTest cancel;
  cJoinSide a(keys, cJoinKeyLayout::SIDE_A, memoryBound);
  cJoinSide b(keys, cJoinKeyLayout::SIDE_B, memoryBound);
  if (!a.load(tableA, leaveOutDeletedA != 0, cancel) || !b.load(tableB, leaveOutDeletedB != 0, cancel)) return 0;
  // Comes before the merge, whose pairs then carry indexes into these sorted orders.
  if (sortedLevels && !pushSortedLevels(a, b)) return 0;
  cHeldFile file(openPairFile());
  if (!file.get()) return 0;
  cJoinPairWriter out(file.get());
  int ok = joinMergeSides(a, b, keys, options, sortedLevels, out);
  pairs = static_cast<int>(out.written());
  return ok;
}

int cJoin::pushSortedLevels(cJoinSide& a, cJoinSide& b) {
  cArrayInt orderA, orderB;
  if (!a.sortedPhysicals(orderA) || !b.sortedPhysicals(orderB)) return 0;
  if (!tableA->order().siPushLevel(orderA)) return 0;
  // Either both tables get a level or neither does: when B's push fails, A's is taken off again
  // with errors muted, so that the message of the failed push stands.
  if (!tableB->order().siPushLevel(orderB)) {
    qoErrorStop();
    tableA->order().unselect();
    qoErrorStart();
    return 0;
  }
  tableA->setCurRno(0);
  tableB->setCurRno(0);
  levelsPushed = 1;
  return 1;
}

// The flag is cleared first, so a second call does nothing. Both unselect() calls run before their
// results are combined, so a failure on A still takes the level off B.
int cJoin::dropSortedLevels() {
  if (!levelsPushed) return 1;
  levelsPushed = 0;
  int droppedA = tableA->order().unselect();
  int droppedB = tableB->order().unselect();
  return droppedA && droppedB;
}

int cJoin::run() {
  cWaitCursor wait;
  int ok = match();
  if (ok && !resultPath.isBlank()) ok = build();
  if (ok) return dropSortedLevels();
  // Dropping the levels must not hide why the join failed.
  qoErrorStop();
  dropSortedLevels();
  qoErrorStart();
  return 0;
}
