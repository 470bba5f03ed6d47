// Exercised by tests/language/executor/run_block_table_test.cpp.
#include "language/executor/run_block.h"

#include <cstring>

#include "core/error_state.h"
#include "core/messages.h"
#include "language/variables/run_table.h"
#include "storage/tables/record_field_flags.h"

namespace {

constexpr int kBlockRecords = 1000;
// Marks that live only in buffers: a record that differs from what was
// read only in these is not written again.
constexpr unsigned char kBufferOnlyMarks = RECFLAG_MARK | RECFLAG_CHANGED;

}  // namespace

bool cRunBlock::alloc(int32_t recordSize, bool forWriting) {
  size_ = recordSize;
  forWriting_ = forWriting;
  capacity_ = 0;
  // The capacity comes from the bytes actually granted: 100000 bytes for records of 200 give 500
  // records, not 1000.
  if (recordSize > 0 && window_.alloc(recordSize, kBlockRecords)) capacity_ = window_.size() / recordSize;
  if (capacity_ > 0 && forWriting && !read_.alloc(static_cast<LONG>(capacity_) * recordSize)) capacity_ = 0;
  if (capacity_ > 0) return true;
  qoErrorSetMsg(kMsgOutOfMemory);
  return false;
}

int cRunBlock::read(cRunTable* table, long first, long count) {
  if (!table->readRecords(window_, first, count)) return 0;
  // The copy has to be taken before the run touches the window, as changed() compares against it.
  // The count must not exceed capacity(), the size both buffers were made for.
  if (forWriting_) std::memcpy(static_cast<char*>(read_), window_, static_cast<size_t>(count) * size_);
  return 1;
}

bool cRunBlock::changed(long i) const {
  const char* now = record(i);
  const char* before = read_ + i * static_cast<long>(size_);
  // The first byte holds the record's marks, so it is compared bit by bit with the buffer-only
  // ones masked out; the remaining bytes must match exactly.
  unsigned char marks = static_cast<unsigned char>(now[0] ^ before[0]) & static_cast<unsigned char>(~kBufferOnlyMarks);
  return marks != 0 || std::memcmp(now + 1, before + 1, static_cast<size_t>(size_ - 1)) != 0;
}

int cRunBlock::writeChanged(cRunTable* table, long first, long count, bool& wrote) {
  if (!forWriting_) return 1;
  for (long i = 0; i < count;) {
    if (!changed(i)) {
      ++i;
      continue;
    }
    // If records 2, 3, 4 and 7 changed, this makes two writes, one of three records and one of a
    // single record.
    long run = 1;
    while (i + run < count && changed(i + run)) ++run;
    // A failed write ends the loop, but runs written before it stay stored and wrote stays true.
    if (!table->writeRecords(record(i), first + i, run)) return 0;
    wrote = true;
    i += run;
  }
  return 1;
}
