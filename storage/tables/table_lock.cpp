// Exercised by tests/storage/tables/table_users_test.cpp.
#include "storage/tables/table_lock.h"

#include "core/error_state.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "platform/clock/clock.h"
#include "storage/files/lock_turn.h"
#include "storage/files/positioned_io.h"
#include "storage/tables/table.h"
#include "storage/tables/table_format.h"

namespace {

constexpr DWORD kCounterLockWaitMs = 2000;
constexpr DWORD kCounterLockPauseMs = 2;

// The caller must hold a cCounterGuard: the read and the write are separate calls, and a change by
// another process between them would be lost.
int changeLock(HFILE file, int lock) {
  unsigned char header[TABLE_HEADER_SIZE];
  if (!qoio::readAt(file, 0, header, TABLE_HEADER_SIZE)) return 0;
  // Only taking a lock is refused; one can be given back while records are locked.
  if (lock && qole::getI32(header + TH_OFFSET_LOCKED_RECORDS) != 0)
    return qoErrorSetMsg(kMsgRecordsBeingEntered);
  unsigned char was = header[TH_OFFSET_LOCK_COUNTER];
  unsigned char counter = was;
  // Locks stack: two takers bring 0 to 2, and one giving back leaves 1, so the table stays locked.
  // Giving back at 0 writes 0 again and succeeds.
  if (lock)
    ++counter;
  else if (counter)
    --counter;
  // Not flushed: the mark is for the users alive beside its taker, who
  // read the file's pages whether flushed or not. A mark a power cut
  // leaves behind has no taker left, as one a killed taker leaves.
  return qoio::writeAt(file, TH_OFFSET_LOCK_COUNTER, &counter, 1) ? 1 : 0;
}

int counterWithMessage(HFILE file, bool (*read)(HFILE, int64_t, void*, int)) {
  unsigned char counter = 0;
  read(file, TH_OFFSET_LOCK_COUNTER, &counter, 1);
  if (counter) qoErrorSetMsg(kMsgTableLocked);
  return counter;
}

// The lock is a count stored in the file, so it outlasts the handle closed here and stays until it
// is given back.
int lockByPath(const char* path, int lock) {
  HFILE file = qoOpenFile(path);
  if (!file) return 0;
  int ok = IsTableFile(file);
  if (!ok) qoErrorSetFile(path);
  if (ok) ok = qoLockFile(file, lock);
  qoCloseFile(file);
  return ok;
}

}  // namespace

cCounterGuard::cCounterGuard(HFILE f) : file(f) {
  DWORD start = GetTickCount();
  cLockTurn turn(file, TH_TURN_COUNTER_LOCK);
  // LockFile is tried only when the turn allows it. On a timeout the guard exists without the
  // lock, so users must ask held() first.
  while (!turn.mayTry() || !LockFile(file, TH_OFFSET_LOCK_COUNTER, 0, 1, 0)) {
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    DWORD waited = GetTickCount() - start;
    if (waited > kCounterLockWaitMs) {
      qoErrorSetMsg(kMsgWaitTimedOut);
      return;
    }
    Sleep(turn.pauseAfter(waited, kCounterLockPauseMs));
  }
  locked = true;
}

cCounterGuard::~cCounterGuard() {
  if (locked) UnlockFile(file, TH_OFFSET_LOCK_COUNTER, 0, 1, 0);
}

void cCounterGuard::releaseWith(int64_t at, int64_t length) {
  if (!locked) {
    UnlockFile(file, static_cast<DWORD>(at), static_cast<DWORD>(at >> 32), static_cast<DWORD>(length),
               static_cast<DWORD>(length >> 32));
    return;
  }
  qoplat::unlockTwoRanges(file, TH_OFFSET_LOCK_COUNTER, 1, at, length);
  // Keeps the destructor from unlocking the byte a second time.
  locked = false;
}

extern "C" {

int qoLockFile(HFILE file, int lock) {
  cCounterGuard guard(file);
  if (!guard.held()) return 0;
  return changeLock(file, lock);
}

int IsTableLocked(HFILE file) { return counterWithMessage(file, qoio::readAt); }

int dbxLockFile(const char* path) { return lockByPath(path, 1); }

int dbxUnlockFile(const char* path) { return lockByPath(path, 0); }
}

int tableLockedMapped(HFILE file) { return counterWithMessage(file, qoio::readMappedAt); }

cWholeFileLock::cWholeFileLock(cTable* table) : table(table), held(qoLockFile(table->fileHandle(), 1) != 0) {}

cWholeFileLock::~cWholeFileLock() {
  // A lock that was refused must not be given back, as that would lower the count of another
  // holder.
  if (held) qoLockFile(table->fileHandle(), 0);
}
