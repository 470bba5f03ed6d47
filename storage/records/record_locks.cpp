// Record locks: the lock mark in a record's flag byte with the header's
// count of locked records, and byte-range locks over records being
// appended.
// Exercised by tests/storage/records/record_test.cpp.
#include <algorithm>
#include <vector>

#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/value_arrays.h"
#include "platform/files/file_api.h"
#include "storage/files/positioned_io.h"
#include "storage/records/record.h"
#include "storage/records/record_upkeep.h"
#include "storage/records/table_records.h"
#include "storage/tables/table.h"
#include "storage/tables/table_format.h"
#include "storage/tables/table_header_words.h"
#include "storage/tables/table_lock.h"

namespace {

// A record's lock mark is backed by a byte-range lock on its flag byte,
// held by the handle of the user who set the mark: the system gives it
// back when that user's process ends, however it ends. A mark without it
// is left over from a user who is gone and counts as free.
bool holdMarkByte(HFILE file, int64_t at) {
  return LockFile(file, static_cast<DWORD>(at), static_cast<DWORD>(at >> 32), 1, 0) != 0;
}

void releaseMarkByte(HFILE file, int64_t at) {
  UnlockFile(file, static_cast<DWORD>(at), static_cast<DWORD>(at >> 32), 1, 0);
}

// Whether the mark at `at` has a living owner (this handle or another).
// Asked without taking the byte even for a moment: in that moment another
// user's lock of the record would fail as if the record were in use.
bool markIsHeld(HFILE file, int64_t at) {
  return qoplat::lockHeldHere(file, at, 1) || qoplat::lockHeldElsewhere(file, at, 1);
}

// Whether the logical order would take in records of other users: the
// physical records from `covered` (those it was built from) to `total`
// that it lacks (those this process appended are in it already), but for
// deleted ones where the table's order leaves those out.
bool othersAppendsUnseen(cTable* table, const cArrayInt& order, long covered, long total) {
  if (total <= covered) return false;
  std::vector<bool> held(static_cast<size_t>(total - covered), false);
  for (int i = 0; i < order.count(); ++i)
    if (order[i] >= covered && order[i] < total) held[static_cast<size_t>(order[i] - covered)] = true;
  bool hideDeleted = (table->headerCopy().fileStyle & FILESTYLE_HIDE_DELETED) && table->fldPrimeCount() > 0;
  std::vector<char> record(static_cast<size_t>(table->recSize()));
  for (long p = covered; p < total; ++p) {
    if (held[static_cast<size_t>(p - covered)]) continue;
    if (!hideDeleted) return true;
    qoErrorStop();
    bool deleted = recReadPhysical(table, record.data(), p, 1) && recflagHas(record.data(), RECFLAG_DELETED);
    qoErrorStart();
    if (!deleted) return true;
  }
  return false;
}

}  // namespace

int cTableRecords::_ChangeRecordLock(long logical, bool lock) {
  if (owner.serverLink) return 1;
  if (!owner.file) return 0;
  long count = owner.entries();
  if (logical == count) {
    // The number just past the records this table knows: in the file's
    // order it may name a record another user appended since, which is
    // marked like any other. In a logical order it names the record being
    // added, until the order takes in records of others: the lock is
    // refused then, so that the new record never becomes one of theirs.
    if (!owner.order().logicalIndex())
      count = owner.rereadEntries();
    else if (lock && !owner.childView && owner.order().selected() == 0 &&
             othersAppendsUnseen(&owner, *owner.order().logicalIndex(), owner.order().covered(), owner.rereadEntries()))
      return qoErrorSetMsg(kMsgRecordInUse);
  }
  // The record being added (not appended yet) has nothing in the file to
  // mark; any number past it names no record at all.
  if (logical == count) return 1;
  if (logical < 0 || logical > count) return qoErrorSetMsg(kMsgRecordOutOfRange);
  long physical = owner.order().logicalIndex() ? owner.order().siPno(logical) : logical;
  if (physical < 0 || physical >= owner.entriesFile()) return 0;
  // A table on a read-only medium is held open for reading only: its mark
  // can never be written, and waiting for the counter lock such a handle
  // cannot take would end in a timeout that blames another user.
  if (refuseReadOnly(&owner)) return 0;
  // The whole-file lock, the record's mark and the count change together
  // under the counter lock, so two users cannot both take the record.
  // What is read under it comes from the file's pages through the mapping
  // the records are read from: no other user writes those bytes while the
  // lock is held, and a mapping shows every write to the file at once.
  cCounterGuard guard(owner.file);
  if (!guard.held()) return 0;
  if (tableLockedMapped(owner.file)) return 0;
  owner.noteChange();
  int64_t at = owner.headerCopy().dataStart + static_cast<int64_t>(physical) * owner.recSize();
  unsigned char flags = 0;
  if (!qoio::readMappedAt(owner.file, at, &flags, 1)) return 0;
  if (!lock && !(flags & RECFLAG_LOCKED)) return qoErrorSetMsg(kMsgCurrentRecordUnlocked);
  if (!lock) {
    flags &= ~RECFLAG_LOCKED;
    if (!qoio::writeAt(owner.file, at, &flags, 1)) return 0;
  } else {
    if (!holdMarkByte(owner.file, at)) return qoErrorSetMsg(kMsgRecordInUse);
    // A mark left by a user who is gone is taken over as it stands: it is
    // already in the locked-record count.
    if (flags & RECFLAG_LOCKED) return 1;
    flags |= RECFLAG_LOCKED;
    if (!qoio::writeAt(owner.file, at, &flags, 1)) {
      releaseMarkByte(owner.file, at);
      return 0;
    }
  }
  unsigned char word[4] = {};
  qoio::readMappedAt(owner.file, TH_OFFSET_LOCKED_RECORDS, word, sizeof word);
  int32_t locked = qole::getI32(word);
  int32_t counted = std::max(0, locked + (lock ? 1 : -1));
  // Not flushed, as the whole-file lock: the mark and its count are for
  // the users alive beside its taker, and a mark no user holds any more is
  // taken over as it stands.
  const bool written = writeI32At(owner.file, TH_OFFSET_LOCKED_RECORDS, counted);
  if (!lock) {
    // The record's byte goes back with the counter lock, in one moment:
    // nobody else looks at the mark or the count before both are free.
    guard.releaseWith(at, 1);
    return written ? 1 : 0;
  }
  if (written) return 1;
  // A lock its taker is told failed holds nothing: the mark and the count
  // go back as they were (quietly: the failure's message stands).
  qoErrorStop();
  flags = static_cast<unsigned char>(flags & ~RECFLAG_LOCKED);
  qoio::writeAt(owner.file, at, &flags, 1);
  writeI32At(owner.file, TH_OFFSET_LOCKED_RECORDS, locked);
  qoErrorStart();
  releaseMarkByte(owner.file, at);
  return 0;
}

int cTableRecords::recLock(long logical) { return _ChangeRecordLock(logical, true); }

int cTableRecords::recUnlock(long logical) { return _ChangeRecordLock(logical, false); }

int cTableRecords::recIsLocked(long logical) {
  if (!owner.file || logical < 0 || logical >= owner.entries()) return 0;
  long physical = owner.order().logicalIndex() ? owner.order().siPno(logical) : logical;
  if (physical < 0) return 1;
  unsigned char flags = 0;
  int64_t at = owner.headerCopy().dataStart + static_cast<int64_t>(physical) * owner.recSize();
  if (!qoio::readAt(owner.file, at, &flags, 1)) return 0;
  return (flags & RECFLAG_LOCKED) && markIsHeld(owner.file, at);
}

bool recLockedByOther(cTable* table, long physical) {
  HFILE file = table->fileHandle();
  if (!file || table->serverLinkHandle() || physical < 0) return false;
  unsigned char flags = 0;
  int64_t at = table->headerCopy().dataStart + static_cast<int64_t>(physical) * table->recSize();
  if (!qoio::readMappedAt(file, at, &flags, 1) || !(flags & RECFLAG_LOCKED)) return false;
  // The byte this handle holds is held by no one else (the lock is
  // exclusive): the system is not asked what it cannot answer otherwise,
  // as a record saved under its own lock would ask every time.
  if (qoplat::lockHeldHere(file, at, 1)) return false;
  // Asked without giving this user's own hold back even for a moment: in
  // such a moment another user could take the record and write it too.
  return qoplat::lockHeldElsewhere(file, at, 1);
}
