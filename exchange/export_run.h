// What every export writer does around its work: the wait cursor, the
// shared progress bar titled for exports, the check of the record range
// and the reading of the records batch by batch.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/wintypes.h"
#include "services/wait_cursor.h"

class cTable;
class cExport;

class cExportRun {
 public:
  explicit cExportRun(cTable* table);
  ~cExportRun();
  cExportRun(const cExportRun&) = delete;
  cExportRun& operator=(const cExportRun&) = delete;

  // 1 when the request's range lies in the table's logical order (an empty
  // range after the last record included); else 0 with the message.
  int checkRange(const cExport& request);
  // Reads the records first .. last in batches of batchCount and hands
  // each batch (buffer, count) on, moving the bar before each batch to
  // doneAtFirst plus the records read so far, out of `total`: 0 when a
  // read or the handler fails.
  int eachBatch(int32_t first, int32_t last, int batchCount, int64_t total, int64_t doneAtFirst,
                const std::function<int(const char* records, long count, long firstLogical)>& handle);
  HWND progress() const { return bar; }

 private:
  cTable* table;
  cWaitCursor wait;
  HWND bar = nullptr;
  std::vector<char> buffer;
};
