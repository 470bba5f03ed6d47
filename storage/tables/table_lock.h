// The whole-file lock of a table: a counter byte in the table file's header
// that stacks, while it is not 0 the table cannot be opened.
#pragma once

#include <cstdint>

#include "platform/files/file_api.h"

// Holds the byte-range lock on the header's lock-counter byte that keeps
// the read, change and write of a table file's shared counters and record
// flags by several processes apart (waiting up to 2000 ms). Not nested:
// a handle cannot take it twice.
class cCounterGuard {
 public:
  explicit cCounterGuard(HFILE file);
  ~cCounterGuard();
  cCounterGuard(const cCounterGuard&) = delete;
  cCounterGuard& operator=(const cCounterGuard&) = delete;
  bool held() const { return locked; }
  // Gives the lock back now, in one moment with the byte-range lock this
  // handle holds at [at, at + length) (a record's lock mark).
  void releaseWith(int64_t at, int64_t length);

 private:
  HFILE file;
  bool locked = false;
};

// The same as IsTableLocked, read from the file's pages through its
// mapping (no system call where the file can be mapped): for a handle that
// reads its table's records that way already.
int tableLockedMapped(HFILE file);

class cTable;

// Holds one whole-file lock of a table for one operation (given back on
// the table's file as it is then, also when the operation put a new file
// in its place); ok() tells whether it was taken.
class cWholeFileLock {
 public:
  explicit cWholeFileLock(cTable* table);
  ~cWholeFileLock();
  cWholeFileLock(const cWholeFileLock&) = delete;
  cWholeFileLock& operator=(const cWholeFileLock&) = delete;
  bool ok() const { return held; }

 private:
  cTable* table;
  bool held;
};

extern "C" {
// lock 1 takes one whole-file lock, lock 0 gives one back (never below 0);
// refused while records are locked. 1 when the counter was written.
int qoLockFile(HFILE file, int lock);
// The lock counter; "서류가 잠겨 있습니다." when it is not 0.
int IsTableLocked(HFILE file);
int dbxLockFile(const char* path);
int dbxUnlockFile(const char* path);
}
