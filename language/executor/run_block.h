// The record window of a run over many records: a block of up to 1000
// records of the run's table, read by logical number, and (when the run
// may write) a copy of the records as they were read, so that only the
// records whose bytes the run changed are written back.
#pragma once

#include <cstdint>

#include "core/buffer.h"

class cRunTable;

class cRunBlock {
 public:
  // Room for up to 1000 records of recordSize (fewer when memory is short,
  // never fewer than one); false with "메모리가 부족합니다." when not
  // even one can be had.
  bool alloc(int32_t recordSize, bool forWriting);
  long capacity() const { return capacity_; }
  char* window() const { return window_; }
  char* record(long i) const { return window_ + i * static_cast<long>(size_); }

  // Reads count records from logical number first; 1 or 0.
  int read(cRunTable* table, long first, long count);
  // Writes back the records among the first count that the run changed,
  // each run of consecutive changed records with one write; sets wrote
  // when anything was stored. 1, or 0 with the write's message.
  int writeChanged(cRunTable* table, long first, long count, bool& wrote);

 private:
  bool changed(long i) const;

  cBuffer window_;
  cBuffer read_;
  int32_t size_ = 0;
  long capacity_ = 0;
  bool forWriting_ = false;
};
