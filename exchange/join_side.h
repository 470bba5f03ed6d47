// One side of a join: every record of a table as an entry of its key, its
// position (its number in the table's logical order) and its physical
// number, put in key order (equal keys by position). A side whose entries
// fit the memory bound is sorted in memory; a larger one is sorted in runs
// of that size written to a temporary file and merged into a sorted file,
// which is then read through a window, so that memory stays bounded
// whatever the table's size.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/page_vector.h"
#include "exchange/join_keys.h"

class cArrayInt;
class cTable;
class cUserCancelTest;

class cJoinSide {
 public:
  cJoinSide(const cJoinKeyLayout& layout, cJoinKeyLayout::Side side, int64_t memoryBound);
  ~cJoinSide();
  cJoinSide(const cJoinSide&) = delete;
  cJoinSide& operator=(const cJoinSide&) = delete;

  // Reads the records of the table's logical order, leaving out those
  // marked deleted when asked, and sorts them. 1, or 0 with the message (a
  // user cancel included).
  int load(cTable* table, bool leaveOutDeleted, cUserCancelTest& cancel);
  long count() const { return entries; }
  // The entry at sorted index i (0 <= i < count): its key comes first.
  // Indexes go forward, or back to one read before; null when the sorted
  // file cannot be read (the message is set).
  const unsigned char* entry(long i);
  int32_t position(const unsigned char* e) const;
  int32_t physical(const unsigned char* e) const;
  // The physical numbers in sorted order.
  int sortedPhysicals(cArrayInt& out);

  int entryBytes() const { return bytes; }

 private:
  struct TempFile;
  int loadInMemory(cTable* table, bool leaveOutDeleted, cUserCancelTest& cancel);
  int loadInRuns(cTable* table, bool leaveOutDeleted, cUserCancelTest& cancel);
  // Reads the records, handing each kept record's entry to take.
  template <class Take>
  int readEntries(cTable* table, bool leaveOutDeleted, cUserCancelTest& cancel, Take take);
  void sortIndexes(const unsigned char* base, int32_t* first, int32_t* last) const;
  int mergeRuns(const std::vector<int64_t>& runStarts, cUserCancelTest& cancel);
  bool before(const unsigned char* x, const unsigned char* y) const;

  const cJoinKeyLayout& layout;
  cJoinKeyLayout::Side side;
  int64_t bound;
  int bytes;
  long entries = 0;
  // In memory: the entries as read, and their sorted order.
  cPagesVector<unsigned char> memory;
  cPagesVector<int32_t> order;
  // In runs: the sorted file and the window of it last read.
  std::unique_ptr<TempFile> runs;
  std::unique_ptr<TempFile> sorted;
  std::vector<unsigned char> window;
  long windowFirst = 0;
  long windowCount = 0;
};
