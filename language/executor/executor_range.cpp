// Running the loaded code over a range of records of the run's table,
// block by block: read a block into the record window, run every record,
// let window messages through, and store the records the run changed.
// Exercised by tests/language/executor/executor_test.cpp.
#include <cstring>

#include "core/error_state.h"
#include "core/messages.h"
#include "language/executor/executor.h"
#include "language/executor/run_block.h"
#include "services/app_info.h"
#include "services/progress.h"
#include "storage/tables/table_users.h"

int cExecutor::runRange(long first, long last, HWND progress) {
  wroteBack_ = false;
  if (!table_) {
    qoErrorSetMsg(kMsgTableIsNotSpecified);
    return 0;
  }
  int previous = table_->workSet(WORK_ASSIGN);
  int result = 0;
  cRunBlock block;
  int32_t size = recordSize();
  // The records the run changes go to the file together when it ends.
  table_->beginWrites();
  if (block.alloc(size, true)) result = runBlockRange(block, first, last, progress);
  if (!table_->endWrites()) result = 0;
  table_->workFree(previous);
  windowBuffer_ = nullptr;
  windowCount_ = 0;
  return result;
}

int cExecutor::runBlockRange(cRunBlock& block, long first, long last, HWND progress) {
  long entries = table_->entries();
  if (last > entries - 1) last = entries - 1;
  if (first < 0) first = 0;
  recordWritten_ = 0;
  for (long start = first; start <= last; start += block.capacity()) {
    long n = block.capacity();
    if (n > last - start + 1) n = last - start + 1;
    setRecordWindow(block.window(), static_cast<int32_t>(start), static_cast<int32_t>(n));
    if (!block.read(table_, start, n)) return 0;
    long i = 0;
    try {
      for (; i < n; ++i) {
        paintProgress(progress, last - start + 1, i);
        runAt(static_cast<int32_t>(i));
        qoMsgProcess();
      }
    } catch (const cRunError&) {
      // The records of the block that ran before the failing one keep what
      // the run wrote; the failure itself is the caller's to report.
      // A failed write leaves its own message in place of the run's.
      if (recordWritten_ && i > 0) writeBack(block, start, i);
      return 0;
    }
    if (recordWritten_) {
      if (!writeBack(block, start, n)) return 0;
      recordWritten_ = 0;
    }
  }
  return 1;
}

int cExecutor::writeBack(cRunBlock& block, long start, long count) {
  // The indexes the written fields put out of step are built anew after
  // the run; until then they are marked so.
  return table_->indexesFallBehind(indexesBehindRun(resultFlags_)) &&
         block.writeChanged(table_, start, count, wroteBack_);
}
