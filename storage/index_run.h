// Entries put into one index file one after another by one operation of a
// batch (the records of an append, keys mostly in ascending order): an
// entry that sorts right after the entry put in before it, and before the
// entry that follows that one, goes beside it without searching the root
// and the leaf again. Any other entry, one whose leaf is full (it splits)
// and every entry outside a batch go through fiInsertEntry. Either way the
// index ends with the same bytes as entries inserted one by one.
#pragma once

#include <vector>

#include "platform/files/file_api.h"

class cIndexRun {
 public:
  explicit cIndexRun(HFILE file) : file(file) {}

  // Inserts the entry as fiInsertValue does: 1, or 0 with its message (a
  // primary key already present, a full index, a failed read or write).
  int insert(const void* key, int recordNumber);

 private:
  // 1 inserted beside the last entry, 0 failed with the message, -1 the
  // entry does not go there (or the place is no longer known).
  int insertBesideLast(const unsigned char* key, int recordNumber);
  // Finds where the entry just inserted stands.
  void remember(const unsigned char* key, int recordNumber);

  HFILE file;
  bool known = false;
  int rootAt = 0, leafNode = 0, at = 0;  // the last entry's place
  int lastRecord = 0;
  std::vector<unsigned char> lastKey;
};
