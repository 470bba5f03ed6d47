// Exercised by tests/storage/records/record_append_test.cpp.
#include "storage/files/lock_turn.h"

namespace {

// A wait shorter than this is an ordinary one: the lock is given back
// within a few milliseconds and nobody needs to stand aside.
constexpr DWORD kClaimAfterMs = 20;
constexpr DWORD kTurnPauseMs = 1;

}  // namespace

cLockTurn::~cLockTurn() {
  if (mine) UnlockFile(file, static_cast<DWORD>(at), static_cast<DWORD>(at >> 32), 1, 0);
}

bool cLockTurn::mayTry() const { return mine || !qoplat::lockHeldElsewhere(file, at, 1); }

DWORD cLockTurn::pauseAfter(DWORD waited, DWORD pause) {
  if (!mine && waited >= kClaimAfterMs)
    mine = LockFile(file, static_cast<DWORD>(at), static_cast<DWORD>(at >> 32), 1, 0) != 0;
  return mine ? kTurnPauseMs : pause;
}
