#include "storage/tables/table_growth.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "core/error_state.h"
#include "core/files.h"
#include "platform/files/file_api.h"
#include "storage/files/positioned_io.h"
#include "storage/tables/stored_records.h"
#include "storage/tables/table.h"
#include "storage/tables/table_format.h"

namespace {

// A step of 64 KB costs the growing append's flush about as much as a
// record's own size change did, once for a thousand or more records of
// common sizes, and stays a small tail for the last user to cut; records
// so long that few fit in it grow the file a few records at a time.
constexpr int64_t kGrowthBytes = int64_t{64} << 10;
constexpr int64_t kGrowthLeastRecords = 4;

int64_t growthStep(const cTable* table) {
  return std::max(kGrowthBytes, kGrowthLeastRecords * table->recSize());
}

int64_t recordsEnd(const cTable* table, long records) {
  return static_cast<int64_t>(table->headerCopy().dataStart) + static_cast<int64_t>(records) * table->recSize();
}

// Growth is made to whole steps from the data start, so that the bytes
// past the records are known as growth by their end alone, whoever made
// them: at most a step, ending on a step boundary. (The bytes an emptied
// table keeps past its count are not cut.)
bool endsInGrowth(const cTable* table, int64_t length, int64_t end) {
  int64_t step = growthStep(table);
  int64_t start = table->headerCopy().dataStart;
  return length > end && length - end <= step && (length - start) % step == 0;
}

bool keepsRecordsHere(const cTable* table) {
  return table->isOpen() && !table->isReadOnly() && !(table->headerCopy().fileStyle & FILESTYLE_SERVER);
}

}  // namespace

void tableGrowAhead(cTable* table, long records, long appended) {
  // A batch of many makes the file longer once for all of them anyway.
  if (appended != 1 || !keepsRecordsHere(table)) return;
  int64_t step = growthStep(table);
  int64_t end = recordsEnd(table, records);
  HFILE file = table->fileHandle();
  if (qoGetFileLength(file) != end) return;
  int64_t start = table->headerCopy().dataStart;
  int64_t target = start + ((end - start) / step + 1) * step;
  std::vector<char> zeros(static_cast<size_t>(target - end), 0);
  qoErrorStop();
  // Whatever part of the zeros a full disk took is given back: no file
  // ends in growth that is not whole.
  if (!qoio::writeAt(file, end, zeros.data(), static_cast<int>(zeros.size()))) qoSetFileLength(file, end);
  qoErrorStart();
}

void tableCutGrowth(cTable* table) {
  if (!keepsRecordsHere(table)) return;
  HFILE file = table->fileHandle();
  qoErrorStop();
  long count = table->rereadEntries();
  bool cut = endsInGrowth(table, qoGetFileLength(file), recordsEnd(table, count)) &&
             qoplat::fileOpenedElsewhere(file) == 0;
  qoErrorStart();
  if (!cut) return;
  qoErrorStop();
  // The append lock over every position from the count on, taken without
  // waiting and with the count read again under it: an appender that
  // opened the table since cannot write past the count until it is given
  // back, and the count cannot grow meanwhile.
  long positions = std::max(1L, INT_MAX - count);
  if (lockRecordRange(table, count, positions, 1)) {
    int64_t end = recordsEnd(table, table->rereadEntries());
    if (table->entriesFile() == count && endsInGrowth(table, qoGetFileLength(file), end)) qoSetFileLength(file, end);
    lockRecordRange(table, count, positions, 0);
  }
  qoErrorStart();
}
