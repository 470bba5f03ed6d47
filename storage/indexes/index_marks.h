// Index files marked ahead of a change of the records they name (a sort,
// a pack, a new key, a procedure writing indexed or link fields): each
// file's entry count is marked unsettled and flushed before the first
// record changes, so that a process stopped before the files are built
// anew leaves indexes that the checks at open find out (and build again).
// The new file renamed over a marked one clears the mark.
#pragma once

#include <cstdint>
#include <vector>

#include "core/cstring.h"

class cTable;

class cIndexMarks {
 public:
  // Marks every index file the table has of the kinds (FI_REBUILD_*
  // flags of storage/indexes/index_table_file.h): the primary-key index, the
  // parent-link indexes, the indexes of the indexed fields. Files that are
  // not there are passed over (the open finds them missing). 1, or 0 with
  // the message; a failure gives the files marked here their counts back.
  int mark(cTable* table, int kinds);
  // Gives the files marked here their counts back, for a change that did
  // not take place after all (the indexes still agree with the records).
  void unmark();

 private:
  struct Marked {
    cString name;
    int32_t count;
  };
  cString tablePath;
  std::vector<Marked> marked;
};
