// Records moving between tables: copying records of an open table into
// another table file (copyToFile with a cCopyToFile request), appending
// them into an open table (appendToFileEx), appending the records of
// another table file (pasteFromFile), and projecting chosen fields into a
// new table (projectFileEx) or only its structure (projectStructEx). The
// table's part cTableRewrites (storage/rewrites/table_rewrites.h) holds
// them.
//
// Fields are matched by name and type. Text and picture values are copied
// into the target's blob store and the target's records get the offsets of
// the copies. A copy into an existing table runs as one table batch: a
// cancelled or failed copy leaves the target as it was, and a created
// target is made under a name of its own and takes the target's name only
// when complete. The source is never changed.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "core/memory.h"

// Copy modes of cCopyToFile.
enum : int32_t {
  COPY_APPEND = 0,
  COPY_EMPTY_APPEND = 1,
  COPY_APPEND_OR_CREATE = 2,
  COPY_EMPTY_APPEND_OR_CREATE = 3,
  COPY_CREATE = 4,
};

// Options of the projections.
enum : int {
  PROJECT_RECNO = 0x01,       // a last int field "RecNo": the number in reading order
  PROJECT_BIGINT = 0x02,      // int fields become bigint fields
  PROJECT_PHYSICAL = 0x04,    // every record of the file, in file order
  PROJECT_NO_DELETED = 0x08,  // records marked deleted are left out
  PROJECT_NO_EMPTY = 0x10,    // records with an empty chosen field are left out
};

class cCopyToFile : public cBase {
 public:
  cCopyToFile() : mode(COPY_APPEND), first(-1), last(-1) { clearOutput(); }
  ~cCopyToFile() {}
  cCopyToFile(const cCopyToFile&) = delete;
  cCopyToFile& operator=(const cCopyToFile&) = delete;
  void clearOutput() {
    appended = 0;
    refusedKey = 0;
    refusedLink = 0;
    reserved = 0;
  }

  int32_t mode;
  cString target;
  // Logical range of the source; both -1: all records.
  int32_t first, last;
  // Chosen source field numbers (owned by the caller), or null: all.
  int32_t* fields = nullptr;
  int32_t fieldCount = 0;
  // 1: the target's after-save trigger runs on every appended record.
  uint32_t runTrigger = 0;
  // 1: a copy that moves no record still succeeds.
  uint32_t successWhenEmpty = 0;
  // Results.
  int32_t appended;
  int32_t refusedKey;
  int32_t refusedLink;
  uint32_t reserved;
};
