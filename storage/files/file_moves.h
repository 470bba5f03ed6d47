// Renames of several files that stand or fall together: every rename made
// is noted, so that a failure part way puts each file back under its old
// name. Deleting a group of files goes through it too: the files are first
// moved aside under unused names, so that nothing is lost until every one
// of them could be moved.
#pragma once

#include <vector>

#include "core/cstring.h"
#include "storage/files/deletion_flush.h"

class cFileMoves {
 public:
  cFileMoves() = default;
  cFileMoves(const cFileMoves&) = delete;
  cFileMoves& operator=(const cFileMoves&) = delete;

  // Renames the file (never over an existing one) and notes it; false with
  // the system's error code kept for fail (nothing recorded in the error
  // state).
  bool move(const char* from, const char* to);
  // Moves the file to an unused name in its own folder.
  bool moveAside(const char* from);
  // Makes the renames noted so far durable: one flush of each folder they
  // took a name from or gave one to. False with the system's error code
  // kept for fail.
  bool namesDurable();
  // Puts every noted file back under its old name, the last moved first,
  // then records message with the system's text of the failed change and
  // the file noted; 0.
  int fail(const char* message, const char* file);
  // Deletes the files moved aside (the last moved first), without
  // recording failures: the group is gone once the first of them is.
  // Then flushes each folder the files left, once. 1 when the first
  // deletion, the one that decides, and the flushes succeeded. When that
  // deletion fails everything is put back and 0 is returned with message;
  // when a flush fails the files stay gone and 0 is returned with the file
  // layer's message of a failed write. With DeletionFlush::ByCaller the
  // folders are left to the caller.
  int dropAside(const char* message, const char* file, DeletionFlush flush = DeletionFlush::BeforeReturn);

 private:
  struct Move {
    cString from;
    cString to;
  };
  void undo();

  std::vector<Move> moves;
  unsigned long lastError = 0;
  // namesDurable flushed the folders of the moves noted.
  bool madeDurable = false;
};
