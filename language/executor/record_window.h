// The records of a table as a run of steps reads them one after another:
// a window of consecutive stored records read at once, handed out record
// by record for as long as the table reports no change to its stored
// records since (the run's own writes of a record go into the window).
// Records appended or changed by another user after the window was read
// are seen when the run moves past it, as in a run over a range of
// records block by block.
#pragma once

#include <cstdint>
#include <vector>

class cTable;

class cRecordWindow {
 public:
  explicit cRecordWindow(cTable* table);

  // Reads the record at the logical number into buffer as cTableRecords::recRead
  // does; 1, or 0 with the message.
  int read(long logical, char* buffer);
  // Call before writing the record at the logical number through the
  // table; wrote() after the write takes the bytes written into the
  // window when that write was the only change, and tells whether it did
  // (the next read of the record then gives those bytes, as read() hands
  // them out).
  void writing(long logical);
  bool wrote(const char* buffer);

 private:
  bool holds(long physical) const;

  cTable* table_;
  std::vector<char> bytes_;
  // The most records read at once, and how many the next read takes.
  long most_;
  long reach_ = 1;
  long first_ = 0;
  long count_ = 0;
  uint64_t readAt_ = 0;
  // The record being written and the table's change count before it.
  long writingPhysical_ = -1;
  uint64_t beforeWrite_ = 0;
};
