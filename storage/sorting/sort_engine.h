// The one sort of records in the system: orders a list of records of a
// table by up to 20 key fields, each ascending or descending, comparing
// each field as a value of its type (text through the shared case-folding
// comparator); records with equal keys keep the order they were given in.
// Keys are sorted in memory when they fit in the sort memory, otherwise in
// runs that go to a temporary file and are merged, so that no sort needs
// the whole table in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class cSorti;
class cTable;

struct cSortField {
  int field;
  // 1 ascending, -1 descending.
  int order;
};

// The most bytes of keys one sort holds in memory at a time (a larger sort
// merges runs from a temporary file); changing it lets a small sort take
// the merging path.
size_t sortMemoryLimit();
void setSortMemoryLimit(size_t bytes);

class cSortEngine {
 public:
  explicit cSortEngine(cTable* table) : table(table) {}

  // Takes the keys: more than 20 fail with "Too many sort fields.", a
  // number that is no field with "항목 번호가 이상합니다.", a text or
  // picture field with "글이나 그림 항목으로는 재배열할 수 없습니다.".
  int prepare(const cSortField* fields, int count);
  int prepare(const cSorti& keys);

  // Puts the records of the physical numbers in key order into sorted
  // (their physical numbers). With progress the shared progress bar titled
  // "재배열" runs and the user may cancel ("실행이 취소되었습니다 !!").
  // 1, or 0 with the message and sorted left empty.
  int run(const int32_t* records, long count, std::vector<int32_t>& sorted, bool withProgress);

  // Whether the last run had to merge runs from a temporary file.
  bool merged() const { return usedRuns; }

 private:
  struct Part {
    int recordOffset, keyOffset, width, type, order;
  };
  // Keys compare byte by byte (storage/sorting/sort_engine.cpp writes them so).
  int compare(const unsigned char* a, const unsigned char* b) const;
  // The record's place in the list, at the end of its key.
  int32_t placeOf(const unsigned char* key) const;
  class cRuns;

  cTable* table;
  std::vector<Part> parts;
  // Bytes of one key: the fields, then the record's place in the list.
  int keySize = 4;
  bool usedRuns = false;
};

// Reads the records of a list of physical numbers, a window at a time:
// each window's records are read in ascending file order, one read per
// stretch of neighbours, and handed back in list order.
class cRecordGather {
 public:
  cRecordGather(cTable* table, const int32_t* records, long count);
  // The records of the list from first on (at most window() of them) into
  // the buffer, in list order; the number read, or -1 after a failed read.
  long read(long first, char* buffer);
  long window() const { return size; }

 private:
  cTable* table;
  const int32_t* records;
  long count;
  long size = 0;
  // Left unfilled: each read writes what it then copies out.
  std::unique_ptr<char[]> stretch;
  std::vector<std::pair<int32_t, int32_t>> wanted;
};

// Rewrites the table file with its physical records in the given order
// (every record exactly once): the file is written beside the table and put
// in its place in one rename, so a failure leaves the file as it was. The
// caller holds the whole-file lock as the table's only user.
int tableWriteInOrder(cTable* table, const std::vector<int32_t>& order);
