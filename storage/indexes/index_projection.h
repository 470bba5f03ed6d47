// The projection an index file is built from: a table file in the
// temporary folder whose fields are the key fields in key order followed by
// the record's physical number in the source table, sorted by all its
// fields (the order of the index: key, then record number). Sorting runs
// in bounded memory: runs of the file are sorted in place and merged into
// a new file.
#pragma once

#include "core/cstring.h"
#include "storage/indexes/index_file.h"

class cArrayInt;
class cTable;

// The key of an index of that kind over the listed fields of the table, in
// list order: kind, key length and the key-field lists (number, stored
// width and type) of a header. 0 with "항목 번호가 이상합니다." for a number
// that is not a field, or "서류를 만들 수 없습니다." for a key of no field,
// of more than ten or too long for an index entry.
int fiKeyHeader(cTable* table, const cArrayInt& fieldNumbers, int kind, FIHEADER& out);

class cIndexProjection {
 public:
  // The sort keeps about runBytes of records in memory at a time.
  explicit cIndexProjection(int runBytes = kDefaultRunBytes);
  // Closes and deletes the projection file.
  ~cIndexProjection();
  cIndexProjection(const cIndexProjection&) = delete;
  cIndexProjection& operator=(const cIndexProjection&) = delete;

  // Writes the projection of the source's records for the key: every
  // physical record; kinds INDEX_FOREIGN and INDEX_PRIMARY leave out
  // records marked deleted, INDEX_PRIMARY also records with an empty key
  // field.
  bool make(cTable* source, const FIHEADER& key);
  // Puts the records in key order, then record-number order.
  bool sort();
  // The open projection (after make).
  cTable* table() const { return projection; }
  const char* path() const { return fileName; }

  static constexpr int kDefaultRunBytes = 16 * 1024000;

 private:
  bool create(cTable* source, const FIHEADER& key);
  bool reopen();
  bool mergeRuns(long count, long runRecords);
  int compare(const unsigned char* a, const unsigned char* b) const;

  int runBytes;
  FIHEADER keyHead;
  cString fileName;
  cTable* projection = nullptr;
  int recordSize = 0;
  int64_t dataStart = 0;
};
