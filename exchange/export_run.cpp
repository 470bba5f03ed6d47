// Exercised by tests/exchange/text_export_test.cpp.
#include "exchange/export_run.h"

#include "core/error_state.h"
#include "core/messages.h"
#include "exchange/export_request.h"
#include "services/progress.h"
#include "storage/records/table_records.h"
#include "storage/tables/table.h"

// Shows a progress bar for the lifetime of one export and feeds a range of records to a handler
// through one reused buffer. The destructor removes the bar on every way out. eachBatch does not
// check its range, so checkRange has to come first.
cExportRun::cExportRun(cTable* t) : table(t) { bar = initProgress(kMsgExportProgressTitle); }

cExportRun::~cExportRun() {
  if (bar) termProgress(bar);
}

int cExportRun::checkRange(const cExport& request) {
  long entries = table->entries();
  if (request.firstRecord < 0 || request.lastRecord >= entries || request.lastRecord < request.firstRecord - 1)
    return qoErrorSetMsg(kMsgRecordOutOfRange);
  return 1;
}

int cExportRun::eachBatch(int32_t first, int32_t last, int batchCount, int64_t total, int64_t doneAtFirst,
                          const std::function<int(const char*, long, long)>& handle) {
  // A batch of 0 would never move at forward, and the loop would not end.
  if (batchCount < 1) batchCount = 1;
  buffer.resize(static_cast<size_t>(batchCount) * static_cast<size_t>(table->recSize()));
  for (long at = first; at <= last;) {
    // Records 0 to 24 in batches of 10 are read as 10, 10 and 5.
    long n = last - at + 1 < batchCount ? last - at + 1 : batchCount;
    if (bar) paintProgress(bar, total, doneAtFirst + (at - first));
    if (table->records().recRead(buffer.data(), at, n) != n) return 0;
    if (!handle(buffer.data(), n, at)) return 0;
    at += n;
  }
  return 1;
}
