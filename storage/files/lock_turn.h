// Waiting for a byte-range lock that other users take and give back many
// times a second (the append lock, an index lock, the counter lock). A
// waiter that tries again every few milliseconds can find the lock taken
// at every try while a user working in a loop takes it again the moment it
// gives it back, and be refused once its wait is over. So a waiter that
// has waited a while claims the turn: one byte beside the lock, held while
// it waits. While another user holds the turn, a user coming to take the
// lock lets it be and waits as well: the lock goes to the waiter with the
// turn when it is next given back. A waiter that dies gives the turn back
// with its locks.
#pragma once

#include <cstdint>

#include "platform/files/file_api.h"

class cLockTurn {
 public:
  // The turn of the lock whose turn byte is at turnAt in file.
  cLockTurn(HFILE file, int64_t turnAt) : file(file), at(turnAt) {}
  ~cLockTurn();
  cLockTurn(const cLockTurn&) = delete;
  cLockTurn& operator=(const cLockTurn&) = delete;

  // Whether the lock may be tried now: no other user holds the turn.
  bool mayTry() const;
  // After a try that failed, or was not made, `waited` milliseconds into
  // the wait: claims the turn once the wait has lasted a while. The pause
  // before the next try (shorter with the turn, which must not be held
  // longer than it takes to see the lock given back).
  DWORD pauseAfter(DWORD waited, DWORD pause);

 private:
  HFILE file;
  int64_t at;
  bool mine = false;
};
