// The link index of a child table for one of its parents (kind
// INDEX_FOREIGN, file number taken from the parent list): one entry per
// child record that is not marked deleted, keyed by its link fields in the
// order of the link's field names. A handle lives for one record operation
// and keeps the file to itself meanwhile.
#pragma once

#include "core/buffer.h"
#include "core/value_arrays.h"
#include "storage/indexes/index_file.h"
#include "storage/tables/relations.h"

class cParentList;
class cTable;

// Copies the record's link fields to parent n, in item order, into key
// (resized to their widths) and answers how many are filled: an integer,
// date or time field is empty at the lowest 32-bit integer, a big integer
// at the lowest 64-bit one, fixed text when its first byte is NUL; other
// types never count as filled. -1 with the message when the link's fields
// cannot be resolved.
int relLinkKey(cBuffer& key, cTable* table, const char* record, int parentNo);
// The same with the link fields already resolved.
int relLinkKeyOf(cBuffer& key, const cTable* table, const char* record, const cArrayInt& fields);

class cStoredLinkIndex : public cLinkIndex {
 public:
  ~cStoredLinkIndex() override { close(); }
  // Opens the link index of parent n of the table at tablePath (its parent
  // list read from the dictionary, or the list given, which the open table
  // holds); 0 with "어미서류 정보가 없습니다." when there is no such link,
  // or the open's message.
  int open(const char* tablePath, int parentNo, bool forWriting, const cParentList* held = nullptr);
  void close();
  HFILE handle() const { return file; }

  int insert(const void* key, long recordNumber);
  int remove(const void* key, long recordNumber);
  // Whether an entry holds the key (compared over its whole width).
  bool holds(const void* key);
  // Appends the record numbers of every entry with the key, in index order.
  int collect(const void* key, cArrayInt& out);

 private:
  bool readHeader();

  HFILE file = nullptr;
  FIHEADER header;
  bool headerRead = false;
};
