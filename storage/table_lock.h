// The whole-file lock of a table: a counter byte in the table file's header
// that stacks, while it is not 0 the table cannot be opened.
#pragma once

#include "platform/files/file_api.h"

extern "C" {
// lock 1 takes one whole-file lock, lock 0 gives one back (never below 0);
// refused while records are locked. 1 when the counter was written.
int qoLockFile(HFILE file, int lock);
// The lock counter; "서류가 잠겨 있습니다." when it is not 0.
int IsTableLocked(HFILE file);
int dbxLockFile(const char* path);
int dbxUnlockFile(const char* path);
}
