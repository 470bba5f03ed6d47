// cTableName: a table known by the path of its table file. Each operation
// opens what it needs (the table file, the table, the dictionary) and closes
// it again.
#pragma once

#include <cstdint>

#include "core/file_name.h"
#include "storage/files/deletion_flush.h"

class cFld;
class cFldList;
class cConnect;

// Creation options.
enum : uint16_t {
  CREATE_NO_INDEX = 0x0001,
  CREATE_NO_DUP_CHECK = 0x0002,
  CREATE_NO_FLD_TEXT = 0x0004,
  // No flush of the folder at the end: for a table made under a passing
  // name that tableSwapIn puts in place (its renames flush the folder), a
  // working table nothing keeps, or one whose filling makes more files
  // before newNamesDurable ends its making.
  CREATE_NO_FOLDER_SYNC = 0x0008,
};

class cTableName : public cFileName {
 public:
  cTableName() {}
  cTableName(const char* path) : cFileName(path) {}
  cTableName(const cTableName& other) : cFileName(other) {}
  cTableName& operator=(const char* path) {
    cFileName::operator=(path);
    return *this;
  }
  cTableName& operator=(const cTableName& other) {
    cFileName::operator=(other);
    return *this;
  }

  void setTempName();

  int createTable(cFldList& list, int* badIndex);
  int createTableEx(cFldList& list, uint16_t options, uint16_t style, const cConnect* link, int* badIndex);
  // Ends the making of a table made with CREATE_NO_FOLDER_SYNC once all of
  // its files are written and flushed: one flush of its folder makes their
  // names durable. When that fails the table's files go and the making
  // fails with the message of a file that cannot be made.
  int newNamesDurable() const;

  int fldCount() const;
  int fldNo(const char* name) const;
  int fldList(cFldList& out, int withTexts) const;
  int fldCountIndex() const;
  int fldCountPrime() const;
  int writeFldText(const cFld& field) const;
  int writeFldTextAll(const cFldList& list) const;

  int setProjectStamp(const char* stamp) const;
  int clearProjectStamp(const char* stamp) const;

  // Resets the lock counter, user counter and record locks left behind
  // when nobody else has the file open (storage/tables/table_users.cpp).
  int clearlock() const;
  // Rewrites the blob store with only the live values
  // (storage/rewrites/blob_compaction.cpp).
  int optimizeBlob() const;

  // The number of parent links and of child tables that the table's
  // dictionary lists; -1 when the lists cannot be read.
  int parentCount() const;
  int childCount() const;

  // Deletes the table with its companions and the forms and reports based
  // on it, all or nothing.
  int kill(DeletionFlush flush = DeletionFlush::BeforeReturn) const;
  int rename(const char* newPath) const;
};

// What deleting the table at path asks first: a table of the running
// project or of none, without parent links or child tables, none of its
// files held by someone else. 1, also when there is no table at path, or 0
// with the message.
int tableMayBeDeleted(const char* path);
